// What a transfer thread sees of the view: every text operation and message
// box is carried out on the user-interface thread while the thread waits,
// except the text added at the end (AppendAtEnd): that gathers until the
// user-interface thread takes all of it at once, still before any later
// operation runs, so that a fast line never waits for the window line by line.
// Once the dispatcher is closed they return at once without effect (Text()
// gives an empty text), so a thread that is being stopped runs to its end
// without touching the window.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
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
    // Asks whether to map a COM name to the one adapter present; runs on the
    // user-interface thread.
    std::function<void(const std::string& com_name, const std::string& device, const std::string& shown_as)>
        offer_mapping;
  };

  explicit ViewTransferHost(Parts parts) : parts_(std::move(parts)), window_(parts_) {}

  TextWindow& Window() override { return window_; }
  void ShowNotice(const std::string& text) override { ShowNoticeWithDetail(text, {}); }
  void ShowNoticeWithDetail(const std::string& text, const std::string& detail) override;
  CommSettings Settings() const override { return parts_.settings(); }
  void OfferPortMapping(const std::string& com_name, const std::string& device,
                        const std::string& shown_as) override;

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
    void AppendAtEnd(const std::string& text) override;

   private:
    // On the user-interface thread: adds what has gathered.
    void AddGathered();

    const Parts& parts_;
    std::mutex gathered_mutex_;
    std::string gathered_;         // added at the end, not yet in the window
    bool adding_queued_ = false;   // AddGathered waits to run on the window's thread
  };

  Parts parts_;
  MarshalledWindow window_;
};

}  // namespace pqv
