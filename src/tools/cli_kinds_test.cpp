// Every kind of the table of kinds reached from pqv120-cli by its name, with
// its example: each conversion converts it, each points kind reads it (for
// points and export --from), each upload kind builds its records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/temp_folder.h"
#include "kinds/data_kinds.h"
#include "core/testing/program_run.h"

namespace pqv {
namespace {

using test::ProgramRun;

// Checks the client against the tables it is built on: DataKinds, UploadKinds and Instruments. The
// first tests run each kind by name on its example file. The later ones build the expected lists
// and help texts from the same tables and compare them with what the client prints, so an entry
// missing from a help or a list fails here without any change to the tests.
ProgramRun RunCli(const std::vector<std::string>& args) { return test::RunProgram(PQV120_CLI, args); }

std::string Example(std::string_view name) { return std::string(PQV120_EXAMPLES) + "/" + std::string(name); }

TEST(CliKinds, EveryDataKindConvertsAndReadsByItsName) {
  test::TempFolder dir;
  for (const DataKind& kind : DataKinds()) {
    const std::string name(kind.name);
    SCOPED_TRACE(name);
    if (kind.convert) {
      ProgramRun converted = RunCli({"convert", name, Example(kind.example)});
      EXPECT_EQ(converted.exit_code, 0) << converted.err;
      EXPECT_FALSE(converted.out.empty());
      // The spaces on both sides keep a name from matching inside a longer one.
      EXPECT_NE(RunCli({"convert", "--help"}).out.find("  " + name + " "), std::string::npos);
    } else {
      // A kind without a conversion is refused as a usage error, status 2, even though its name is
      // in the table.
      EXPECT_EQ(RunCli({"convert", name, Example(kind.example)}).exit_code, 2);
    }
    if (kind.read_points) {
      ProgramRun points = RunCli({"points", Example(kind.example), "--from", name});
      EXPECT_EQ(points.exit_code, 0) << points.err;
      EXPECT_NE(points.out.find("kind: " + name + " ("), std::string::npos) << points.out;
      ProgramRun exported = RunCli({"export", "csv", Example(kind.example), "--from", name, "-o",
                             dir / (name + ".csv")});
      EXPECT_EQ(exported.exit_code, 0) << exported.err;
    }
  }
}

TEST(CliKinds, EveryUploadKindBuildsItsRecordsByItsName) {
  for (const UploadKind& kind : UploadKinds()) {
    const std::string name(kind.name);
    SCOPED_TRACE(name);
    ProgramRun records = RunCli({"records", "--describe", name, Example(kind.example)});
    EXPECT_EQ(records.exit_code, 0) << records.err;
    EXPECT_EQ(records.err, "");
    // The description must open with the kind's mode as its whole first line; the LF keeps mode 1
    // from matching 10.
    EXPECT_EQ(records.out.rfind("mode " + std::to_string(kind.mode) + "\n", 0), 0u) << records.out;
    EXPECT_NE(RunCli({"upload", "--help"}).out.find(KindNames(UploadKinds(), "|")), std::string::npos);
  }
}

// Gives back only lines ended by LF: "a\nb" yields just "a", and empty lines are kept as empty
// strings.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// The overview, unwrapped: what it says of each command on one line.
std::string OverviewInOneLine() {
  std::string overview = RunCli({"--help"}).out;
  std::string joined;
  for (const std::string& line : Lines(overview)) {
    // Drops the indentation and the blank lines and puts one space after each line, so a list
    // wrapped over two lines can be found as one piece. It also means that the text ends in a
    // space.
    if (const std::size_t text = line.find_first_not_of(' '); text != std::string::npos) joined += line.substr(text) + " ";
  }
  return joined;
}

// What the completion offers comes from pqv120-cli --list.
TEST(CliKinds, TheListsForTheCompletionAreTheTables) {
  std::vector<std::string> convert, points, uploads, modes;
  for (const DataKind& kind : DataKinds()) {
    if (kind.convert) convert.emplace_back(kind.name);
    if (kind.read_points) points.emplace_back(kind.name);
  }
  for (const UploadKind& kind : UploadKinds()) uploads.emplace_back(kind.name);
  for (const Instrument& instrument : Instruments()) modes.push_back(std::to_string(instrument.mode));
  const struct {
    const char* list;
    std::vector<std::string> names;
  } cases[] = {{"convert-kinds", convert}, {"point-kinds", points}, {"upload-kinds", uploads}, {"modes", modes}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    ProgramRun run = RunCli({"--list", c.list});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // Compares order as well as content: the lists must come in the order of the tables.
    EXPECT_EQ(Lines(run.out), c.names);
  }
  // The commands: those the overview tells of.
  const std::string overview = RunCli({"--help"}).out;
  ProgramRun commands = RunCli({"--list", "commands"});
  EXPECT_EQ(commands.exit_code, 0);
  std::vector<std::string> told;
  for (const std::string& line : Lines(overview)) {
    // A command's line is indented by exactly two spaces and goes on with a small letter; deeper
    // indented lines have a space at that place and are passed over. The size check comes first
    // because line[2] is read.
    if (line.size() > 2 && line.starts_with("  ") && line[2] >= 'a' && line[2] <= 'z') {
      // Takes the word up to the next space: a line "  convert KIND" gives "convert".
      told.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
  }
  EXPECT_EQ(Lines(commands.out), told);
  // An unknown list name and a missing one are both usage errors.
  EXPECT_EQ(RunCli({"--list", "kinds"}).exit_code, 2);
  EXPECT_EQ(RunCli({"--list"}).exit_code, 2);
}

TEST(CliKinds, TheHelpsNameEveryKindAndModeOfTheTables) {
  const std::string overview = OverviewInOneLine();
  std::string convert_kinds, upload_kinds;
  for (const DataKind& kind : DataKinds()) {
    if (!kind.convert) continue;
    convert_kinds += (convert_kinds.empty() ? "" : ", ") + std::string(kind.name);
  }
  for (const UploadKind& kind : UploadKinds()) {
    upload_kinds += (upload_kinds.empty() ? "" : ", ") + std::string(kind.name);
  }
  // "a, b or c": the last comma an "or".
  auto or_last = [](std::string list) { return list.replace(list.rfind(", "), 2, " or "); };
  // The space after the list marks its end, so the help cannot name a further kind behind the last
  // one unnoticed.
  EXPECT_NE(overview.find("KIND: " + or_last(convert_kinds) + " "), std::string::npos) << overview;
  EXPECT_NE(overview.find("KIND: " + or_last(upload_kinds) + " "), std::string::npos) << overview;

  std::string modes, instruments;
  for (const Instrument& instrument : Instruments()) {
    // Joins the modes as the usage line writes them: modes 1, 2 and 3 become "1|2|3".
    modes += (modes.empty() ? "" : "|") + std::to_string(instrument.mode);
    instruments += (instruments.empty() ? "" : ", ") + std::to_string(instrument.mode) + " " +
                   std::string(instrument.name);
  }
  EXPECT_NE(overview.find("download --mode " + modes + " "), std::string::npos) << overview;
  const std::string download = RunCli({"download", "--help"}).out;
  EXPECT_NE(download.find("download --mode " + modes + " "), std::string::npos) << download;
  EXPECT_NE(download.find(instruments + "\n"), std::string::npos) << download;
}

}  // namespace
}  // namespace pqv
