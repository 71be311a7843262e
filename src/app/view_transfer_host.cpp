#include "app/view_transfer_host.h"

#include <memory>

namespace pqv {

void ViewTransferHost::ShowNoticeWithDetail(const std::string& text, const std::string& detail) {
  parts_.dispatcher->Run([notice = parts_.notice, text, detail] { notice(text, detail); });
}

void ViewTransferHost::OfferPortMapping(const std::string& com_name, const std::string& device,
                                        const std::string& shown_as) {
  if (!parts_.offer_mapping) return;
  parts_.dispatcher->Run([offer = parts_.offer_mapping, com_name, device, shown_as] {
    offer(com_name, device, shown_as);
  });
}

void ViewTransferHost::MarshalledWindow::Select(std::ptrdiff_t start, std::ptrdiff_t end) {
  parts_.dispatcher->Run([window = parts_.window, start, end] { window->Select(start, end); });
}

void ViewTransferHost::MarshalledWindow::ShowCaret() {
  parts_.dispatcher->Run([window = parts_.window] { window->ShowCaret(); });
}

void ViewTransferHost::MarshalledWindow::Clear() {
  parts_.dispatcher->Run([window = parts_.window] { window->Clear(); });
}

void ViewTransferHost::MarshalledWindow::ReplaceSelection(const std::string& text) {
  parts_.dispatcher->Run([window = parts_.window, text] { window->ReplaceSelection(text); });
}

void ViewTransferHost::MarshalledWindow::SetReadOnly(bool on) {
  parts_.dispatcher->Run([window = parts_.window, on] { window->SetReadOnly(on); });
}

void ViewTransferHost::MarshalledWindow::SetText(const std::string& text) {
  parts_.dispatcher->Run([window = parts_.window, text] { window->SetText(text); });
}

void ViewTransferHost::MarshalledWindow::AppendAtEnd(const std::string& text) {
  // Beyond this the thread waits for the window, so that a window that is
  // kept busy does not make the bytes waiting for it grow without end.
  constexpr std::size_t kMostGathered = 8 << 20;
  if (parts_.dispatcher->Closed()) return;
  bool full = false;
  {
    std::lock_guard lock(gathered_mutex_);
    gathered_ += text;
    // Queued while the lock is held, so that no operation another thread asks
    // for afterwards can be queued before it.
    if (!adding_queued_) parts_.dispatcher->Post([this] { AddGathered(); });
    adding_queued_ = true;
    full = gathered_.size() >= kMostGathered;
  }
  if (full) parts_.dispatcher->Run([] {});  // runs after AddGathered
}

void ViewTransferHost::MarshalledWindow::AddGathered() {
  std::string text;
  {
    std::lock_guard lock(gathered_mutex_);
    text.swap(gathered_);
    adding_queued_ = false;
  }
  parts_.window->AppendAtEnd(text);
}

std::string ViewTransferHost::MarshalledWindow::Text() const {
  auto text = std::make_shared<std::string>();
  parts_.dispatcher->Run([window = parts_.window, text] { *text = window->Text(); });
  return *text;
}

}  // namespace pqv
