// The dialog of 文件 › 导出点位 and 文件 › 导入点位: the file, its format (for an
// export), the coordinate system and the format's options. OK is taken only
// when the choice reads; what is wrong is said in the dialog.
#pragma once

#include <QDialog>

#include "app/point_file_choice.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

namespace pqv {

class PointFileDialog : public QDialog {
  Q_OBJECT

 public:
  using Mode = PointFileMode;

  PointFileDialog(Mode mode, const PointFileChoice& choice, QWidget* parent = nullptr);

  PointFileChoice Choice() const;
  // What keeps OK from being taken, or empty.
  QString Problem() const;

  void accept() override;

  // For the tests: the fields as the user fills them.
  QComboBox& FormatBox() { return *format_; }
  QComboBox& KindBox() { return *kind_; }
  QLineEdit& PathEdit() { return *path_; }
  QLineEdit& CrsEdit() { return *crs_; }
  QLineEdit& ColumnsEdit() { return *columns_; }
  const QLabel& ProblemLabel() const { return *problem_; }

 private:
  void Browse();
  void FollowFormat();

  Mode mode_;
  QComboBox* format_ = nullptr;
  QComboBox* kind_ = nullptr;
  QLineEdit* path_;
  QLineEdit* crs_;
  QCheckBox* three_d_ = nullptr;
  QDoubleSpinBox* text_height_ = nullptr;
  QLineEdit* columns_;
  QComboBox* delimiter_ = nullptr;
  QLabel* problem_;
};

}  // namespace pqv
