// Every row of the table of kinds reached from the menus: its command stands
// where its row places it, with its texts, and the view does with it what the
// row says: converts with its conversion, uploads what its builder makes in
// its mode, downloads in its mode.
#include <gtest/gtest.h>

#include <string>

#include "app/command_table.h"
#include "app/testing/instrument_fixture.h"
#include "app/testing/wait_for.h"
#include "core/testing/example_text.h"
#include "kinds/data_kinds.h"

namespace pqv::test {
namespace {

// Stops the transfer the command started and waits for its thread to end.
void StopTheTransfer(CPQV120View& view) {
  view.CancelTransfers();
  EXPECT_TRUE(WaitFor([&] { return view.RunningTransfers() == 0; }));
}

void ExpectInTheMenus(const KindCommand& command, std::string_view kind) {
  SCOPED_TRACE(std::string(kind));
  const CommandEntry* entry = FindCommand(command.id);
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->menu_text, command.menu_text);
  EXPECT_STREQ(entry->string, command.prompt);
  const Popup expected = command.place.menu == KindMenu::kCommunication ? Popup::kCommunication
                         : command.place.menu == KindMenu::kConversion  ? Popup::kConversion
                                                                        : Popup::kNoMenu;
  EXPECT_EQ(entry->popup, expected);
}

using KindCommands = InstrumentTest;

TEST_F(KindCommands, EveryConversionConvertsItsExample) {
  for (const DataKind& kind : DataKinds()) {
    if (!kind.convert) continue;
    ExpectInTheMenus(kind.command, kind.name);
    const std::string example = ExampleText(std::string(kind.example));
    Load(example);
    EXPECT_TRUE(Send(kind.command.id)) << kind.name;
    EXPECT_EQ(Text(), kind.convert(example).text) << kind.name;
  }
}

// An empty text is refused, or (where the upload would still send a record
// of its own) asked about; No leaves it unsent.
TEST_F(KindCommands, EveryUploadRefusesOrAsksAboutAnEmptyTextWithItsBuildersWords) {
  for (const UploadKind& kind : UploadKinds()) {
    ExpectInTheMenus(kind.command, kind.name);
    Load("");
    dialogs_.messages.clear();
    const PreparedUpload prepared = PrepareUpload(kind.build, "");
    if (!prepared.question.empty()) dialogs_.answers = {MessageAnswer::kNo};
    EXPECT_TRUE(Send(kind.command.id)) << kind.name;
    ASSERT_EQ(dialogs_.messages.size(), 1u) << kind.name;
    EXPECT_EQ(dialogs_.messages[0].text.toStdString(), prepared.refusal + prepared.question)
        << kind.name;
    EXPECT_EQ(View().RunningTransfers(), 0u) << kind.name;
  }
  for (const pqv::Instrument& instrument : Instruments()) {
    ExpectInTheMenus(instrument.download, instrument.name);
  }
}

TEST_F(KindCommands, EveryUploadSendsWhatItsBuilderMakesOfItsExampleInItsMode) {
  for (const UploadKind& kind : UploadKinds()) {
    ExpectInTheMenus(kind.command, kind.name);
    const std::string example = ExampleText(std::string(kind.example));
    Load(example);
    EXPECT_TRUE(Send(kind.command.id)) << kind.name;
    EXPECT_EQ(View().UploadBuffer(), PrepareUpload(kind.build, example).job.buffer) << kind.name;
    EXPECT_EQ(View().TransferMode(), kind.mode) << kind.name;
    StopTheTransfer(View());
  }
}

TEST_F(KindCommands, EveryDownloadReceivesInItsMode) {
  for (const pqv::Instrument& instrument : Instruments()) {
    ExpectInTheMenus(instrument.download, instrument.name);
    Load("");
    EXPECT_TRUE(Send(instrument.download.id)) << instrument.name;
    EXPECT_EQ(View().TransferMode(), instrument.mode) << instrument.name;
    StopTheTransfer(View());
  }
}

}  // namespace
}  // namespace pqv::test
