// pqv120-soak: thousands of transfers of pqv120-cli against an instrument
// played on pseudo-terminals, a random fault on the line each, every one
// judged: OK, hang, false success, bytes lost, wrong records, wrong message.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "soak/soak_transfer.h"

namespace {

// The defaults quoted in this text are typed by hand, so a change to an initializer in Options has
// to be made here too.
constexpr const char* kUsage =
    "Usage: pqv120-soak [--count N] [--jobs J] [--seed S] [--only I] [--cli PATH] [--examples DIR]\n"
    "\n"
    "Runs N transfers (default 100), J at a time (default 4), planned from seed S\n"
    "(default 1); --only runs transfer I of that seed alone. Prints every transfer\n"
    "that is not OK and the count of each verdict. Exit status 0 when all are OK.\n";

// A negative `only` means no single transfer was asked for, which is why it is signed while the
// other numbers are not.
struct Options {
  std::uint64_t count = 100;
  unsigned jobs = 4;
  std::uint64_t seed = 1;
  long long only = -1;
  std::string cli = PQV120_CLI;
  std::string examples = PQV120_EXAMPLES;
};

// Arguments are taken strictly in pairs, so a flag without a value fails, as does an unknown one.
// On false, the pairs before the bad one have already been stored.
bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    char* end = nullptr;
    const unsigned long long number = std::strtoull(value.c_str(), &end, 10);
    // strtoull accepts "-1" and wraps it to a huge count, hence the look at the first character;
    // "12x" fails because `end` stops at the x.
    const bool numeric = !value.empty() && *end == '\0' && value[0] != '-';
    if (arg == "--count" && numeric) options->count = number;
    else if (arg == "--jobs" && numeric && number > 0 && number <= 64) options->jobs = static_cast<unsigned>(number);
    else if (arg == "--seed" && numeric) options->seed = number;
    else if (arg == "--only" && numeric) options->only = static_cast<long long>(number);
    else if (arg == "--cli") options->cli = value;
    else if (arg == "--examples") options->examples = value;
    else return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pqv::soak;
  Options options;
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!ParseOptions(argc, argv, &options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // A writable array, since mkdtemp puts the real name over the X's in place.
  char scratch[] = "/tmp/pqv120-soak-XXXXXX";
  if (!mkdtemp(scratch)) {
    std::perror("pqv120-soak: mkdtemp");
    return 1;
  }
  const Tools tools{options.cli, options.examples, scratch};

  // The range is half open: --only 7 gives first 7 and last 8, and --count no longer matters.
  std::uint64_t first = 0, last = options.count;
  if (options.only >= 0) first = static_cast<std::uint64_t>(options.only), last = first + 1;
  std::atomic<std::uint64_t> next = first;
  std::mutex report;
  std::vector<std::uint64_t> counts(kVerdictCount);
  auto worker = [&] {
    // The atomic increment gives each index to one worker. Each worker also draws one index past
    // the end before it stops.
    for (std::uint64_t index; (index = next++) < last;) {
      // The plan depends on seed and index alone, not on which thread runs it, so --only can
      // replay a reported transfer's plan.
      const Plan plan = PlanTransfer(options.seed, index);
      const Outcome outcome = RunTransfer(plan, tools);
      // Locked only after the transfer has run, so transfers overlap while counting and printing
      // take turns.
      std::lock_guard lock(report);
      ++counts[static_cast<int>(outcome.verdict)];
      if (outcome.verdict != Verdict::kOk || options.only >= 0) {
        std::printf("transfer %llu: %s: %s%s%s\n", static_cast<unsigned long long>(index),
                    plan.Describe().c_str(), VerdictName(outcome.verdict), outcome.detail.empty() ? "" : ": ",
                    outcome.detail.c_str());
        std::fflush(stdout);
      }
    }
  };
  std::vector<std::thread> workers;
  for (unsigned j = 0; j < options.jobs; ++j) workers.emplace_back(worker);
  // After the joins no worker uses the scratch folder or `counts`, so both can be touched without
  // the lock.
  for (std::thread& w : workers) w.join();
  std::filesystem::remove_all(scratch);

  std::printf("soak: %llu transfers, seed %llu:", static_cast<unsigned long long>(last - first),
              static_cast<unsigned long long>(options.seed));
  for (int v = 0; v < kVerdictCount; ++v)
    std::printf("%s %s %llu", v ? "," : "", VerdictName(static_cast<Verdict>(v)),
                static_cast<unsigned long long>(counts[v]));
  std::printf("\n");
  // Relies on Verdict::kOk having the value 0.
  return counts[0] == last - first ? 0 : 1;
}
