/*
 * Checks the port mapping from the inside out: name lookup, parsing and rewriting run on plain
 * strings, the path lookup runs on set environment variables, and load and save run on real files
 * in a temporary folder. Expected mappings are built by index, so {5, ...} means COM6. The file
 * tests share a fixture that is made anew for each test; they compare whole file texts and folder
 * listings, so that a lost line or a left-over temporary file shows up.
 */
#include "serial/port_mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/testing/temp_folder.h"
#include "serial/testing/test_host.h"

namespace pqv {
namespace {

using test::ScopedEnv;
using test::TempFolder;

// Entries not named stay empty, and a repeated index takes its last device. The index is not
// checked against the array, so it must lie in 0 .. 5.
PortMapping Mapping(std::initializer_list<std::pair<int, const char*>> entries) {
  PortMapping mapping;
  for (const auto& [index, device] : entries) mapping[index] = device;
  return mapping;
}

TEST(ComPortIndex, KnowsComOneToSixInAnyCase) {
  const std::pair<const char*, int> cases[] = {
      {"COM1", 0}, {"com6", 5}, {"Com3", 2}, {"COM0", -1}, {"COM7", -1},
      {"COM", -1}, {"COM10", -1}, {"CON1", -1}, {"", -1}, {" COM1", -1}};
  for (const auto& [name, index] : cases) EXPECT_EQ(ComPortIndex(name), index) << name;
}

TEST(ParsePortMapping, ReadsComLinesAndIgnoresEverythingElse) {
  // Blanks, tabs and the CR of a CRLF ending around a name or value are dropped, but only the
  // first '=' splits a line: COM6 gets "/dev/with = sign" whole. COM7 is out of range and COM4 has
  // no '=', so neither gives an entry.
  const std::string text =
      "# COM2=/dev/commented\r\n"
      "COM1=/dev/ttyUSB0\r\n"
      "  com3 =\t/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0  \n"
      "COM7=/dev/ttyUSB7\n"
      "COM4\n"
      "colour=blue\n"
      "COM5=/dev/first\n"
      "COM5=/dev/second\n"
      "COM6=/dev/with = sign";  // no LF at the end
  EXPECT_EQ(ParsePortMapping(text),
            Mapping({{0, "/dev/ttyUSB0"},
                     {2, "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"},
                     {4, "/dev/second"},
                     {5, "/dev/with = sign"}}));
  EXPECT_EQ(ParsePortMapping(""), PortMapping{});
  EXPECT_EQ(ParsePortMapping("COM2=\nCOM2=  \n"), PortMapping{});
}

TEST(UpdatePortMappingText, RewritesComLinesInPlaceAndKeepsTheRest) {
  const std::string old_text =
      "# my ports\n"
      "COM2=/dev/old2\r\n"
      "COM7=/dev/unknown\n"
      "COM1=/dev/old1\n"
      "COM2=/dev/repeated\n"
      "other line";
  // Index 1 is COM2: it takes the place of the first COM2 line, whose CRLF becomes LF, and the
  // second COM2 line goes as a repeat. COM1 has no entry, so its line goes too. "other line" must
  // gain an LF before COM4 and COM6 are added, or COM4 would run on from it.
  const PortMapping mapping = Mapping({{1, "/dev/new2"}, {3, "/dev/new4"}, {5, "/dev/new6"}});
  EXPECT_EQ(UpdatePortMappingText(old_text, mapping),
            "# my ports\n"
            "COM2=/dev/new2\n"
            "COM7=/dev/unknown\n"
            "other line\n"
            "COM4=/dev/new4\n"
            "COM6=/dev/new6\n");
}

TEST(UpdatePortMappingText, ANewFileSaysWhatItIsAndReadsBackTheSame) {
  const PortMapping mappings[] = {
      PortMapping{},
      Mapping({{0, "/dev/ttyUSB0"}}),
      Mapping({{0, "/a"}, {1, "/b"}, {2, "/c"}, {3, "/d"}, {4, "/e"}, {5, "/f"}}),
  };
  for (const PortMapping& mapping : mappings) {
    std::string text = UpdatePortMappingText("", mapping);
    // A search from position 0 backwards can match only at the very start, so this tests that the
    // text begins with "# ".
    EXPECT_EQ(text.rfind("# ", 0), 0u) << text;
    EXPECT_EQ(ParsePortMapping(text), mapping) << text;
    // Saving the same mapping again changes nothing.
    EXPECT_EQ(UpdatePortMappingText(text, mapping), text);
  }
}

TEST(CheckMappedDevice, AcceptsAbsolutePathsWithoutControlCharacters) {
  // The device is a std::string so that the last case keeps its NUL: 8 bytes of "/dev/tty", the
  // NUL and 4 of "USB0" make 13. As a plain C string it would end at "/dev/tty" and be accepted.
  // The UTF-8 bytes from 0x80 up must not count as control characters, even where char is signed
  // and they are negative.
  const std::pair<std::string, bool> cases[] = {
      {"/dev/ttyUSB0", true},
      {"/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0", true},
      {"/tmp/dir with spaces/\xe4\xb8\xb2\xe5\x8f\xa3", true},
      {"ttyUSB0", false},
      {"./ttyUSB0", false},
      {"", false},
      {"/dev/ttyUSB0\nCOM2=/dev/ttyS9", false},
      {"/dev/tty\rUSB0", false},
      {std::string("/dev/tty\0USB0", 13), false},
  };
  for (const auto& [device, ok] : cases) {
    std::string problem;
    EXPECT_EQ(CheckMappedDevice(device, &problem), ok) << device;
    EXPECT_EQ(problem.empty(), ok) << device;
  }
}

TEST(PortMappingPath, FollowsTheUsersConfigurationFolder) {
  {
    ScopedEnv config("XDG_CONFIG_HOME", "/home/surveyor/cfg");
    ScopedEnv home("HOME", "/home/surveyor");
    EXPECT_EQ(PortMappingPath(), "/home/surveyor/cfg/Orvantis/pqv120-ports.conf");
  }
  // A null, empty or relative value gives way to HOME. The cast is needed because a bare nullptr
  // and the string literals would not deduce one element type for the list.
  for (const char* config : {static_cast<const char*>(nullptr), "", "relative/cfg"}) {
    ScopedEnv xdg("XDG_CONFIG_HOME", config);
    ScopedEnv home("HOME", "/home/surveyor");
    EXPECT_EQ(PortMappingPath(), "/home/surveyor/.config/Orvantis/pqv120-ports.conf");
  }
  ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  EXPECT_EQ(PortMappingPath(), "");
}

class PortMappingFileTest : public ::testing::Test {
 protected:
  // Everything in the folder, sorted, one a line.
  std::string Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.Path())) {
      names.push_back(std::filesystem::relative(entry.path(), folder_.Path()).string());
    }
    // Directory iteration has no fixed order; without the sort the comparisons would depend on the
    // file system.
    std::sort(names.begin(), names.end());
    std::string lines;
    for (const std::string& name : names) lines += name + "\n";
    return lines;
  }

  TempFolder folder_;
  std::string reason_;
};

TEST_F(PortMappingFileTest, AMissingFileIsAnEmptyMapping) {
  // The stale entry shows that a load replaces what the caller's mapping held, even when there is
  // no file to read.
  PortMapping mapping = Mapping({{0, "/dev/stale"}});
  EXPECT_TRUE(LoadPortMapping(folder_ / "none/pqv120-ports.conf", &mapping, &reason_)) << reason_;
  EXPECT_EQ(mapping, PortMapping{});
}

TEST_F(PortMappingFileTest, SaveMakesTheFolderAndLoadReadsItBack) {
  const std::string path = folder_ / "config/Orvantis/pqv120-ports.conf";
  const PortMapping mapping = Mapping({{0, "/dev/ttyUSB0"}, {5, "/dev/ttyACM0"}});
  ASSERT_TRUE(SavePortMapping(path, mapping, &reason_)) << reason_;
  PortMapping loaded;
  ASSERT_TRUE(LoadPortMapping(path, &loaded, &reason_)) << reason_;
  EXPECT_EQ(loaded, mapping);
  // Nothing is left beside the file.
  EXPECT_EQ(Entries(), "config\nconfig/Orvantis\nconfig/Orvantis/pqv120-ports.conf\n");

  // Clearing every entry leaves just the comment.
  ASSERT_TRUE(SavePortMapping(path, PortMapping{}, &reason_)) << reason_;
  // loaded still holds COM1 and COM6 from the first load, so an empty result here also proves that
  // they were cleared.
  ASSERT_TRUE(LoadPortMapping(path, &loaded, &reason_)) << reason_;
  EXPECT_EQ(loaded, PortMapping{});
}

TEST_F(PortMappingFileTest, SaveKeepsLinesWrittenByOthersSinceTheLoad) {
  folder_.Write("ports.conf", "COM1=/dev/ttyS0\n");
  PortMapping mapping;
  ASSERT_TRUE(LoadPortMapping(folder_ / "ports.conf", &mapping, &reason_));
  // Stands for an edit made between the load and the save. The new comment line can survive only
  // if the save rewrites the text on disk at that moment.
  folder_.Write("ports.conf", "COM1=/dev/ttyS0\n# added by hand\nCOM2=/dev/ttyS1\n");
  mapping[0] = "/dev/ttyUSB0";
  ASSERT_TRUE(SavePortMapping(folder_ / "ports.conf", mapping, &reason_)) << reason_;
  // COM2 was not in the mapping that was saved: it is the user's choice now.
  EXPECT_EQ(folder_.Read("ports.conf"), "COM1=/dev/ttyUSB0\n# added by hand\n");
}

TEST_F(PortMappingFileTest, SaveWritesThroughASymbolicLink) {
  folder_.Write("dotfiles/ports.conf", "# kept in a repository\n");
  // A relative link target is resolved from the link's own folder, config, hence the "../".
  folder_.Link("config/pqv120-ports.conf", "../dotfiles/ports.conf");
  ASSERT_TRUE(SavePortMapping(folder_ / "config/pqv120-ports.conf", Mapping({{1, "/dev/ttyUSB1"}}), &reason_))
      << reason_;
  // Renaming a new file onto the link's own path would turn the link into a plain file and leave
  // the target unchanged, so both are checked.
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "config/pqv120-ports.conf"));
  EXPECT_EQ(folder_.Read("dotfiles/ports.conf"), "# kept in a repository\nCOM2=/dev/ttyUSB1\n");
}

TEST_F(PortMappingFileTest, FailuresLeaveTheFileAsItWas) {
  const std::string original = "COM1=/dev/ttyS0\n";
  folder_.Write("ports.conf", original);

  // A device that would break the file's lines.
  EXPECT_FALSE(SavePortMapping(folder_ / "ports.conf", Mapping({{2, "/dev/x\nCOM1=/dev/evil"}}), &reason_));
  // The message names the port, not the index: entry 2 is COM3.
  EXPECT_EQ(reason_, "COM3: a device path cannot hold control characters");
  EXPECT_EQ(folder_.Read("ports.conf"), original);

  // A folder that cannot be made: a file stands in its place.
  reason_.clear();
  EXPECT_FALSE(SavePortMapping(folder_ / "ports.conf/inner.conf", Mapping({{0, "/dev/a"}}), &reason_));
  EXPECT_NE(reason_.find("ports.conf"), std::string::npos) << reason_;
  EXPECT_EQ(folder_.Read("ports.conf"), original);

  // A file that cannot be read is not overwritten blindly.
  folder_.MakeFolder("folder.conf");
  reason_.clear();
  // Opening a folder as a file fails for every user, while removed read permission would not stop
  // root. reason_ was cleared first, so that the message must come from this call.
  EXPECT_FALSE(SavePortMapping(folder_ / "folder.conf", Mapping({{0, "/dev/a"}}), &reason_));
  EXPECT_FALSE(reason_.empty());
  PortMapping mapping;
  // Only a missing file counts as an empty mapping; one that exists but cannot be read is a
  // failure.
  EXPECT_FALSE(LoadPortMapping(folder_ / "folder.conf", &mapping, &reason_));

  // PortMappingPath() gives an empty path when no configuration folder is known, so saving to one
  // has to fail.
  EXPECT_FALSE(SavePortMapping("", Mapping({{0, "/dev/a"}}), &reason_));
  // After all the failed saves only the two entries made by the test remain: no temporary file and
  // no new folder.
  EXPECT_EQ(Entries(), "folder.conf\nports.conf\n");
}

}  // namespace
}  // namespace pqv
