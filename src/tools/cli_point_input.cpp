#include "tools/cli_point_input.h"

#include <cstdio>

#include "tools/cli_text_table.h"
#include "tools/tool_io.h"

namespace pqv::cli {
namespace {

std::string KindNames() {
  std::string names;
  for (PointKind kind : AllPointKinds()) {
    if (!names.empty()) names += ", ";
    names += PointKindName(kind);
  }
  return names;
}

std::string KindTitle(PointKind kind) {
  switch (kind) {
    case PointKind::kOrtiq: return tool::Say(text::kKindOrtiq);
    case PointKind::kTqx100: return tool::Say(text::kKindTqx100);
    case PointKind::kTqx250: return tool::Say(text::kKindTqx250);
    case PointKind::kAngles: return tool::Say(text::kKindAngles);
    case PointKind::kPqv900: return tool::Say(text::kKindPqv900);
  }
  return std::string(PointKindName(kind));
}

// "tqx250 (TQX200/250 coordinate download): why", the line as text says it.
std::string Describe(const KindVerdict& verdict, const tool::Text& line = text::kKindLine) {
  return tool::Say(line, {PointKindName(verdict.kind), KindTitle(verdict.kind), verdict.why});
}

}  // namespace

bool TakeFromOption(const std::string& value, std::optional<PointKind>* from, std::string* error) {
  *from = PointKindNamed(value);
  if (!*from) *error = tool::Say(text::kUnknownFromKind, {value, KindNames()});
  return from->has_value();
}

bool ReadPointInput(const char* command, const std::string& path,
                    const std::optional<PointKind>& from, PointInput* input) {
  std::string text, error;
  if (!ReadAllBytes(path, &text, &error)) {
    std::fprintf(stderr, "pqv120-cli %s: %s\n", command, tool::Say(text::kCannotRead, {error}).c_str());
    return false;
  }
  if (from) {
    input->set = ReadPoints(text, *from);
    KindVerdict verdict = JudgePointKind(input->set);
    if (input->set.points.empty()) {
      std::fprintf(stderr, "pqv120-cli %s: %s\n", command,
                   tool::Say(text::kNoPointAs, {PointKindName(*from), input->set.no_points}).c_str());
      return false;
    }
    input->kind_line = Describe(verdict) + " (--from)\n";
    return true;
  }

  KindDetection detection = DetectPointKind(text);
  if (detection.fits.empty()) {
    std::string why;
    for (const KindVerdict& misfit : detection.misfits) {
      why += "  " + std::string(PointKindName(misfit.kind)) + " (" + KindTitle(misfit.kind) +
             "): " + misfit.why + "\n";
    }
    std::fprintf(stderr, "pqv120-cli %s: %s", command, tool::Say(text::kNoKindFits, {why}).c_str());
    return false;
  }
  const KindVerdict& chosen = detection.fits.front();
  input->set = ReadPoints(text, chosen.kind);
  input->kind_line = Describe(chosen) + "\n";
  for (size_t i = 1; i < detection.fits.size(); ++i) {
    input->kind_line += Describe(detection.fits[i], text::kAlsoFits) + " (--from " +
                        std::string(PointKindName(detection.fits[i].kind)) + ")\n";
  }
  return true;
}

}  // namespace pqv::cli
