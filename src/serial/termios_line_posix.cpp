/*
 * Converts between line settings and termios attributes, both ways through one table of baud
 * rates. Encoding looks the rate up before its first write, so a refusal leaves tio as it was;
 * after that it edits the caller's attributes in place, clearing the frame bits before setting
 * them. Decoding reads the same fields back.
 */
#include "serial/termios_line_posix.h"

namespace pqv {
namespace {

struct BaudSpeed {
  std::uint32_t baud;
  speed_t speed;
};

constexpr BaudSpeed kSpeeds[] = {
    {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400},
};

}  // namespace

bool EncodeLineSettings(const LineSettings& settings, termios* tio) {
  const BaudSpeed* found = nullptr;
  for (const BaudSpeed& entry : kSpeeds) {
    if (entry.baud == settings.baud) found = &entry;
  }
  if (!found) return false;

  // Raw bytes in both directions; the flow-control and parity-check switches
  // are the port's own and stay untouched.
  tio->c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL);
  tio->c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tio->c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // With ICANON off, a blocking read returns once one byte is there, with no timer.
  tio->c_cc[VMIN] = 1;
  tio->c_cc[VTIME] = 0;

  // CSIZE is a field of several bits: on Linux, CS7 or-ed onto a leftover CS8 would still read as
  // CS8.
  tio->c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
#ifdef CMSPAR
  // Left set on Linux, it would turn odd or even parity into mark or space parity.
  tio->c_cflag &= ~static_cast<tcflag_t>(CMSPAR);
#endif
  tio->c_cflag |= CREAD | CLOCAL;
  tio->c_cflag |= settings.data_bits == 7 ? CS7 : CS8;
  if (settings.parity == 1) tio->c_cflag |= PARENB | PARODD;
  if (settings.parity == 2) tio->c_cflag |= PARENB;
  if (settings.stop_bits == 2) tio->c_cflag |= CSTOPB;
  cfsetispeed(tio, found->speed);
  cfsetospeed(tio, found->speed);
  return true;
}

LineSettings DecodeLineSettings(const termios& tio) {
  LineSettings settings;
  settings.baud = 0;
  speed_t speed = cfgetospeed(&tio);
  for (const BaudSpeed& entry : kSpeeds) {
    if (entry.speed == speed) settings.baud = entry.baud;
  }
  switch (tio.c_cflag & CSIZE) {
    case CS5: settings.data_bits = 5; break;
    case CS6: settings.data_bits = 6; break;
    case CS7: settings.data_bits = 7; break;
    default: settings.data_bits = 8; break;
  }
  if (tio.c_cflag & PARENB) settings.parity = (tio.c_cflag & PARODD) ? 1 : 2;
  else settings.parity = 0;
  // One stop bit is reported as 0, not 1.
  settings.stop_bits = (tio.c_cflag & CSTOPB) ? 2 : 0;
  return settings;
}

}  // namespace pqv
