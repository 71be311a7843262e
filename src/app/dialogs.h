// Every box and dialog the shell shows goes through Dialogs, so that the
// tests can answer them; QtDialogs is what the program shows the user.
#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace pqv {

struct CommSettings;

// kYesNo has Yes as its default button; kYesNoDefaultNo, for a question
// whose Yes cannot be undone, No.
enum class MessageButtons { kOk, kYesNo, kYesNoDefaultNo, kYesNoCancel };
enum class MessageIcon { kNone, kExclamation };
enum class MessageAnswer { kOk, kYes, kNo, kCancel };

struct MessageBoxRequest {
  QString caption;
  QString text;
  MessageButtons buttons = MessageButtons::kOk;
  MessageIcon icon = MessageIcon::kNone;
  QString detail;  // shown below the text when not empty
};

// The least width of a box whose title bar shows caption whole.
int CaptionFitWidth(const QString& caption);

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Modal message box owned by owner's window; returns the button chosen.
  // Closing the box without a choice answers No, or Cancel where offered.
  virtual MessageAnswer ShowMessage(QWidget* owner, const MessageBoxRequest& request) = 0;
  // The file chosen, or an empty string when the user cancels. The dialog
  // starts in folder (the working folder when it is empty).
  virtual QString ChooseFileToOpen(QWidget* owner, const QString& folder, const QString& filter) = 0;
  // The save dialog: suggested is a name, or a path whose folder it starts
  // in; *chosen_filter, where asked for, receives the filter the user chose.
  virtual QString ChooseFileToSave(QWidget* owner, const QString& suggested, const QString& filter,
                                   QString* chosen_filter = nullptr) = 0;
  // The print dialog and the printer set-up; false when the user cancels.
  virtual bool ChoosePrinter(QWidget* owner, QPrinter& printer) = 0;
  virtual bool SetUpPrinter(QWidget* owner, QPrinter& printer) = 0;
  // Shows the pages that paint draws until the user closes the preview.
  virtual void PreviewPrint(QWidget* owner, QPrinter& printer,
                            const std::function<void(QPrinter*)>& paint) = 0;
  // The communication-parameters dialog on a copy of the settings; true and
  // the new values in *settings after OK.
  virtual bool RunCommSettings(QWidget* owner, CommSettings* settings) = 0;
  // The mapping of COM1 to COM6 to devices; true when OK saved it.
  virtual bool RunPortMapping(QWidget* owner) = 0;
  // The line check with settings; true with the settings it suggests in
  // *suggested when the user took them with 应用.
  virtual bool RunLineCheck(QWidget* owner, const CommSettings& settings, CommSettings* suggested) = 0;
};

class QtDialogs : public Dialogs {
 public:
  MessageAnswer ShowMessage(QWidget* owner, const MessageBoxRequest& request) override;
  QString ChooseFileToOpen(QWidget* owner, const QString& folder, const QString& filter) override;
  QString ChooseFileToSave(QWidget* owner, const QString& suggested, const QString& filter,
                           QString* chosen_filter = nullptr) override;
  bool ChoosePrinter(QWidget* owner, QPrinter& printer) override;
  bool SetUpPrinter(QWidget* owner, QPrinter& printer) override;
  void PreviewPrint(QWidget* owner, QPrinter& printer,
                    const std::function<void(QPrinter*)>& paint) override;
  bool RunCommSettings(QWidget* owner, CommSettings* settings) override;
  bool RunPortMapping(QWidget* owner) override;
  bool RunLineCheck(QWidget* owner, const CommSettings& settings, CommSettings* suggested) override;
};

}  // namespace pqv
