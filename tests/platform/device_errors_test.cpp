/*
 * Checks how a failed system call becomes a DOS critical error code. criticalCodeFor turns an
 * errno and a direction into a code, or -1 where the failure is an ordinary file error.
 * DeviceErrors holds such a code until take hands it out and clears it.
 */
#include "platform/device_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace zrk::platform {
namespace {

TEST(CriticalCodeFor, ErrnoToDosCode) {
  using D = IoDirection;
  struct Case {
    int err;
    IoDirection direction;
    int code;
  };
  // EIO shows what the direction does: 10 for a write, 11 for a read, 12 otherwise.
  constexpr Case cases[] = {
      {EROFS, D::Write, 0},      {EROFS, D::Read, 0},      {ENXIO, D::Read, 2},
      {ENODEV, D::Write, 2},     {ENOMEDIUM, D::Other, 2}, {EIO, D::Write, 10},
      {EIO, D::Read, 11},        {EIO, D::Other, 12},      {ENOSPC, D::Write, 10},
      {ENOSPC, D::Other, 10},    {EDQUOT, D::Write, 10},   {EUCLEAN, D::Read, 12},
      {ESTALE, D::Read, 12},     {ENOTCONN, D::Write, 12}, {ETIMEDOUT, D::Read, 12},
      {EREMOTEIO, D::Write, 12}, {ENOLINK, D::Read, 12},   {ENOENT, D::Read, -1},
      {EACCES, D::Write, -1},    {EPERM, D::Write, -1},    {EISDIR, D::Write, -1},
      {ENOTDIR, D::Read, -1},    {EEXIST, D::Write, -1},   {ENAMETOOLONG, D::Read, -1},
      {EINVAL, D::Other, -1},    {0, D::Write, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(criticalCodeFor(c.err, c.direction), c.code)
        << std::strerror(c.err) << " " << static_cast<int>(c.direction);
}

TEST(DeviceErrors, TakeReportsThePendingCodeOnce) {
  DeviceErrors errors;
  EXPECT_EQ(errors.take(), kNoCriticalError);
  EXPECT_FALSE(errors.recordErrno(ENOENT, IoDirection::Read));
  EXPECT_EQ(errors.pending(), kNoCriticalError);
  EXPECT_TRUE(errors.recordErrno(EROFS, IoDirection::Write));
  // 0 is the code of a write-protected medium, so it must not be read as "nothing pending".
  EXPECT_EQ(errors.take(), 0);
  EXPECT_EQ(errors.take(), kNoCriticalError);
}

TEST(DeviceErrors, LatestFailureIsTheOneReported) {
  DeviceErrors errors;
  errors.record(9);  // a printer out of paper
  // The 11 replaces the 9; failures are not queued.
  EXPECT_TRUE(errors.recordErrno(EIO, IoDirection::Read));
  EXPECT_EQ(errors.take(), 11);
}

}  // namespace
}  // namespace zrk::platform
