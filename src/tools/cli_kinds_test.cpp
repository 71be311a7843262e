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
      EXPECT_NE(RunCli({"convert", "--help"}).out.find("  " + name + " "), std::string::npos);
    } else {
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
    EXPECT_EQ(records.out.rfind("mode " + std::to_string(kind.mode) + "\n", 0), 0u) << records.out;
    EXPECT_NE(RunCli({"upload", "--help"}).out.find(KindNames(UploadKinds(), "|")), std::string::npos);
  }
}

}  // namespace
}  // namespace pqv
