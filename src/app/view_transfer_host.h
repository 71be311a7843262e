// What a transfer thread sees of the view: every text operation and message
// box is carried out on the user-interface thread while the thread waits.
// Once the dispatcher is closed they return at once without effect (Text()
// gives an empty text), so a thread that is being stopped runs to its end
// without touching the window.
#pragma once

#include <functional>
#include <string>

#include "app/ui_dispatcher.h"
#include "core/transfer_host.h"

namespace pqv {

class ViewTransferHost final : public TransferHost {
 public:
  struct Parts {
    UiDispatcher* dispatcher;
    TextWindow* window;  // the user-interface thread's text operations
    // Shows a notice with an optional detail; runs on the user-interface thread.
    std::function<void(const std::string& text, const std::string& detail)> notice;
    std::function<CommSettings()> settings;  // callable from any thread
  };

  explicit ViewTransferHost(Parts parts) : parts_(std::move(parts)), window_(parts_) {}

  TextWindow& Window() override { return window_; }
  void ShowNotice(const std::string& text) override { ShowNoticeWithDetail(text, {}); }
  void ShowNoticeWithDetail(const std::string& text, const std::string& detail) override;
  CommSettings Settings() const override { return parts_.settings(); }

 private:
  class MarshalledWindow final : public TextWindow {
   public:
    explicit MarshalledWindow(const Parts& parts) : parts_(parts) {}
    void Select(std::ptrdiff_t start, std::ptrdiff_t end) override;
    void ShowCaret() override;
    void Clear() override;
    void ReplaceSelection(const std::string& text) override;
    void SetReadOnly(bool on) override;
    void SetText(const std::string& text) override;
    std::string Text() const override;

   private:
    const Parts& parts_;
  };

  Parts parts_;
  MarshalledWindow window_;
};

}  // namespace pqv
