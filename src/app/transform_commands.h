// 转换 › 坐标变换...: the dialog of transformations, appended to the
// conversions' menu; what it applies replaces the window's text as a
// conversion does. The window's plan shows the dialog's common points and
// their residuals while it is open and holds a fit.
#pragma once

#include <QObject>

namespace pqv {

class CPQV120View;
class Dialogs;
class FrameUi;
class PointsPlanDock;
class TransformDialog;

inline constexpr const char* kTransformMenuText = "坐标变换(&R)...";
inline constexpr const char* kTransformPrompt =
    "由共同点求转换参数, 查看残差, 把窗口中的点位转换到工程坐标系或反算\n坐标变换";

class TransformCommands : public QObject {
  Q_OBJECT

 public:
  TransformCommands(QWidget& frame, CPQV120View& view, Dialogs& dialogs, FrameUi& ui, PointsPlanDock& plan);

  bool OnCommand(int id);
  // Shows the dialog (made the first time), which stays beside the window.
  void OnTransform();
  TransformDialog* Dialog() { return dialog_; }

 private:
  QWidget& frame_;
  CPQV120View& view_;
  Dialogs& dialogs_;
  PointsPlanDock& plan_;
  TransformDialog* dialog_ = nullptr;
};

}  // namespace pqv
