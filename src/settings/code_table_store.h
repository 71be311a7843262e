// The code table the user chose (linework/code_table.h: ReadChosenCodeTable),
// kept in the program's store beside the communication settings, for the
// window and pqv120-cli alike. Names no Qt type, as comm_settings_store.h.
#pragma once

#include <string>

class QSettings;

namespace pqv {

std::string LoadCodeTableChoice();  // "" when none was chosen
void SaveCodeTableChoice(const std::string& choice);

std::string LoadCodeTableChoice(QSettings& store);
void SaveCodeTableChoice(const std::string& choice, QSettings& store);

}  // namespace pqv
