/*
 * Starts a program with posix_spawn and blocks until it ends, turning its wait status into one
 * exit number. While it runs, the SIGINT and SIGTERM handlers forward to the process id held in
 * running_child, which the handler and RunProgram share. The previous handlers come back on
 * success and failure alike.
 */
#include "tools/tool_run_program.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "core/program_folder.h"
#include "core/system_error_text.h"

extern char** environ;

namespace pqv::tool {
namespace {

volatile sig_atomic_t running_child = 0;

// A signal sent to this program is the child's: it stops as the command
// would have, and its exit status says so.
void PassOn(int signal) {
  // Zero means no child is running; kill() with 0 would signal this program's whole process group.
  if (running_child > 0) kill(static_cast<pid_t>(running_child), signal);
}

}  // namespace

std::string ProgramBeside(std::string_view name) { return ProgramFolder() + "/" + std::string(name); }

int RunProgram(const std::string& program, const std::vector<std::string>& arguments, std::string* error) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  struct sigaction pass_on {}, previous_int {}, previous_term {};
  pass_on.sa_handler = PassOn;
  sigemptyset(&pass_on.sa_mask);
  sigaction(SIGINT, &pass_on, &previous_int);
  sigaction(SIGTERM, &pass_on, &previous_term);

  pid_t child = 0;
  // posix_spawn returns the error number itself, so the failure text is made from spawned, not
  // errno.
  const int spawned = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
  int status = 0;
  if (spawned == 0) {
    running_child = child;
    // The handlers are set without SA_RESTART, so a forwarded signal interrupts waitpid; waiting
    // again keeps status from being read before the child has ended.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    running_child = 0;
  }
  sigaction(SIGINT, &previous_int, nullptr);
  sigaction(SIGTERM, &previous_term, nullptr);
  if (spawned != 0) {
    *error = program + ": " + SystemErrorText(static_cast<unsigned long>(spawned));
    return -1;
  }
  // A child ended by SIGTERM (15) gives 143; one that exits with 2 gives 2.
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace pqv::tool
