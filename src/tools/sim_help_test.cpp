// pqv120-sim's helps name the transfer modes, their instruments and the upload
// kinds from the table of kinds: every row stands there, and no instrument or
// kind the table lacks.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/testing/program_run.h"
#include "kinds/data_kinds.h"

namespace pqv {
namespace {

using test::ProgramRun;

ProgramRun RunSim(const std::vector<std::string>& args) { return test::RunProgram(PQV120_SIM, args); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A mode as the overview gives it ("1 TQX100"), with the upload kinds after it.
using ModeLine = std::pair<std::string, std::vector<std::string>>;

TEST(SimHelp, TheOverviewGivesEveryModeWithItsUploadKinds) {
  const ProgramRun run = RunSim({"--help"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::vector<ModeLine> told;
  bool in_modes = false;
  for (const std::string& line : Lines(run.out)) {
    if (line.starts_with("Modes ")) {
      in_modes = true;
    } else if (in_modes) {
      std::istringstream words(line);
      std::string mode, instrument;
      words >> mode >> instrument;
      std::vector<std::string> kinds;
      for (std::string kind; words >> kind;) kinds.push_back(kind.ends_with(',') ? kind.substr(0, kind.size() - 1) : kind);
      told.push_back({mode + " " + instrument, kinds});
    }
  }
  std::vector<ModeLine> table;
  for (const Instrument& instrument : Instruments()) {
    ModeLine mode{std::to_string(instrument.mode) + " " + std::string(instrument.name), {}};
    for (const UploadKind& kind : UploadKinds()) {
      if (kind.mode == instrument.mode) mode.second.emplace_back(kind.name);
    }
    table.push_back(mode);
  }
  EXPECT_EQ(told, table) << run.out;
  // Also an upload kind in a mode of no instrument would be missing there.
  std::set<std::string> kinds_told, kinds;
  for (const ModeLine& mode : told) kinds_told.insert(mode.second.begin(), mode.second.end());
  for (const UploadKind& kind : UploadKinds()) kinds.emplace(kind.name);
  EXPECT_EQ(kinds_told, kinds);
}

TEST(SimHelp, EveryHelpNamesTheModesOfTheTableAndNoOtherInstrument) {
  std::string choices, instruments;
  std::set<std::string> names;
  for (const Instrument& instrument : Instruments()) {
    const std::string mode = std::to_string(instrument.mode);
    choices += (choices.empty() ? "" : "|") + mode;
    instruments += (instruments.empty() ? "" : ", ") + mode + " " + std::string(instrument.name);
    names.emplace(instrument.name);
  }
  // An instrument's name as the table spells them: TQX100, TQX200/250, PQV900.
  const std::regex instrument_name(R"(\b[A-Z]{3}[0-9]{3}(/[0-9]{3})?\b)");
  const std::vector<std::string> helps[] = {{"--help"}, {"download", "--help"}, {"upload", "--help"}, {"serve", "--help"}};
  for (const std::vector<std::string>& args : helps) {
    SCOPED_TRACE(args.front());
    const ProgramRun run = RunSim(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (std::sregex_iterator it(run.out.begin(), run.out.end(), instrument_name), end; it != end; ++it) {
      EXPECT_TRUE(names.contains(it->str())) << it->str() << " is not an instrument of the table";
    }
    if (args.size() == 1) continue;
    EXPECT_NE(run.out.find(" --mode " + choices + " "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  --mode MODE                " + instruments + "\n"), std::string::npos) << run.out;
  }
  const ProgramRun wrong = RunSim({"serve", "--mode", "0"});
  EXPECT_EQ(wrong.exit_code, 2);
  EXPECT_NE(wrong.err.find("--mode: '0'"), std::string::npos) << wrong.err;
}

}  // namespace
}  // namespace pqv
