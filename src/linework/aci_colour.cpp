/*
 * Maps a colour index to RGB: 1 to 9 and the greys from 250 to 255 are set directly, 10 to 249 are
 * worked out from hue, saturation and brightness, and any other index comes out white.
 */
#include "linework/aci_colour.h"

#include <cmath>

namespace pqv {
namespace {

// Expects 0 to 1 and rounds: 0.5 gives 127.5 and so 128.
std::uint8_t Byte(double value) { return static_cast<std::uint8_t>(std::lround(value * 255)); }

// A hue (degrees) at full saturation, or half, and a brightness.
Rgb FromHue(double hue, bool half, double value) {
  // h counts sixths of the colour circle, and x is the channel that rises or falls within one.
  // Index 30 has hue 30, so h and x are both 0.5 and the result is {255, 128, 0}.
  const double h = hue / 60;
  const double x = 1 - std::fabs(std::fmod(h, 2) - 1);
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = 1; g = x; break;
    case 1: r = x; g = 1; break;
    case 2: g = 1; b = x; break;
    case 3: g = x; b = 1; break;
    case 4: r = x; b = 1; break;
    default: r = 1; b = x; break;
  }
  // Half saturation lifts 0 to 0.5 and leaves 1 as it is, before the brightness scales both.
  auto part = [&](double c) { return (half ? 0.5 + c / 2 : c) * value; };
  return {Byte(part(r)), Byte(part(g)), Byte(part(b))};
}

}  // namespace

Rgb AciColour(int index) {
  switch (index) {
    case 1: return {255, 0, 0};
    case 2: return {255, 255, 0};
    case 3: return {0, 255, 0};
    case 4: return {0, 255, 255};
    case 5: return {0, 0, 255};
    case 6: return {255, 0, 255};
    case 7: return {255, 255, 255};
    case 8: return {128, 128, 128};
    case 9: return {192, 192, 192};
    default: break;
  }
  if (index >= 250 && index <= 255) {
    // Runs from 51 at index 250 to 255 at index 255.
    const std::uint8_t grey = Byte(0.2 + 0.16 * (index - 250));
    return {grey, grey, grey};
  }
  if (index < 10 || index > 249) return {255, 255, 255};
  // 10..249: 24 hues 15 degrees apart, each in five brightnesses, full and
  // half saturated in turn.
  constexpr double kValues[] = {1.0, 0.8, 0.6, 0.5, 0.3};
  // Index 249 gives hue 23, which is 345 degrees, and shade 9, which is half saturated at
  // brightness 0.3.
  const int hue = (index - 10) / 10, shade = (index - 10) % 10;
  return FromHue(15.0 * hue, shade % 2 == 1, kValues[shade / 2]);
}

}  // namespace pqv
