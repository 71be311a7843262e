#include "app/dialogs.h"

#include "app/point_file_dialog.h"
#include "app/port_mapping_dialog.h"
#include "settings/comm_settings_dialog.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace pqv {

MessageAnswer QtDialogs::ShowMessage(QWidget* owner, const MessageBoxRequest& request) {
  QMessageBox box(owner ? owner->window() : nullptr);
  box.setWindowTitle(request.caption);
  box.setTextFormat(Qt::PlainText);
  box.setText(request.text);
  if (!request.detail.isEmpty()) box.setInformativeText(request.detail);
  box.setIcon(request.icon == MessageIcon::kExclamation ? QMessageBox::Warning
                                                        : QMessageBox::NoIcon);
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
    case MessageButtons::kYesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Yes);
      box.setEscapeButton(QMessageBox::Cancel);
      closed = MessageAnswer::kCancel;
      break;
  }
  box.exec();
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

QString QtDialogs::ChooseFileToOpen(QWidget* owner, const QString& filter) {
  return QFileDialog::getOpenFileName(owner, QString::fromUtf8("打开"), QString(), filter);
}

QString QtDialogs::ChooseFileToSave(QWidget* owner, const QString& suggested,
                                    const QString& filter) {
  return QFileDialog::getSaveFileName(owner, QString::fromUtf8("另存为"), suggested, filter);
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
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&paint](QPrinter* target) { paint(target); });
  dialog.exec();
}

bool QtDialogs::RunCommSettings(QWidget* owner, CommSettings* settings) {
  return RunCommSettingsDialog(owner, settings);
}

bool QtDialogs::RunPortMapping(QWidget* owner) { return RunPortMappingDialog(owner); }

bool QtDialogs::RunPointFile(QWidget* owner, PointFileMode mode, PointFileChoice* choice) {
  PointFileDialog dialog(mode, *choice, owner ? owner->window() : nullptr);
  if (dialog.exec() != QDialog::Accepted) return false;
  *choice = dialog.Choice();
  return true;
}

}  // namespace pqv
