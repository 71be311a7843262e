// Input and output of raw bytes for the command-line tools.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace pqv::cli {

// Reads the whole file (path in UTF-8), or standard input when path is empty
// or "-" (a named pipe is read as standard input is). False with a message in *error
// when it cannot be read, or is a folder or a device.
bool ReadAllBytes(const std::string& path, std::string* bytes, std::string* error);
// Writes bytes exactly to standard output (binary, unbuffered by iostreams).
bool WriteStdout(const std::string& bytes);
// Writes all bytes to the descriptor, going on after an interruption; false
// (errno set) when it refuses them.
bool WriteAll(int fd, std::string_view bytes);

// The platform's part, in tool_io_posix.cpp and tool_io_win32.cpp.

// Makes standard input, output and error carry bytes unchanged (Windows would
// turn LF into CR LF), and lets a console show the tools' UTF-8 messages as such.
// Called first thing in main.
void PrepareStandardStreams();
// Opens an existing file to read bytes unchanged from; nullptr with errno set
// when it cannot be.
std::FILE* OpenForReading(const std::filesystem::path& path);
// Creates a new file (none may be there) to write bytes unchanged to, not
// inherited by child processes; -1 with errno set when it cannot be.
int OpenForWriting(const std::filesystem::path& path);
// Hands what was written to fd on to the disk itself; false (errno set) when
// it cannot.
bool SyncToDisk(int fd);

}  // namespace pqv::cli
