// What the simulator reports of an upload it received.
#pragma once

#include <string>
#include <vector>

#include "tools/tool_upload_receiver.h"

namespace pqv::sim {

// The summary, one "name: value" line each, ending with "ended by: " and how.
std::string UploadSummaryText(const UploadReceiver& receiver, const std::string& ended_by);

// Writes the records to path, each followed by CR LF, beside it first and
// then in its place (see cli::ReceivedFile). False with *error when it cannot.
bool WriteUploadRecords(const std::string& path, const std::vector<std::string>& records,
                        std::string* error);

}  // namespace pqv::sim
