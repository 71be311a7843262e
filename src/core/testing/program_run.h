// A tool run to its end for a test: its exit status and what it wrote.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/testing/child_process.h"

namespace pqv::test {

struct ProgramRun {
  int exit_code = -1;
  std::string out, err;
};

inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::string& stdin_path = "/dev/null") {
  ChildProcess child(program, args, {}, stdin_path);
  ProgramRun run;
  run.exit_code = child.Finish(std::chrono::seconds(20));
  run.out = child.Out();
  run.err = child.Err();
  return run;
}

}  // namespace pqv::test
