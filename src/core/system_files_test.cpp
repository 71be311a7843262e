/*
 * Passes portable error codes through FailureOf and WriteFailureMessage and checks the layout of
 * the finished message: reason first, system text last, advice between them only where there is
 * some.
 */
#include "core/system_files.h"

#include <gtest/gtest.h>

#include <system_error>

namespace pqv {
namespace {

TEST(WriteFailureMessage, SaysWhyThenWhatToDoThenTheSystemsWords) {
  struct Case {
    std::errc error;
    const char* first_line;
    bool what_to_do;
  } cases[] = {
      {std::errc::no_space_on_device, "无法写入 D:/site.dxf: 磁盘已满: 没有足够的空间保存该文件。", true},
      {std::errc::file_too_large, "无法写入 D:/site.dxf: 文件超出了系统允许的大小。", true},
      {std::errc::permission_denied, "无法写入 D:/site.dxf: 没有写入该位置的权限。", true},
      {std::errc::read_only_file_system, "无法写入 D:/site.dxf: 没有写入该位置的权限。", true},
      {std::errc::no_such_file_or_directory, "无法写入 D:/site.dxf: 找不到要保存到的文件夹。", true},
      {std::errc::io_error, "无法写入 D:/site.dxf。", false},
  };
  for (const Case& c : cases) {
    const std::error_code error = std::make_error_code(c.error);
    const std::string message = WriteFailureMessage("D:/site.dxf", FailureOf(error));
    const size_t first_end = message.find('\n');
    EXPECT_EQ(message.substr(0, first_end), c.first_line);
    const size_t last = message.rfind('\n');
    EXPECT_EQ(message.substr(last + 1), "系统信息: " + error.message());
    // With advice the message has three lines and two different line breaks. Without it, as for
    // io_error, the first break is also the last, so equal positions mean that no advice was
    // given.
    EXPECT_EQ(first_end != last, c.what_to_do) << message;
  }
}

}  // namespace
}  // namespace pqv
