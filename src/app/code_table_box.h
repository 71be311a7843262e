// The plan's choice of code table (编码表): none, the program's own, or a file
// of the user's, kept in the program's store for the window and pqv120-cli
// alike. The table chosen draws the lines of the plan and goes into the
// exports beside the points.
#pragma once

#include <QComboBox>
#include <memory>
#include <string>

#include "linework/code_table.h"

namespace pqv {

class Dialogs;

class CodeTableBox : public QComboBox {
  Q_OBJECT

 public:
  // Takes the choice kept in the store; one that no longer reads is none,
  // its reason in the tooltip.
  CodeTableBox(Dialogs& dialogs, QWidget* parent = nullptr);

  // The table in use; empty when none is chosen.
  std::shared_ptr<const CodeTable> Table() const { return table_; }
  // Takes a choice (as ReadChosenCodeTable names them) and keeps it; a table
  // that cannot be read is refused with a notice and the one before stays.
  // The lines it leaves out are shown in a notice.
  bool Choose(const std::string& choice);

 signals:
  void tableChanged();

 private:
  void Show(const std::string& choice);
  void OnActivated(int index);

  Dialogs& dialogs_;
  std::string choice_;
  std::shared_ptr<const CodeTable> table_ = std::make_shared<CodeTable>();
};

}  // namespace pqv
