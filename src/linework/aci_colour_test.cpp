#include "linework/aci_colour.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace pqv {
namespace {

std::string Hex(Rgb rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return text;
}

// The colours CAD programs show for these indexes: the seven named, the
// first of each hue family, a paler and a darker shade, the greys.
TEST(AciColour, GivesTheColoursCadProgramsShow) {
  struct Case {
    int index;
    const char* rgb;
  } cases[] = {{1, "ff0000"},  {2, "ffff00"},   {3, "00ff00"},  {4, "00ffff"},  {5, "0000ff"},
               {6, "ff00ff"},  {7, "ffffff"},   {8, "808080"},  {10, "ff0000"}, {50, "ffff00"},
               {90, "00ff00"}, {130, "00ffff"}, {170, "0000ff"}, {210, "ff00ff"}, {11, "ff8080"},
               {30, "ff8000"}, {34, "994d00"},  {250, "333333"}, {255, "ffffff"}};
  for (const Case& c : cases) EXPECT_EQ(Hex(AciColour(c.index)), c.rgb) << c.index;
}

}  // namespace
}  // namespace pqv
