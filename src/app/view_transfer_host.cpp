#include "app/view_transfer_host.h"

#include <memory>

namespace pqv {

void ViewTransferHost::ShowNoticeWithDetail(const std::string& text, const std::string& detail) {
  parts_.dispatcher->Run([notice = parts_.notice, text, detail] { notice(text, detail); });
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

std::string ViewTransferHost::MarshalledWindow::Text() const {
  auto text = std::make_shared<std::string>();
  parts_.dispatcher->Run([window = parts_.window, text] { *text = window->Text(); });
  return *text;
}

}  // namespace pqv
