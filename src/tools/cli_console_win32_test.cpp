// pqv120-cli.exe on a real console (a pseudo-console): the Chinese of a
// conversion's code page 936 bytes and of the tool's UTF-8 texts reaches the
// console as characters, whatever code page the console is set to, and the
// code page stays as it was. Through a pipe the same run gives the bytes.
#include <io.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/testing/child_process.h"
#include "tools/tool_io.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;

// The pseudo-console's names, which the headers give only for newer Windows
// versions than the programs are built for; looked up when the test runs.
using PseudoConsole = void*;
constexpr DWORD_PTR kPseudoConsoleAttribute = 0x00020016;  // PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE

// 导线点 as the pseudo-console sends it on (UTF-8), and as the data holds it.
const std::string kUtf8 = "\xe5\xaf\xbc\xe7\xba\xbf\xe7\x82\xb9";
const std::string kCp936 = "\xb5\xbc\xcf\xdf\xb5\xe3";

// Runs the tool with its standard streams on a new pseudo-console of the code
// page given, and gives back what the console sent on (UTF-8 with the
// console's control sequences), or nothing where the system has no
// pseudo-console. *code_page_after: the console's output code page once the
// tool has ended.
std::string OnConsole(const std::vector<std::string>& args, UINT code_page, UINT* code_page_after,
                      bool* supported, const std::string& locale = "C.UTF-8") {
  *supported = false;
  using Create = HRESULT(WINAPI*)(COORD, HANDLE, HANDLE, DWORD, PseudoConsole*);
  using Close = void(WINAPI*)(PseudoConsole);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto create = reinterpret_cast<Create>(reinterpret_cast<void*>(GetProcAddress(kernel, "CreatePseudoConsole")));
  auto close = reinterpret_cast<Close>(reinterpret_cast<void*>(GetProcAddress(kernel, "ClosePseudoConsole")));
  if (!create || !close) return "";

  HANDLE input_read, input_write, output_read, output_write;
  if (!CreatePipe(&input_read, &input_write, nullptr, 0)) return "";
  if (!CreatePipe(&output_read, &output_write, nullptr, 0)) return "";
  PseudoConsole console = nullptr;
  if (FAILED(create({120, 40}, input_read, output_write, 0, &console))) return "";
  CloseHandle(input_read);
  CloseHandle(output_write);

  // What the console sends, read all the while so that it never blocks.
  std::string shown;
  std::thread reader([&] {
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(output_read, buffer, sizeof buffer, &n, nullptr) && n > 0) shown.append(buffer, n);
  });

  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> attributes_memory(size);
  auto attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes_memory.data());
  InitializeProcThreadAttributeList(attributes, 1, 0, &size);
  UpdateProcThreadAttribute(attributes, 0, kPseudoConsoleAttribute, console,
                            sizeof console, nullptr, nullptr);
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.lpAttributeList = attributes;

  // cmd sets the console's code page, runs the tool, and tells the code page after it.
  std::string command = "cmd /c set LC_ALL=" + locale + "& chcp " + std::to_string(code_page) +
                        " >nul & \"" + std::string(PQV120_CLI) + "\"";
  for (const std::string& arg : args) command += " \"" + arg + "\"";
  command += " & chcp";
  std::wstring wide(command.begin(), command.end());
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE,
                                      EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                      &startup.StartupInfo, &process);
  if (started) {
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::this_thread::sleep_for(500ms);  // the console's last output
  }
  close(console);
  CloseHandle(input_write);
  reader.join();
  CloseHandle(output_read);
  DeleteProcThreadAttributeList(attributes);
  // Where the system offers the calls but the console passes nothing on (wine
  // lets the programs write past it), there is nothing to look at.
  *supported = started && !shown.empty();
  // "Active code page: 936" or its translation: the last number shown.
  *code_page_after = 0;
  const std::size_t last_digit = shown.find_last_of("0123456789");
  if (last_digit != std::string::npos) {
    std::size_t first = last_digit;
    while (first > 0 && shown[first - 1] >= '0' && shown[first - 1] <= '9') --first;
    *code_page_after = static_cast<UINT>(std::stoul(shown.substr(first, last_digit - first + 1)));
  }
  return shown;
}

TEST(CliConsole, ChineseReachesAConsoleAsCharactersWhateverItsCodePage) {
  const std::string example = std::string(PQV120_EXAMPLES) + "\\pqv900-coordinates.download.txt";
  for (UINT code_page : {936u, 437u, 65001u}) {
    SCOPED_TRACE(code_page);
    bool supported = false;
    UINT after = 0;
    // Data: the bytes of a conversion (ORTIQ lines of the example, code page 936).
    const std::string data = OnConsole({"convert", "pqv900", example}, code_page, &after, &supported);
    if (!supported) GTEST_SKIP() << "no pseudo-console here (ConsoleWrites tests the console itself)";
    EXPECT_NE(data.find(kUtf8), std::string::npos) << data;
    EXPECT_EQ(data.find(kCp936), std::string::npos) << "the bytes themselves reached the console";
    EXPECT_EQ(after, code_page) << "the console's code page is left as it was";
    // The tool's own texts (UTF-8): its help in Chinese.
    const std::string help = OnConsole({"--help"}, code_page, &after, &supported, "zh_CN.UTF-8");
    EXPECT_NE(help.find("用法: pqv120-cli"), std::string::npos) << help;
    EXPECT_EQ(after, code_page);
  }
}

// The tool's way to the console, on a console of this process's own: what
// WriteShown gives it is read back from the console's screen as characters,
// whichever code page the console is set to, and that code page stays.
TEST(ConsoleWrites, DataAndMessagesAreShownAsCharactersAndTheCodePageStays) {
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  const UINT own_code_page = GetConsoleOutputCP();
  // Wine without a terminal or a display makes a console that takes nothing.
  if (own_code_page == 0) {
    FreeConsole();
    GTEST_SKIP() << "no working console here (ConsoleText tests what it would be given)";
  }
  HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE);
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(screen), 0);
  ASSERT_GE(fd, 0);

  // The characters of a row of the screen; a Chinese character takes two
  // cells, which a console may fill with it once or twice.
  auto row = [&](SHORT y) {
    wchar_t cells[32] = {};
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, cells, 32, {0, y}, &read);
    std::wstring text;
    for (DWORD i = 0; i < read; ++i) {
      if (text.empty() || cells[i] != text.back() || cells[i] < 0x2E80) text += cells[i];
    }
    return text.substr(0, text.find_last_not_of(L' ') + 1);
  };
  int tried = 0;
  for (UINT code_page : {936u, 437u, 1252u, 65001u}) {
    if (!SetConsoleOutputCP(code_page)) continue;  // one the system lacks
    SCOPED_TRACE(code_page);
    ++tried;
    // Data in two pieces parted inside a character, then a message likewise.
    EXPECT_TRUE(cli::WriteShown(fd, "K1,\xb5\xbc\xcf", cli::TextEncoding::kCp936));
    EXPECT_TRUE(cli::WriteShown(fd, "\xdf\xb5\xe3,1\r\n", cli::TextEncoding::kCp936));
    EXPECT_TRUE(cli::WriteShown(fd, "\xe9\x80", cli::TextEncoding::kUtf8));
    EXPECT_TRUE(cli::WriteShown(fd, "\x9a\xe8\xae\xaf\xe7\xbb\x93\xe6\x9d\x9f\n", cli::TextEncoding::kUtf8));
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &info));
    const SHORT last = static_cast<SHORT>(info.dwCursorPosition.Y - 1);
    EXPECT_EQ(row(static_cast<SHORT>(last - 1)), L"K1,导线点,1");
    EXPECT_EQ(row(last), L"通讯结束");
    EXPECT_EQ(GetConsoleOutputCP(), code_page) << "the console's code page is left as it was";
  }
  EXPECT_GT(tried, 0);
  _close(fd);
  SetConsoleOutputCP(own_code_page);
  FreeConsole();
}

TEST(CliConsole, ThroughAPipeTheDataAreTheirBytes) {
  const std::string example = std::string(PQV120_EXAMPLES) + "\\pqv900-coordinates.download.txt";
  test::ChildProcess cli(PQV120_CLI, {"convert", "pqv900", example});
  EXPECT_EQ(cli.Finish(10s), 0);
  EXPECT_NE(cli.Out().find(kCp936), std::string::npos);
  EXPECT_EQ(cli.Out().find(kUtf8), std::string::npos);
}

}  // namespace
}  // namespace pqv
