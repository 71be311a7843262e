/*
 * One constant table serves the lookup, the span and the usage text, so a row added to it reaches
 * all three.
 */
#include "tools/tool_upload_kinds.h"

#include "upload/record_builders.h"

namespace pqv::cli {
namespace {

constexpr UploadKind kKinds[] = {
    {"tqx100", BuildTqx100CoordinateUpload},
    {"tqx250", BuildTqx250CoordinateUpload},
    {"pqv900", BuildPqv900CoordinateUpload},
    {"alignment", BuildAlignmentUpload},
    {"pcode", BuildPointCodeUpload},
    {"features", BuildFeatureCodeUpload},
};

}  // namespace

std::span<const UploadKind> UploadKinds() { return kKinds; }

// Matches the whole name, case included; the pointer leads into the static table and stays valid
// until the program ends.
const UploadKind* FindUploadKind(std::string_view name) {
  for (const UploadKind& kind : kKinds) {
    if (name == kind.name) return &kind;
  }
  return nullptr;
}

std::string UploadKindNames() {
  std::string names;
  for (const UploadKind& kind : kKinds) {
    if (!names.empty()) names += '|';
    names += kind.name;
  }
  return names;
}

}  // namespace pqv::cli
