// Any bytes as a DXF drawing: read without a crash, an overrun or a hang; a
// drawing read as a whole or not at all (no points with a refusal), every
// point a coordinate line; and any text without a line break, escaped for a
// drawing, reads back as the same bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "export/dxf_import.h"
#include "export/dxf_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pqv;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ImportResult result = ImportDxfDrawing(bytes, "fuzz.dxf");
  FUZZ_CHECK(result.ok || (result.points == 0 && result.text.empty() && !result.message.empty()),
             bytes);
  size_t lines = 0, commas = 0;
  for (char c : result.text) {
    lines += c == '\n';
    commas += c == ',';
  }
  FUZZ_CHECK(lines == result.points && commas == 4 * result.points, bytes);

  std::string text(bytes.substr(0, bytes.find_first_of("\r\n")));
  std::string back, why;
  FUZZ_CHECK(DecodeDxfText(EscapeDxfText(text), DxfEncodingOf("AC1015", "ANSI_936"),
                           DxfTextKind::kPlain, &back, &why),
             bytes);
  FUZZ_CHECK(back == text, bytes);
  return 0;
}
