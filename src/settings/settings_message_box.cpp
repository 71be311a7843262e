/*
 * Tests one process-wide hook, empty at first, for each message: a set hook takes the message and
 * ends the call, otherwise Qt's box appears.
 */
#include "settings/settings_message_box.h"

#include <QMessageBox>

#include <utility>

namespace pqv {
namespace {

SettingsMessageHook& Hook() {
  static SettingsMessageHook hook;
  return hook;
}

}  // namespace

void ShowSettingsMessage(QWidget* owner, const QString& text) {
  if (Hook()) {
    Hook()(owner, text);
    return;
  }
  QMessageBox::warning(owner, QStringLiteral("PQV120"), text, QMessageBox::Ok);
}

void SetSettingsMessageHook(SettingsMessageHook hook) { Hook() = std::move(hook); }

}  // namespace pqv
