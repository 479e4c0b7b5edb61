#pragma once
// Device-level failures recorded as the DOS critical-error codes, for the
// program to report later. 99 means nothing is pending. A missing file or a
// refused permission is an ordinary failure and records nothing.

namespace zrk::platform {

inline constexpr int kNoCriticalError = 99;

enum class IoDirection { Read, Write, Other };

// The DOS code for a host errno: EROFS 0; ENXIO, ENODEV, ENOMEDIUM 2; EIO
// while writing 10; EIO while reading 11, in any other step 12; ENOSPC and
// EDQUOT 10 (only writing fills a disk); the other device failures EUCLEAN,
// ESTALE, ENOTCONN, ETIMEDOUT, EREMOTEIO, ENOLINK 12; -1 for every other
// errno (ENOENT, EACCES, EPERM, EISDIR, ENOTDIR, EEXIST ...), which is not a
// device failure.
int criticalCodeFor(int err, IoDirection direction);

class DeviceErrors {
 public:
  // Records the code for err when it is a device failure; returns whether it was.
  bool recordErrno(int err, IoDirection direction);
  void record(int code) { pending_ = code; }
  // The pending code (then reset to 99), or 99.
  int take();
  int pending() const { return pending_; }

 private:
  int pending_ = kNoCriticalError;
};

}  // namespace zrk::platform
