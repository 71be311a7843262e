#include "app/lock_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>

#if QT_CONFIG(xcb)
// After Qt's headers: Xlib's macros (Bool, None, Status ...) would clash with them.
#include <X11/XKBlib.h>
#undef KeyPress
#undef KeyRelease
#endif

namespace pqv {
namespace {

#if QT_CONFIG(xcb)
// X11: the keyboard's named indicators, asked of the server each time.
std::optional<bool> X11Indicator(Display* display, const char* name) {
  const Atom atom = XInternAtom(display, name, True);
  if (atom == 0) return std::nullopt;
  Bool on = False;
  if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return std::nullopt;
  return on != False;
}

LockKeys X11LockKeys(Display* display) {
  return {X11Indicator(display, "Caps Lock"), X11Indicator(display, "Num Lock"),
          X11Indicator(display, "Scroll Lock")};
}
#endif

// Wayland: a client learns the locked modifiers only with the keys it is
// sent; Qt hands them on as each key event's native modifiers, an XKB mask in
// which Lock is Caps Lock and Mod2 Num Lock. Scroll Lock is no modifier.
class KeyEventLockWatcher : public QObject {
 public:
  KeyEventLockWatcher() : QObject(QGuiApplication::instance()) {
    QGuiApplication::instance()->installEventFilter(this);
  }
  const LockKeys& Keys() const { return keys_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
      constexpr quint32 kLockMask = 1u << 1;
      constexpr quint32 kMod2Mask = 1u << 4;
      const quint32 mask = static_cast<QKeyEvent*>(event)->nativeModifiers();
      keys_.caps = (mask & kLockMask) != 0;
      keys_.num = (mask & kMod2Mask) != 0;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  LockKeys keys_;
};

}  // namespace

LockKeys QueryLockKeys() {
  auto* application = qobject_cast<QGuiApplication*>(QGuiApplication::instance());
  if (application == nullptr) return {};
#if QT_CONFIG(xcb)
  if (auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>()) {
    if (Display* display = x11->display()) return X11LockKeys(display);
  }
#endif
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    static KeyEventLockWatcher* watcher = new KeyEventLockWatcher;  // owned by the application
    return watcher->Keys();
  }
  return {};  // offscreen, and any other platform: it does not tell
}

}  // namespace pqv
