// How long pqv120-cli takes to start and end its quick commands, side by side
// with /bin/true: the commands that need neither GDAL nor PROJ should start
// within 3 times as long as /bin/true. Each command and /bin/true run in
// turn, so that both see the same machine; the median of the runs is shown.
//   build/startup_bench [RUNS]    (default 200; PQV120_BENCH_SMALL: 5)
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_size.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The wall time of one run, output and errors to /dev/null; negative when it
// could not run or failed.
double RunOnce(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  int status = 0;
  const bool ran = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                   waitpid(child, &status, 0) == child;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return ran && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : pqv::bench::BenchSize(200, 5);
  const std::string cli = PQV120_CLI, examples = PQV120_EXAMPLES;
  const std::vector<std::vector<std::string>> commands = {
      {cli, "--help"},
      {cli, "convert", "tqx250", examples + "/tqx250-coordinates.download.txt"},
      {cli, "records", "tqx100", examples + "/ortiq-coordinates.txt"},
      {cli, "download", "--help"},
      {cli, "upload", "--help"},
  };
  std::printf("%-48s %10s %10s %7s\n", "pqv120-cli", "ms", "true ms", "times");
  for (const auto& command : commands) {
    std::vector<double> own, truth;
    for (int i = 0; i < runs; ++i) {
      own.push_back(RunOnce(command));
      truth.push_back(RunOnce({"/bin/true"}));
    }
    std::string name;
    for (std::size_t i = 1; i < command.size(); ++i) name += (i > 1 ? " " : "") + command[i].substr(command[i].rfind('/') + 1);
    if (*std::min_element(own.begin(), own.end()) < 0) {
      std::printf("%-48s failed\n", name.c_str());
      return 1;
    }
    const double ms = Median(own) * 1000, true_ms = Median(truth) * 1000;
    std::printf("%-48s %10.2f %10.2f %7.1f\n", name.c_str(), ms, true_ms, ms / true_ms);
  }
  return 0;
}
