/*
 * Puts the coordinate transformation on the conversion menu and answers its command by bringing up
 * one dialog, kept between openings together with its fit. The dialog reads and replaces the
 * window's text through two callbacks, and sends its residuals to the plan dock by a signal.
 */
#include "app/transform_commands.h"

#include "kinds/command_ids.h"
#include "app/frame_ui.h"
#include "app/points_plan_dock.h"
#include "app/pqv120_view.h"
#include "app/transform_dialog.h"

namespace pqv {

TransformCommands::TransformCommands(QWidget& frame, CPQV120View& view, Dialogs& dialogs, FrameUi& ui,
                                     PointsPlanDock& plan)
    : QObject(&frame), frame_(frame), view_(view), dialogs_(dialogs), plan_(plan) {
  ui.AppendMenuItem(Popup::kConversion, cmd::kTransformCoordinates, QString::fromUtf8(kTransformMenuText),
                    QString::fromUtf8(kTransformPrompt));
}

bool TransformCommands::OnCommand(int id) {
  if (id != cmd::kTransformCoordinates) return false;
  OnTransform();
  return true;
}

void TransformCommands::OnTransform() {
  if (!dialog_) {
    dialog_ = new TransformDialog(
        dialogs_, [this] { return view_.Window().Text(); },
        [this](const std::string& text) { return view_.ReplaceTextWith(text); }, &frame_);
    // Connected where the dialog is made, so opening it again doesn't deliver the residuals twice.
    connect(dialog_, &TransformDialog::residualsChanged, &plan_, &PointsPlanDock::ShowResiduals);
  }
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
}

}  // namespace pqv
