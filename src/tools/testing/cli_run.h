// pqv120-cli run to its end with the arguments given, for the tests: its exit
// status and what it wrote.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/testing/child_process.h"

namespace pqv::test {

struct CliRun {
  int exit_code = -1;
  std::string out, err;
};

inline CliRun RunCli(const std::vector<std::string>& args) {
  ChildProcess cli(PQV120_CLI, args);
  CliRun run;
  run.exit_code = cli.Finish(std::chrono::seconds(20));
  run.out = cli.Out();
  run.err = cli.Err();
  return run;
}

}  // namespace pqv::test
