// The mapping on Windows: its file in the user's application data, the
// entries it takes, and what a mapped COM name opens.
#include "serial/port_mapping.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/testing/temp_folder.h"
#include "core/utf8_path.h"
#include "core/win32_api.h"
#include "serial/com_port_names.h"

namespace pqv {
namespace {

using test::TempFolder;

// APPDATA set to a UTF-8 value for the test's time, through the wide
// environment that the mapping reads.
class AppDataAt {
 public:
  explicit AppDataAt(const std::string& folder) {
    wchar_t old[4096];
    DWORD length = GetEnvironmentVariableW(L"APPDATA", old, 4096);
    if (length > 0 && length < 4096) old_ = std::wstring(old, length), had_ = true;
    SetEnvironmentVariableW(L"APPDATA", WideFromUtf8(folder).c_str());
  }
  ~AppDataAt() { SetEnvironmentVariableW(L"APPDATA", had_ ? old_.c_str() : nullptr); }

 private:
  std::wstring old_;
  bool had_ = false;
};

TEST(PortMappingWin32, LivesInTheUsersApplicationData) {
  AppDataAt app_data("C:\\Users\\测量员\\AppData\\Roaming");
  EXPECT_EQ(PortMappingPath(), "C:\\Users\\测量员\\AppData\\Roaming\\Orvantis\\pqv120-ports.conf");
}

TEST(PortMappingWin32, TakesComNamesAndIdentities) {
  std::string problem;
  for (const char* good : {"COM9", "com23", "\\\\.\\COM9", "USB\\VID_1A86&PID_7523\\5&2C1A5F4&0&2"}) {
    EXPECT_TRUE(CheckMappedDevice(good, &problem)) << good << ": " << problem;
  }
  for (const char* bad : {"", "ttyUSB0", "COM0", "COM9\nCOM1=COM2"}) EXPECT_FALSE(CheckMappedDevice(bad, &problem)) << bad;
}

TEST(PortMappingWin32, AMappedComNameOpensThePortItNamesAndKeepsAFolderInAnyScript) {
  TempFolder folder;
  AppDataAt app_data(folder.Path() + "\\漫游");
  PortMapping mapping;
  mapping[0] = "COM9";
  mapping[1] = "USB\\VID_0403&PID_6001\\A50285BI";
  std::string reason;
  ASSERT_TRUE(SavePortMapping(PortMappingPath(), mapping, &reason)) << reason;
  PortMapping loaded;
  ASSERT_TRUE(LoadPortMapping(PortMappingPath(), &loaded, &reason)) << reason;
  EXPECT_EQ(loaded, mapping);

  EXPECT_EQ(PlatformComPortDevice(0).device, "\\\\.\\COM9");
  EXPECT_EQ(PlatformComPortDevice(0).source, ComPortSource::kMapping);
  // An adapter not plugged in: its identity is what fails to open.
  EXPECT_EQ(PlatformComPortDevice(1).device, "USB\\VID_0403&PID_6001\\A50285BI");
  EXPECT_EQ(PlatformComPortDevice(2).device, "\\\\.\\COM3");
  EXPECT_EQ(PlatformComPortDevice(2).source, ComPortSource::kDefault);
}

}  // namespace
}  // namespace pqv
