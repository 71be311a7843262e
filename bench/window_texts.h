// Texts of every kind the window holds, filled to its limit of 1,048,575 bytes.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "convert/testing/tqx250_test_records.h"

namespace pqv::bench {

constexpr size_t kWindowLimit = 1048575;

// Repeats the piece while it fits, then fills up with spaces to the limit
// (bytes after the last line end, which no conversion reads).
inline std::string FillWindow(const std::string& head, const std::string& piece) {
  std::string text = head;
  while (text.size() + piece.size() <= kWindowLimit) text += piece;
  text.resize(kWindowLimit, ' ');
  return text;
}

// A TQX100 download: the stream of groups cut into lines of STX, 128 bytes, CR LF.
inline std::string Tqx100Download(const std::string& group) {
  std::string stream;
  while (stream.size() < kWindowLimit) stream += group;
  std::string text;
  for (size_t i = 0; i + 128 <= stream.size() && text.size() + 131 <= kWindowLimit; i += 128) {
    text += "\x02" + stream.substr(i, 128) + "\r\n";
  }
  text.resize(kWindowLimit, ' ');
  return text;
}

// A TQX200/250 record line ended by CR LF.
inline std::string Record(std::string kind, std::initializer_list<std::pair<size_t, std::string>> fields) {
  return pqv::testing_records::Record(std::move(kind), fields) + "\r\n";
}

// One window of each kind that holds points.
inline std::string Tqx100Window() {
  return Tqx100Download("_+P7        _ x+001034250_ y+000512300_ z+000012000");
}
inline std::string Tqx250Window() {
  return FillWindow("", Record("08TP", {{6, "P1001"}, {20, "3456789.123"}, {36, "512345.678"},
                                        {52, "123.456"}, {68, "TREE"}, {83, " "}}));
}
inline std::string Pqv900Window() {
  return FillWindow("", "P1001,512345.6789,3456789.1234,123.4567,TREE\r\n");
}
inline std::string OrtiqWindow() {
  return FillWindow("", "P1001,TREE,512345.678,3456789.123,123.456\r\n");
}
inline std::string AnglesWindow() {
  return FillWindow(Record("02TP", {{6, "ST1"}, {20, "100.000"}, {36, "200.000"}, {52, "10.000"},
                                    {68, "1.500"}, {84, "STN"}}) +
                        Record("03NM", {{5, "1.800"}}),
                    Record("09F1", {{6, "P1"}, {36, "123.456"}, {52, "85.3015"}, {68, "210.1545"},
                                    {84, "WALL"}}));
}

}  // namespace pqv::bench
