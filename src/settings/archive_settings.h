// The archive's settings in the program's per-user store (the registry on
// Windows), which the window and pqv120-cli both read: whether transfers
// are kept, and a copy of the archive's sealed head.
//
// Names no Qt type, as comm_settings_store.h.
#pragma once

#include <string>

namespace pqv {

// Kept unless the user switched it off.
bool LoadArchiving();
void SaveArchiving(bool on);

// The head's text last kept for the archive at archive_path; empty when none
// (or it was kept for another archive).
std::string LoadArchiveHead(const std::string& archive_path);
void SaveArchiveHead(const std::string& archive_path, const std::string& text);

}  // namespace pqv
