// One transfer of the soak: pqv120-cli downloads from or uploads to an
// instrument that the soak plays on a pseudo-terminal, with one fault on the
// line, and the verdict on how the program came out of it.
#pragma once

#include <cstdint>
#include <string>

namespace pqv::soak {

enum class Fault {
  kNone,
  kLineDropped,  // the line hangs up after `at` lines
  kStalled,      // the instrument stops reading and answering after `at` lines
  kGarbage,      // `size` random bytes to the program after `at` lines
  kNakBurst,     // the first `size` lines refused (Ack/Nak uploads)
  kShortAnswer,  // the answer to line `at` cut short (Ack/Nak uploads)
  kStaleBytes,   // `size` bytes wait in the line before the program opens it
};

enum class Verdict { kOk, kHang, kFalseSuccess, kBytesLost, kWrongRecords, kWrongMessage };
inline constexpr int kVerdictCount = 6;
const char* VerdictName(Verdict verdict);

struct Plan {
  bool upload = false;
  std::string kind;    // an upload kind, or the kind of data downloaded (kinds/data_kinds.h)
  int mode = 1;        // 1 TQX100, 2 TQX200/250, 3 PQV900
  bool ack_nak = false;
  Fault fault = Fault::kNone;
  int at = 0;
  int size = 0;
  bool big = false;    // an upload larger than the line holds unread
  std::uint64_t seed = 0;

  std::string Describe() const;
};

// The transfer number `index` of the soak started with seed.
Plan PlanTransfer(std::uint64_t seed, std::uint64_t index);

struct Outcome {
  Verdict verdict = Verdict::kOk;
  std::string detail;  // why, when not OK
};

struct Tools {
  std::string cli;       // pqv120-cli
  std::string examples;  // examples/
  std::string scratch;   // a folder for the transfers' files
};

Outcome RunTransfer(const Plan& plan, const Tools& tools);

}  // namespace pqv::soak
