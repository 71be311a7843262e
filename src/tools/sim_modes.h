// The transfer modes as pqv120-sim names them, from the table of kinds: in
// its helps, its --mode option and its reports.
#pragma once

#include <string>

namespace pqv::sim {

// A help text of the simulator's (English, as all its words), %1 replaced by
// the modes as a usage line gives them ("1|2|3") and %2 by which instrument
// each is ("1 TQX100, 2 TQX200/250, 3 PQV900").
std::string WithModes(const char* help);

// For the overview: a line each mode, with its instrument and the upload
// kinds of pqv120-cli whose records go in it ("  1 TQX100          tqx100, pcode").
std::string ModesAndTheirUploads();

// The value of --mode into *mode; else what is wrong with it.
std::string TakeMode(const std::string& value, int* mode);

// The instrument of mode, as its reports name it: "TQX200/250".
std::string InstrumentOfMode(int mode);

}  // namespace pqv::sim
