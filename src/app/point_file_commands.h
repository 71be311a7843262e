// 文件 › 导出点位 and 文件 › 导入点位: the points of the window's text to a CAD or
// GIS file, and the points of such a file into the window as ORTIQ
// coordinate lines, ready for the coordinate uploads.
#pragma once

namespace pqv {

class CPQV120View;
class Dialogs;

// Reads the points of the text as the kind it looks like, asks for the file,
// the format and the options (as last chosen), writes the file and says what
// came of it.
void ExportWindowPoints(CPQV120View& view, Dialogs& dialogs);

// Asks for the file and the options, reads the points and, after the
// unsaved-text guard, puts their coordinate lines in the window as a
// conversion does; what could not be taken is listed.
void ImportPointsIntoWindow(CPQV120View& view, Dialogs& dialogs);

}  // namespace pqv
