#include "platform/device_errors.h"

#include <cerrno>

namespace zrk::platform {
namespace {

// The DOS codes this program reports (their messages are in the catalogue).
constexpr int kWriteProtected = 0;
constexpr int kDriveNotReady = 2;
constexpr int kWriteFault = 10;
constexpr int kReadFault = 11;
constexpr int kGeneralFailure = 12;

// Failures of the storage itself rather than of the request: a file system
// that needs repair, a network file system that went away or timed out.
bool isOtherDeviceFailure(int err) {
  switch (err) {
    case EUCLEAN:
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
    case EREMOTEIO:
    case ENOLINK:
      return true;
    default:
      return false;
  }
}

}  // namespace

int criticalCodeFor(int err, IoDirection direction) {
  switch (err) {
    case EROFS:
      return kWriteProtected;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return kDriveNotReady;
    // A full disk or an exhausted quota can only come from writing (creating
    // a file or a directory entry included), so it is a write fault whichever
    // step noticed it.
    case ENOSPC:
    case EDQUOT:
      return kWriteFault;
    case EIO:
      return direction == IoDirection::Write  ? kWriteFault
             : direction == IoDirection::Read ? kReadFault
                                              : kGeneralFailure;
    default:
      return isOtherDeviceFailure(err) ? kGeneralFailure : -1;
  }
}

bool DeviceErrors::recordErrno(int err, IoDirection direction) {
  const int code = criticalCodeFor(err, direction);
  if (code < 0) return false;
  record(code);
  return true;
}

int DeviceErrors::take() {
  const int code = pending_;
  pending_ = kNoCriticalError;
  return code;
}

}  // namespace zrk::platform
