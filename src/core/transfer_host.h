// What a transfer thread sees of the program: the text window, the message box
// and the communication settings as they stand at the moment of asking. The
// desktop view, the command-line tool and the tests each provide one.
#pragma once

#include <string>

#include "core/comm_settings.h"
#include "core/text_window.h"

namespace pqv {

class TransferHost {
 public:
  virtual ~TransferHost() = default;

  virtual TextWindow& Window() = 0;
  // Shows a message (UTF-8) and returns when the user has acknowledged it.
  virtual void ShowNotice(const std::string& text) = 0;
  // The same message with the operating system's reason for a failure beside
  // it (UTF-8, for instance "/dev/ttyS2: No such file or directory"). The text
  // stays exactly as given; a host without room for a detail shows text alone.
  virtual void ShowNoticeWithDetail(const std::string& text, const std::string& detail) {
    (void)detail;
    ShowNotice(text);
  }
  // The current settings; read again at every use, never cached by the caller.
  virtual CommSettings Settings() const = 0;
  // After the message that com_name's device is missing, when one USB
  // adapter is present: asks the user whether com_name is to open that
  // adapter (device: the name to map, shown_as: how the user knows it) from
  // now on, and maps it on yes. Nothing more: no transfer starts on it. A
  // host that cannot ask (the command line, whose message names the command)
  // does nothing.
  virtual void OfferPortMapping(const std::string& com_name, const std::string& device,
                                const std::string& shown_as) {
    (void)com_name, (void)device, (void)shown_as;
  }
};

}  // namespace pqv
