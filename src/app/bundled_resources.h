// What the program carries inside itself rather than finding on the machine:
// Qt's Chinese texts for its standard buttons and dialogs (OK, Cancel, the file,
// print and preview dialogs), and a font with the control pictures.
#pragma once

#include <QString>

namespace pqv {

// Makes Qt's standard dialogs and buttons speak Chinese, the file dialogs'
// types included (the MIME database's Chinese names, the folders' our own).
// Call once, after the QApplication exists. False when the translation could
// not be loaded.
bool InstallQtChineseTranslation();

// The family of the fixed-pitch font that has the control pictures (␂ for STX,
// ␊ for a lone LF), registered on first use; empty when it could not be.
QString ControlPictureFontFamily();

}  // namespace pqv
