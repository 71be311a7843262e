// Where a download's bytes go as they come off the line, before the window
// shows them: the archive of transfers keeps them there.
#pragma once

namespace pqv {

class DownloadTap {
 public:
  virtual ~DownloadTap() = default;
  // The port is open: the download begins.
  virtual void Began() = 0;
  // One byte as received; the end byte is not handed on. Must return quickly.
  virtual void Received(char byte) = 0;
};

}  // namespace pqv
