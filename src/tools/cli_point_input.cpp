#include "tools/cli_point_input.h"

#include <cstdio>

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

std::string Describe(const KindVerdict& verdict) {
  return std::string(PointKindName(verdict.kind)) + " (" +
         std::string(PointKindTitle(verdict.kind)) + "): " + verdict.why;
}

}  // namespace

const char kFromOptionUsage[] =
    "  --from KIND   read FILE as KIND instead of the kind it looks like: ortiq\n"
    "                (ORTIQ coordinate lines), tqx100, tqx250, angles or pqv900\n"
    "                (the downloads that 'pqv120-cli convert' reads)\n";

bool TakeFromOption(const std::string& value, std::optional<PointKind>* from, std::string* error) {
  *from = PointKindNamed(value);
  if (!*from) *error = "unknown KIND '" + value + "' after --from; one of " + KindNames();
  return from->has_value();
}

bool ReadPointInput(const char* command, const std::string& path,
                    const std::optional<PointKind>& from, PointInput* input) {
  std::string text, error;
  if (!ReadAllBytes(path, &text, &error)) {
    std::fprintf(stderr, "pqv120-cli %s: cannot read %s\n", command, error.c_str());
    return false;
  }
  if (from) {
    input->set = ReadPoints(text, *from);
    KindVerdict verdict = JudgePointKind(input->set);
    if (input->set.points.empty()) {
      std::fprintf(stderr, "pqv120-cli %s: the text gives no point as %s: %s\n", command,
                   std::string(PointKindName(*from)).c_str(), input->set.no_points.c_str());
      return false;
    }
    input->kind_line = "kind: " + Describe(verdict) + " (--from)\n";
    return true;
  }

  KindDetection detection = DetectPointKind(text);
  if (detection.fits.empty()) {
    std::string why;
    for (const KindVerdict& misfit : detection.misfits) why += "  " + Describe(misfit) + "\n";
    std::fprintf(stderr,
                 "pqv120-cli %s: the text is none of the kinds that hold points:\n%s"
                 "Name the kind with --from KIND if it is one of them.\n",
                 command, why.c_str());
    return false;
  }
  const KindVerdict& chosen = detection.fits.front();
  input->set = ReadPoints(text, chosen.kind);
  input->kind_line = "kind: " + Describe(chosen) + "\n";
  for (size_t i = 1; i < detection.fits.size(); ++i) {
    input->kind_line += "also fits: " + Describe(detection.fits[i]) + " (--from " +
                        std::string(PointKindName(detection.fits[i].kind)) + ")\n";
  }
  return true;
}

}  // namespace pqv::cli
