// Where an export may write: the file named, or the set of files a Shapefile
// is made of, each a regular file or not there yet. A folder, a device or a
// link to either is refused; nothing but a regular file is ever replaced.
#pragma once

#include <string>
#include <vector>

#include "export/export_formats.h"

namespace pqv {

// One file of an export: where it goes, and the ending of the file the writer
// makes for it (".shp", ".dbf", ...).
struct OutputMember {
  std::string shown;  // as the user would name it
  std::string path;   // UTF-8; a link to a regular file is followed to that file
  std::string extension;
  bool exists = false;  // a file is there that the export replaces
};

struct OutputTarget {
  std::string named;                  // as the user gave it
  std::vector<OutputMember> members;  // the main file first
};

// The files an export of this format to `out` writes or replaces: `out` itself
// for a format of one file, whatever its ending; for a Shapefile, `out` with
// ".shp" added when it lacks it, and the files beside it that share its name
// (.shx, .dbf, .prj, .cpg; an old set's spatial indexes, which would no longer
// fit). False with *error, in the program's words, when one of them may not
// be written or its folder is missing.
bool PlanOutputTarget(const std::string& out, ExportFormat format, OutputTarget* target,
                      std::string* error);

// The target's files that are there already, as the user would name them.
std::vector<std::string> ExistingOutputFiles(const OutputTarget& target);

}  // namespace pqv
