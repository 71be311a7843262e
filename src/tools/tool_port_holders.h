// Which processes hold a device open, so that the simulator can tell a
// program that closed its port from one that ended (was killed, crashed)
// with the port still open, whose port the system closed for it.
#pragma once

#include <string>
#include <vector>

namespace pqv::sim {

// The processes other than this one that have path open, as /proc tells;
// empty where it cannot tell.
std::vector<int> ProcessesHolding(const std::string& path);

// What has become of a process: still running, ending or ended (its exit
// status known while it waits for its parent to collect it), or gone.
struct ProcessFate {
  enum Kind { kRunning, kEnded, kGone } kind = kGone;
  int signal = 0;  // kEnded: the signal that ended it, 0 for an exit of its own
};
ProcessFate FateOf(int pid);

}  // namespace pqv::sim
