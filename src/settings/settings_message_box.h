// The message box of the settings dialog's checks, in the framework's style:
// caption "PQV120", exclamation icon, one OK button. Tests answer it through a hook.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace pqv {

// Shows the box modally over owner and returns when it is closed.
void ShowSettingsMessage(QWidget* owner, const QString& text);

// While a hook is set, it receives every message instead of a box being shown.
// An empty hook restores the box.
using SettingsMessageHook = std::function<void(QWidget* owner, const QString& text)>;
void SetSettingsMessageHook(SettingsMessageHook hook);

}  // namespace pqv
