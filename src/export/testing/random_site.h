// Random sites for the round trips of the exports and imports.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "points/point_set.h"

namespace pqv::test {

// Characters a name or code is made of: ASCII, Chinese in code page 936, the
// marks XML and CSV quote, and a byte that starts no pair of code page 936.
inline const std::vector<std::string> kPieces = {
    "A",  "K",  "7",  "0",  "-",  "_",  "#",  "&",  "<",  ">",  "\"", "'",  ";",
    "\xb5\xe3",   // 点
    "\xb5\xbc",   // 导
    "\xcf\xdf",   // 线
    "\xb5\xe7",   // 电
    "\xb8\xcb",   // 杆
    "\xbc\xec",   // 检
    "\xd0\xde",   // 修
    "\xbe\xae",   // 井
    "\xa1\xa3",   // 。
    "\x80",       // the euro sign
};

// The code table's control words as a survey may write them after a code:
// each word, together, in small letters, more than one space between.
inline const std::vector<std::string> kControlWords = {"B", "E", "C", "E C", "b", "c  e"};

inline std::string RandomWord(std::mt19937& random, size_t min_pieces) {
  std::uniform_int_distribution<size_t> length(min_pieces, 6), piece(0, kPieces.size() - 1);
  std::string word;
  for (size_t i = length(random); i > 0; --i) word += kPieces[piece(random)];
  return word;
}

// A site of points on a millimetre grid: clusters a centimetre apart, points
// that coincide, some without height, some without code, some codes with
// control words after them.
inline std::vector<Point> RandomSite(unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> metres(0, 2000), millimetres(0, 999), coin(0, 9);
  std::vector<Point> points;
  for (size_t i = 0; i < 60; ++i) {
    Point p;
    p.name = RandomWord(random, 1) + std::to_string(i);
    if (coin(random) > 2) {
      p.code = RandomWord(random, 1);
      if (coin(random) < 3) p.code_words = kControlWords[random() % kControlWords.size()];
    }
    if (i > 0 && coin(random) < 3) {
      // A centimetre from the one before, or on it.
      const Point& before = points.back();
      p.east = before.east + (coin(random) < 5 ? 0.01 : 0.0);
      p.north = before.north;
    } else {
      p.east = 500000 + metres(random) - 1000 + millimetres(random) / 1000.0;
      p.north = 3500000 + metres(random) + millimetres(random) / 1000.0;
    }
    if (coin(random) > 1) p.height = metres(random) / 10.0 - 50 + millimetres(random) / 1000.0;
    p.line = static_cast<uint32_t>(i + 1);
    points.push_back(std::move(p));
  }
  return points;
}

// The points as the imports write them: ORTIQ coordinate lines, a code's
// words after it and a space.
inline std::string CoordinateLines(const std::vector<Point>& points) {
  std::string text;
  for (const Point& p : points) {
    const std::string words = p.code_words.empty() ? "" : " " + p.code_words.str();
    text += p.name + "," + p.code.str() + words + "," + FormatFixed(p.east, 3) + "," + FormatFixed(p.north, 3) +
            "," + (p.height ? FormatFixed(*p.height, 3) : "") + "\r\n";
  }
  return text;
}

}  // namespace pqv::test
