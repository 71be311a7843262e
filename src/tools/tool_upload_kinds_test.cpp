/*
 * Checks the table of upload kinds against a second list written out by hand, through the lookup,
 * the count and the joined names.
 */
#include "tools/tool_upload_kinds.h"

#include <gtest/gtest.h>

#include "upload/record_builders.h"

namespace pqv::cli {
namespace {

TEST(UploadKinds, EveryNameFindsItsBuilder) {
  struct Case { const char* name; UploadBuilder build; } cases[] = {
      {"tqx100", BuildTqx100CoordinateUpload}, {"tqx250", BuildTqx250CoordinateUpload},
      {"pqv900", BuildPqv900CoordinateUpload}, {"alignment", BuildAlignmentUpload},
      {"pcode", BuildPointCodeUpload},         {"features", BuildFeatureCodeUpload},
  };
  // The loop below walks only this list, so without the size comparison it would miss a kind added
  // to the table alone.
  ASSERT_EQ(UploadKinds().size(), std::size(cases));
  for (const auto& c : cases) {
    const UploadKind* kind = FindUploadKind(c.name);
    ASSERT_NE(kind, nullptr) << c.name;
    EXPECT_EQ(kind->build, c.build) << c.name;
  }
  for (const char* unknown : {"", "TQX100", "tqx", "pcodes"}) {
    EXPECT_EQ(FindUploadKind(unknown), nullptr) << unknown;
  }
  EXPECT_EQ(UploadKindNames(), "tqx100|tqx250|pqv900|alignment|pcode|features");
}

}  // namespace
}  // namespace pqv::cli
