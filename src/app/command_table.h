// Every command of the program with the menu item that carries it and its
// string: the status-bar prompt, optionally followed by "\n" and the tooltip of
// its toolbar button.
#pragma once

#include <span>

namespace pqv {

enum class Popup { kFile, kEdit, kCommunication, kConversion, kView, kHelp, kNoMenu };

struct CommandEntry {
  Popup popup;
  int id;                 // 0 for a separator
  const char* menu_text;  // what follows "\t" is shown right-aligned, a label only
  const char* string;     // empty when the command has none
};

// In menu order, popup by popup; the commands of no menu come last.
std::span<const CommandEntry> CommandTable();

// "文件(&F)" and so on, in the order of the menu bar; kNoMenu has none.
const char* PopupTitle(Popup popup);

// The entry of a command, or nullptr (also for 0, the separators).
const CommandEntry* FindCommand(int id);

}  // namespace pqv
