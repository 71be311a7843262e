// Dialog 100, the About box: the application icon, the product's name, its
// version and copyright, and OK.
#pragma once

#include <QDialog>

#include <string>

namespace pqv {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* owner = nullptr);
};

// "版本 1.0.0" and "版权所有 (C) 2026 Orvantis" (UTF-8).
std::string AboutVersionText();
std::string AboutCopyrightText();

// The About command: runs the box modally over owner; nothing is read back.
void RunAboutDialog(QWidget* owner);

}  // namespace pqv
