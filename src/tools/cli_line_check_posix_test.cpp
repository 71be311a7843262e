// pqv120-cli line-check on a pseudo-terminal: what arrives is shown in hex
// and as text, and the verdict names the setting to try. A pseudo-terminal
// keeps no error counts; the rule's cases with counted errors are tested
// through the UART model (serial/line_check_test.cpp).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "serial/pseudo_terminal.h"
#include "core/testing/child_process.h"

namespace pqv {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;

// Seven data bits with even parity as an 8N1 receiver reads them.
std::string SevenBitsEvenParity(const std::string& text) {
  std::string bytes;
  for (char c : text) {
    const int ones = __builtin_popcount(static_cast<unsigned char>(c));
    bytes += static_cast<char>(ones % 2 ? c | 0x80 : c);
  }
  return bytes;
}

struct Checked {
  int status;
  std::string out;
};

Checked LineCheck(const std::string& sent) {
  std::string reason;
  auto instrument = PseudoTerminal::Create(&reason);
  EXPECT_TRUE(instrument) << reason;
  ChildProcess cli(PQV120_CLI, {"line-check", "--seconds", "1", "--baud", "9600", "--parity", "none", "--databits", "8"},
                   {"PQV120_COM1=" + instrument->SlavePath()});
  EXPECT_EQ(cli.ReadLine(10s).rfind("Line check on COM1 (" + instrument->SlavePath() + "): 9600 baud", 0), 0u);
  if (!sent.empty()) {
    EXPECT_TRUE(instrument->Write(sent));
  }
  const int status = cli.Finish(15s);
  EXPECT_EQ(cli.Err(), "");
  return {status, cli.Out()};
}

TEST(CliLineCheck, ShowsWhatArrivesAndTheSettingToTry) {
  const std::string text = "+P1  x+003568512 y+004921337\r\n+P2  x+003571094 y+004918822\r\n";
  const Checked seven = LineCheck(SevenBitsEvenParity(text));
  EXPECT_EQ(seven.status, 3) << seven.out;
  EXPECT_NE(seven.out.find("00000000  2B 50 B1 A0 A0 78 2B 30  30 33 35 36 B8 35 B1 B2"), std::string::npos)
      << seven.out;
  EXPECT_NE(seven.out.find("\nReceived 60 bytes. The driver keeps no error counts on this port.\n"
                           "Likely wrong: the data bits; try --databits 7 --parity even\n"),
            std::string::npos)
      << seven.out;

  const Checked right = LineCheck(text);
  EXPECT_EQ(right.status, 0) << right.out;
  EXPECT_NE(right.out.find("00000000  2B 50 31 20 20 78 2B 30  30 33 35 36 38 35 31 32  +P1  x+003568512\n"),
            std::string::npos)
      << right.out;
  EXPECT_NE(right.out.find("The settings fit what arrived.\n"), std::string::npos) << right.out;

  const Checked nothing = LineCheck("");
  EXPECT_EQ(nothing.status, 3);
  EXPECT_NE(nothing.out.find("\nReceived 0 bytes. "), std::string::npos) << nothing.out;
  EXPECT_NE(nothing.out.find("Nothing arrived: check the cable"), std::string::npos) << nothing.out;
}

}  // namespace
}  // namespace pqv
