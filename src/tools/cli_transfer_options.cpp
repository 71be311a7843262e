/*
 * Tries an argument first as a line setting, then as a switch, over defaults read from the stored
 * settings at construction.
 */
#include "tools/cli_transfer_options.h"

#include "core/stored_settings.h"
#include "settings/archive_settings.h"

namespace pqv::cli {

TransferOptions::TransferOptions() : settings(ReadStoredCommSettings()), archive(LoadArchiving()) {}

LineOption TakeTransferOption(const std::vector<std::string>& args, std::size_t* i, TransferOptions* options,
                              std::string* error) {
  // A kBad result also returns at once with its error, so the switches see only arguments that
  // TakeLineOption did not recognise.
  const LineOption line = TakeLineOption(args, i, &options->settings, error);
  if (line != LineOption::kNotOne) return line;
  if (args[*i] == "--yes") {
    options->yes = true;
  } else if (args[*i] == "--no-archive") {
    options->archive = false;
  } else {
    return LineOption::kNotOne;
  }
  return LineOption::kTaken;
}

}  // namespace pqv::cli
