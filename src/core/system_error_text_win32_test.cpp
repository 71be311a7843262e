#include "core/system_error_text.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace pqv {
namespace {

// Windows' own words for the errors a port or a file gives, in Simplified
// Chinese where Windows has them, whole lines without the line break it ends
// them with.
TEST(SystemErrorText, WindowsTextsAreWholeLines) {
  for (DWORD error : {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_DISK_FULL}) {
    SCOPED_TRACE(error);
    const std::string text = SystemErrorText(error);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text.back(), '\r');
    EXPECT_NE(text, SystemErrorText(ERROR_INVALID_FUNCTION));
  }
}

}  // namespace
}  // namespace pqv
