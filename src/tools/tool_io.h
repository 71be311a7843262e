// Input and output of raw bytes for the command-line tools.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/tool_console_text.h"

namespace pqv::cli {

// Reads the whole file (path in UTF-8), or standard input when path is empty
// or "-" (a named pipe is read as standard input is). False with a message in *error
// when it cannot be read, or is a folder or a device.
bool ReadAllBytes(const std::string& path, std::string* bytes, std::string* error);
// Writes data (code page 936: a conversion, records, a download) to standard
// output: to a pipe or file exactly as the bytes they are, to a terminal or
// console as the characters they stand for, control bytes as visible escapes.
bool WriteStdout(const std::string& bytes);
// Writes the tools' own text (UTF-8: help, messages, reports, with the names
// and notes they quote) to standard output or error: as its bytes, or to a
// terminal or console as its characters, control bytes as visible escapes.
bool PrintText(std::FILE* to, std::string_view utf8);
// The same, formatted as printf formats.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
bool Print(std::FILE* to, const char* format, ...);
// WriteShown, with control bytes as visible escapes where fd is a terminal.
bool WriteVisible(int fd, std::string_view bytes, TextEncoding encoding);
// Writes all bytes to the descriptor, going on after an interruption; false
// (errno set) when it refuses them.
bool WriteAll(int fd, std::string_view bytes);

// The platform's part, in tool_io_posix.cpp and tool_io_win32.cpp.

// True where fd is a terminal (a console on Windows).
bool IsTerminal(int fd);
// Makes standard input, output and error carry bytes unchanged (Windows would
// turn LF into CR LF). Called first thing in main.
void PrepareStandardStreams();
// Writes bytes to the descriptor: as they are, or where it is a console, as
// the characters they stand for in encoding (never half a character). False
// (errno set) when it refuses them.
bool WriteShown(int fd, std::string_view bytes, TextEncoding encoding);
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
