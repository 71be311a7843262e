// A port that hands on what it reads: the instrument's answers to an upload,
// for the archive of transfers. Everything else passes through unchanged.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "serial/serial_port.h"

namespace pqv::archive {

using UploadAnswers = std::function<void(std::string_view bytes)>;

class AnswerTapPort : public CommPort {
 public:
  AnswerTapPort(std::unique_ptr<CommPort> port, UploadAnswers answered)
      : port_(std::move(port)), answered_(std::move(answered)) {}

  bool Read(char* buffer, std::size_t n, std::size_t* got) override {
    const bool read = port_->Read(buffer, n, got);
    if (read && *got > 0) answered_(std::string_view(buffer, *got));
    return read;
  }
  bool Write(const char* data, std::size_t n) override { return port_->Write(data, n); }
  bool Drain() override { return port_->Drain(); }
  void DiscardInput() override { port_->DiscardInput(); }
  std::size_t DiscardOutput() override { return port_->DiscardOutput(); }
  std::string FailureText() const override { return port_->FailureText(); }
  // The driver's counts, for the note below a failed upload.
  bool LineErrors(LineErrorCounts* counts) override { return port_->LineErrors(counts); }

 private:
  std::unique_ptr<CommPort> port_;
  UploadAnswers answered_;
};

}  // namespace pqv::archive
