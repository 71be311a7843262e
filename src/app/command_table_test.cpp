#include "app/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "kinds/command_ids.h"

namespace pqv {
namespace {

using enum Popup;
namespace c = cmd;

struct MenuOrder {
  Popup popup;
  std::vector<int> items;  // 0: a separator
};

// The menus as the instrument makers' program has them, which its users know
// by heart: these items stay in this order, with a separator where it has one.
// A command added since (the points, the archive, a new kind) may stand
// between them; the kinds' texts and places are their rows in data_kinds.cpp.
const MenuOrder kMakersMenus[] = {
    {kFile,
     {c::kFileNew, c::kFileOpen, c::kFileSave, c::kFileSaveAs, 0, c::kFilePrint, c::kFilePrintPreview,
      c::kFilePageSetup, 0, c::kFileMru1, 0, c::kAppExit}},
    {kEdit, {c::kEditUndo, 0, c::kEditCut, c::kEditCopy, c::kEditPaste}},
    {kCommunication,
     {c::kCommSettings, 0, c::kDownloadTqx100, c::kDownloadTqx250, 0, c::kUploadTqx100Coordinates,
      c::kUploadTqx250Coordinates, 0, c::kUploadTqx100PointCodes, c::kUploadFeatureCodes, c::kUploadAlignment}},
    {kConversion,
     {c::kConvertTqx100Coordinates, c::kConvertTqx250Coordinates, c::kConvertAngleDistance, 0,
      c::kConvertPointCodes}},
    {kView, {c::kViewToolbar, c::kViewStatusBar}},
    {kHelp, {c::kAppAbout}},
};

// The commands the instrument makers' program has without a menu item.
const int kMakersCommandsOfNoMenu[] = {c::kUploadPqv900Coordinates, c::kConvertPqv900Coordinates,
                                       c::kDownloadPqv900};

TEST(CommandTable, MenusKeepTheInstrumentMakersItemsInTheirOrder) {
  for (const MenuOrder& menu : kMakersMenus) {
    SCOPED_TRACE(PopupTitle(menu.popup));
    std::vector<int> table;
    for (const CommandEntry& entry : CommandTable()) {
      if (entry.popup == menu.popup) table.push_back(entry.id);
    }
    std::size_t at = 0;  // in table, after the item found last
    bool separated = false;
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
      const int id = menu.items[i];
      if (id == 0) {
        separated = true;
        continue;
      }
      bool separator_between = false;
      while (at < table.size() && table[at] != id) {
        if (table[at++] == 0) separator_between = true;
      }
      ASSERT_LT(at, table.size()) << id << " is missing or out of order";
      if (i > 0) {
        EXPECT_EQ(separator_between, separated) << "before " << id;
      }
      separated = false;
      ++at;
    }
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.front(), menu.items.front()) << "the popup opens with another item";
  }
  for (int id : kMakersCommandsOfNoMenu) {
    const CommandEntry* entry = FindCommand(id);
    ASSERT_NE(entry, nullptr) << id;
    EXPECT_EQ(entry->popup, kNoMenu) << id;
  }
}

TEST(CommandTable, EveryCommandHasAnIdOfItsOwnThatIsNotFree) {
  std::set<int> ids;
  for (const CommandEntry& entry : CommandTable()) {
    if (entry.id == 0) continue;
    EXPECT_TRUE(ids.insert(entry.id).second) << entry.id << " twice";
    for (const cmd::IdRange& free : cmd::kFreeIds) {
      EXPECT_FALSE(entry.id >= free.first && entry.id <= free.last) << entry.id << " is listed as free";
    }
  }
}

}  // namespace
}  // namespace pqv
