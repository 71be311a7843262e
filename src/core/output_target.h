// Where the program may write a file for the user: a regular file or a name
// not taken yet, in a folder that is there. A folder, a device or a link to
// either is refused; nothing but a regular file is ever replaced.
#pragma once

#include <string>
#include <vector>

namespace pqv {

// One file of a target: where it goes, and the ending of the file the writer
// makes for it (".txt", ".shp", ".dbf", ...).
struct OutputMember {
  std::string shown;  // as the user would name it
  std::string path;   // UTF-8; a link to a regular file is followed to that file
  std::string extension;
  bool exists = false;  // a file is there that the write replaces
};

struct OutputTarget {
  std::string named;                  // as the user gave it
  std::vector<OutputMember> members;  // the main file first
};

// False with *error, in the program's words, when out names no file (it is
// empty or ends in a separator); extension goes into the example it gives.
bool CheckOutputName(const std::string& out, const std::string& extension, std::string* error);

// Checks one member: a link to a regular file becomes that file, and exists
// is set when one is there. A file to be replaced must not be read-only
// (unless not replacing, for a name that is only looked at). False with
// *error when it may not be written or its folder is missing.
bool CheckOutputMember(OutputMember* member, std::string* error, bool replacing = true);

// The target of a single file out, whatever its ending; the writer's file
// gets extension. False with *error as the checks above.
bool PlanOutputFile(const std::string& out, const std::string& extension, OutputTarget* target,
                    std::string* error);

// The target's files that are there already, as the user would name them.
std::vector<std::string> ExistingOutputFiles(const OutputTarget& target);

}  // namespace pqv
