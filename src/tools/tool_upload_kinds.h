// The kinds of upload the command-line tools know, by the names given on the
// command line, each with the builder of its records.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "upload/record_builders.h"

namespace pqv::cli {

struct UploadKind {
  const char* name;
  UploadBuilder build;
};

// tqx100, tqx250, pqv900, alignment, pcode, features, in this order.
std::span<const UploadKind> UploadKinds();
// The kind of that name, or null.
const UploadKind* FindUploadKind(std::string_view name);
// The names for a usage text: "tqx100|tqx250|...".
std::string UploadKindNames();

}  // namespace pqv::cli
