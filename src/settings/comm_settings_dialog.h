// Dialog 130 "通讯参数设置": the eight communication settings, shown as radio
// groups and two edit boxes, checked when OK is pressed.
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

#include "core/comm_settings.h"

class QButtonGroup;
class QLineEdit;

namespace pqv {

class CCommSettingsDlg : public QDialog {
  Q_OBJECT

 public:
  // Shows settings in the controls; owner is the window the dialog runs over.
  explicit CCommSettingsDlg(const CommSettings& settings, QWidget* owner = nullptr);

  // The dialog's fields: what it was given, and after OK what the controls hold.
  const CommSettings& Settings() const { return settings_; }

  // Reads the controls into the fields and closes the dialog, unless a check
  // fails: then its message is shown and the dialog stays open.
  void accept() override;

  // What each of COM1 to COM6 opens now, shown beside its button (as its
  // tooltip); the shell gives them, again whenever a port comes or goes.
  void SetPortNotes(const std::array<QString, 6>& notes);
  QString PortNote(int index) const;

 private:
  // One radio group per index setting; their order in the template.
  enum Group { kProtocol, kPort, kBaudrate, kBytesize, kStopbits, kParity, kGroupCount };

  void BuildControls();
  // Fields to controls (save false) or controls to fields with the checks (save
  // true); false when a check failed.
  bool DoDataExchange(bool save);
  void ExchangeRadio(bool save, Group group, std::int32_t* field);
  bool ReadTimeout();
  bool ReadDelay();
  void Refuse(QLineEdit* edit, const QString& message);

  CommSettings settings_;
  std::array<QButtonGroup*, kGroupCount> groups_{};
  QLineEdit* timeout_edit_ = nullptr;
  QLineEdit* delay_edit_ = nullptr;
};

// The communication-parameters command: runs the dialog over owner with a copy
// of *settings and copies the dialog's fields back only when it ends with OK.
// True when it did.
// prepare, when given, runs on the dialog before it shows.
bool RunCommSettingsDialog(QWidget* owner, CommSettings* settings,
                           const std::function<void(CCommSettingsDlg&)>& prepare = {});

}  // namespace pqv
