// The chosen code table in the registry, as pqv120-cli reads it back without Qt.
#include "settings/code_table_store.h"

#include <gtest/gtest.h>

#include "core/stored_settings.h"

namespace pqv {
namespace {

// The program's own key; what it held before is put back.
TEST(CodeTableRegistry, TheChoiceQtWritesIsTheChoiceReadWithoutQt) {
  const std::string before = LoadCodeTableChoice();
  const std::string choice = "C:\\测量\\编码表.csv";
  SaveCodeTableChoice(choice);
  EXPECT_EQ(ReadStoredCodeTableChoice(), choice);
  SaveCodeTableChoice(before);
}

}  // namespace
}  // namespace pqv
