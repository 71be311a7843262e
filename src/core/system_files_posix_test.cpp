/*
 * Sets errno by hand and checks that LastSystemFailure gives the matching cause and the same text
 * as SystemErrorText, so no real disk has to fail.
 */
#include "core/system_files.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "core/system_error_text.h"

namespace pqv {
namespace {

TEST(LastSystemFailure, TellsTheCauseOfErrno) {
  struct Case {
    int error;
    FailureCause cause;
  } cases[] = {
      {ENOSPC, FailureCause::kDiskFull}, {EDQUOT, FailureCause::kDiskFull},
      {EFBIG, FailureCause::kTooLarge},  {EACCES, FailureCause::kDenied},
      {EROFS, FailureCause::kDenied},    {ENOENT, FailureCause::kNoFolder},
      {EBUSY, FailureCause::kInUse},     {EIO, FailureCause::kOther},
  };
  for (const Case& c : cases) {
    // Set directly before the call in each round, since the expectations of the round before may
    // have changed errno.
    errno = c.error;
    const SystemFailure failure = LastSystemFailure();
    EXPECT_EQ(failure.cause, c.cause) << c.error;
    EXPECT_EQ(failure.text, SystemErrorText(static_cast<unsigned long>(c.error)));  // in Chinese where the system has it
  }
}

}  // namespace
}  // namespace pqv
