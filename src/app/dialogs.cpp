/*
 * Puts up message boxes, file choosers and printer windows as modal Qt dialogs and turns the way
 * they end into plain return values. ShowMessage maps a request's buttons to Qt's and the clicked
 * one back to a MessageAnswer, with CaptionFitWidth keeping the box wide enough for its title. The
 * printer methods work directly on the caller's QPrinter, and the settings methods pass the
 * caller's settings on to dialogs of their own.
 */
#include "app/dialogs.h"

#include "app/com_port_notes.h"
#include "app/line_check_dialog.h"
#include "app/port_follower.h"
#include "app/port_mapping_dialog.h"
#include "settings/comm_settings_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QStyle>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace pqv {

int CaptionFitWidth(const QString& caption) {
  // The title bar's font is the window system's; the application's font, a
  // little enlarged, stands for it. Beside the caption the title bar holds the
  // window's icon and its close box (and often two more), each about a title
  // bar high.
  QFont title_font = QApplication::font();
  title_font.setPointSizeF(title_font.pointSizeF() * 1.2);
  const int text = QFontMetrics(title_font).horizontalAdvance(caption);
  const int bar_height = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  // Five squares of bar height are added to the text. With a caption 200 pixels wide, a style bar
  // of 24 and a font 18 high, the height used is max(24, 18 + 8) = 26 and the result 200 + 5 * 26
  // = 330.
  return text + 5 * std::max(bar_height, QFontMetrics(title_font).height() + 8);
}

MessageAnswer QtDialogs::ShowMessage(QWidget* owner, const MessageBoxRequest& request) {
  // The owner may be a small child such as a combo box; its top-level window is taken as the
  // parent instead.
  QMessageBox box(owner ? owner->window() : nullptr);
  box.setWindowTitle(request.caption);
  box.setTextFormat(Qt::PlainText);
  box.setText(request.text);
  if (!request.detail.isEmpty()) box.setInformativeText(request.detail);
  box.setIcon(request.icon == MessageIcon::kExclamation ? QMessageBox::Warning
                                                        : QMessageBox::NoIcon);
  // The answer when the box ends without a clicked button; where there is a No or a Cancel, the
  // cases below set it to the one that declines.
  MessageAnswer closed = MessageAnswer::kOk;
  switch (request.buttons) {
    case MessageButtons::kOk:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case MessageButtons::kYesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      box.setEscapeButton(QMessageBox::No);
      closed = MessageAnswer::kNo;
      break;
    case MessageButtons::kYesNoDefaultNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      // Enter answers No here, while in kYesNo it answers Yes; Escape gives No in both.
      box.setDefaultButton(QMessageBox::No);
      box.setEscapeButton(QMessageBox::No);
      closed = MessageAnswer::kNo;
      break;
    case MessageButtons::kYesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Yes);
      box.setEscapeButton(QMessageBox::Cancel);
      closed = MessageAnswer::kCancel;
      break;
  }
  // A short text would make the box narrower than its caption, and the window
  // system would cut the caption short ("TQX··· 提醒您").
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    // An empty row below the others and across the columns, whose minimum width holds the whole
    // box open. The layout takes ownership of the spacer.
    grid->addItem(new QSpacerItem(CaptionFitWidth(request.caption), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  box.exec();
  // clickedButton() is null when no button was clicked; standardButton() then gives NoButton,
  // which falls to the default.
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
      return MessageAnswer::kOk;
    case QMessageBox::Yes:
      return MessageAnswer::kYes;
    case QMessageBox::No:
      return MessageAnswer::kNo;
    case QMessageBox::Cancel:
      return MessageAnswer::kCancel;
    default:
      return closed;
  }
}

QString QtDialogs::ChooseFileToOpen(QWidget* owner, const QString& folder, const QString& filter) {
  // Empty when the user cancels, which CodeTableBox::OnActivated tests for.
  return QFileDialog::getOpenFileName(owner, QString::fromUtf8("打开"), folder, filter);
}

QString QtDialogs::ChooseFileToSave(QWidget* owner, const QString& suggested,
                                    const QString& filter, QString* chosen_filter) {
  return QFileDialog::getSaveFileName(owner, QString::fromUtf8("另存为"), suggested, filter,
                                      chosen_filter);
}

bool QtDialogs::ChoosePrinter(QWidget* owner, QPrinter& printer) {
  QPrintDialog dialog(&printer, owner);
  return dialog.exec() == QDialog::Accepted;
}

bool QtDialogs::SetUpPrinter(QWidget* owner, QPrinter& printer) {
  QPageSetupDialog dialog(&printer, owner);
  return dialog.exec() == QDialog::Accepted;
}

void QtDialogs::PreviewPrint(QWidget* owner, QPrinter& printer,
                             const std::function<void(QPrinter*)>& paint) {
  QPrintPreviewDialog dialog(&printer, owner);
  // The preview asks for painting again when its page settings change, so paint has to bear being
  // called repeatedly. The reference stays good because exec() returns before the caller's
  // function goes away.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&paint](QPrinter* target) { paint(target); });
  dialog.exec();
}

bool QtDialogs::RunCommSettings(QWidget* owner, CommSettings* settings) {
  // Each COM name's device beside its button, followed while the dialog is open.
  return RunCommSettingsDialog(owner, settings, [](CCommSettingsDlg& dialog) {
    // Lists the devices afresh at each call, so the notes match what is plugged in at that moment.
    auto show = [&dialog] { dialog.SetPortNotes(ComPortNotes(ListSerialDevices())); };
    show();
    new PortFollower(PortFollower::SystemWatch(), show, &dialog);
  });
}

bool QtDialogs::RunPortMapping(QWidget* owner) { return RunPortMappingDialog(owner); }

bool QtDialogs::RunLineCheck(QWidget* owner, const CommSettings& settings, CommSettings* suggested) {
  return RunLineCheckDialog(owner, settings, suggested);
}

}  // namespace pqv
