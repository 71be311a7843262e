// The colours of AutoCAD's colour index, as the plan and KML show a code's
// colour: the seven named exactly, the others near enough to tell them apart.
#pragma once

#include <cstdint>

namespace pqv {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
};

// index 1..255; 7 is white (black on a light background: see the caller).
Rgb AciColour(int index);

}  // namespace pqv
