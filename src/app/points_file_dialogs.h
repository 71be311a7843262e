// The dialogs of 文件 › 导出点位 and 文件 › 导入点位: the file, its format, the
// coordinate system and the format's options.
#pragma once

#include <QDialog>

#include "app/points_file_choices.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;

namespace pqv {

class PointExportDialog : public QDialog {
  Q_OBJECT

 public:
  PointExportDialog(const PointExportChoice& choice, QWidget* parent = nullptr);
  PointExportChoice Choice() const;

  QComboBox* Formats() const { return format_; }
  QLineEdit* File() const { return path_; }

 private:
  void FollowFormat();
  void FollowFormatOptions();
  void Browse();

  QComboBox* format_;
  QLineEdit* path_;
  QLineEdit* crs_;
  QGroupBox* csv_;
  QComboBox* columns_;
  QComboBox* delimiter_;
  QComboBox* encoding_;
  QGroupBox* dxf_;
  QCheckBox* three_d_;
  QComboBox* labels_;
  QDoubleSpinBox* text_height_;
};

class PointImportDialog : public QDialog {
  Q_OBJECT

 public:
  PointImportDialog(const PointImportChoice& choice, QWidget* parent = nullptr);
  PointImportChoice Choice() const;

  QLineEdit* File() const { return path_; }

 private:
  void Browse();

  QLineEdit* path_;
  QString browse_folder_;
  QLineEdit* crs_;
  QComboBox* columns_;
};

// Runs the dialog on *choice; true and the answers in *choice after OK.
bool RunPointExportDialog(QWidget* owner, PointExportChoice* choice);
bool RunPointImportDialog(QWidget* owner, PointImportChoice* choice);

}  // namespace pqv
