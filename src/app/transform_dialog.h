// 转换 › 坐标变换: a transformation fitted on the common points of two files
// (or of the window's text and a file), its residuals in a table that sorts
// and in a plan, a point unticked to leave the fit, the parameters saved and
// loaded, and the transformation applied to the window's text, which becomes
// a new unsaved text; and the window's text from one coordinate system to
// another through PROJ (a change of Gauss-Krüger zone). While it is open and
// holds a fit, it offers its common points and their residuals to the
// window's plan.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "app/residual_arrows.h"
#include "transform/fit.h"
#include "transform/transformer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace pqv {

class Dialogs;
class ResidualPlan;

class TransformDialog : public QDialog {
  Q_OBJECT

 public:
  // window_text gives the window's text; replace_text puts a text in its
  // place (false when the user kept the old one).
  TransformDialog(Dialogs& dialogs, std::function<std::string()> window_text,
                  std::function<bool(const std::string&)> replace_text, QWidget* parent = nullptr);

  // 计算: reads the points, fits, shows. False with the reason shown when refused.
  bool Fit();
  // 保存参数 / 载入参数 to and from path; false with the reason shown.
  bool SaveParameters(const QString& path);
  bool LoadParameters(const QString& path);
  // 应用: the window's text through the transformation (反算: inversely).
  bool Apply();
  // 换带: the window's text from one coordinate system to another through PROJ.
  bool ChangeSystem();

  const FitResult& Result() const { return result_; }
  QString Summary() const;

  // The controls, for the tests.
  QRadioButton* source_is_window;
  QRadioButton* source_is_file;
  QLineEdit* source_path;
  QLineEdit* target_path;
  QComboBox* model;
  QComboBox* height;
  QComboBox* convention;
  QLineEdit* source_system;
  QLineEdit* target_system;
  QLineEdit* tolerance;
  QTableWidget* table;
  ResidualPlan* plan;
  QCheckBox* inverse;
  QPushButton* apply;
  QLineEdit* change_from;
  QLineEdit* change_to;
  QPushButton* save;

 signals:
  // The common points and their residuals the window's plan shows; none when
  // the dialog is closed or holds no fit.
  void residualsChanged(const std::vector<ResidualArrow>& arrows);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void OfferResiduals(bool shown);
  bool Refuse(const QString& text);
  bool FitFiles();
  // A fit that failed leaves none: what the dialog would save or apply is
  // always the fit of its files, model and ticks as they stand.
  void DropFit();
  bool ReadOptions(FitOptions* options);
  // The window's points moved by move into a new unsaved text; what was done for the status line.
  bool MoveWindowPoints(const std::function<bool(GridPoint*)>& move, const QString& done);
  void Show();
  void TicksChanged();
  void ChooseFile(QLineEdit* into);
  void FollowModel();

  Dialogs& dialogs_;
  std::function<std::string()> window_text_;
  std::function<bool(const std::string&)> replace_text_;
  std::vector<CommonPoint> common_;
  // Where the target has the points of the residuals: those of the fit, or
  // for loaded parameters the target file's, where it reads.
  std::vector<Point> targets_;
  FitResult result_;
  QPlainTextEdit* summary_;
  QLabel* status_;
  bool filling_ = false;
};

}  // namespace pqv
