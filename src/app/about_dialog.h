// Dialog 100, the About box: the application icon, the product's name and OK.
#pragma once

#include <QDialog>

namespace pqv {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* owner = nullptr);
};

// The About command: runs the box modally over owner; nothing is read back.
void RunAboutDialog(QWidget* owner);

}  // namespace pqv
