#include "core/system_error_text.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cerrno>
#include <cstring>

namespace pqv {
namespace {

// glibc's own zh_CN texts where the locale is generated; its English ones
// where it is not.
TEST(SystemErrorText, ChineseWhereTheSystemHasIt) {
  const locale_t chinese = newlocale(LC_ALL_MASK, "zh_CN.UTF-8", nullptr);
  struct Case {
    int error;
    const char* chinese;
  };
  const Case cases[] = {
      {ENOENT, "没有那个文件或目录"},
      {EACCES, "权限不够"},
      {EBUSY, "设备或资源忙"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(SystemErrorText(c.error), chinese ? c.chinese : std::strerror(c.error));
  }
  if (chinese) {
    freelocale(chinese);
  } else {
    std::printf("zh_CN.UTF-8 is not generated here: the English texts were checked\n");
  }
  // The program's own locale is not changed by it.
  EXPECT_STREQ(std::strerror(ENOENT), "No such file or directory");
}

}  // namespace
}  // namespace pqv
