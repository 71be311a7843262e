// The files of one write for the user (an export, a download), written into a
// folder of their own beside their target and moved into place together once
// complete and closed. Until then nothing at the target is touched; a write
// that fails or is given up removes that folder and leaves what was there as
// it was.
#pragma once

#include <filesystem>
#include <string>

#include "core/output_target.h"

namespace pqv {

class OutputFiles {
 public:
  explicit OutputFiles(OutputTarget target) : target_(std::move(target)) {}
  ~OutputFiles();  // removes the temporary folder and what is left in it
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;

  // Makes the temporary folder beside the main file; false with *error.
  bool Begin(std::string* error);
  // The temporary folder (UTF-8), and the file in it the writer makes for
  // the main member; the writer names the others by their endings beside it.
  std::string Folder() const;
  std::string WriterPath() const;
  // Puts the files written in the place of the target's: each member the
  // writer made replaces its file, a member it did not make (an old set's
  // .prj, its indexes) is taken away. A move that fails puts back what was
  // moved: false with *error, and the target as it was.
  bool Commit(std::string* error);
  // Leaves the temporary folder and what is in it where it is: what was
  // written must not be lost though it could not be put in place.
  void Keep() { folder_.clear(); }

 private:
  std::filesystem::path Written(const OutputMember& member) const;
  std::filesystem::path Kept(size_t index) const;

  OutputTarget target_;
  std::filesystem::path folder_;
  std::string stem_;
};

}  // namespace pqv
