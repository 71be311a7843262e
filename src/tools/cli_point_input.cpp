/*
 * Turns a text into points read as one kind and builds the line that tells which kind was used and
 * why. A kind named by the caller is read first and judged afterwards, so a poor fit is reported
 * but only an empty point set is refused. Without a named kind, detection judges the text and its
 * first fit is read. A refusal is printed to standard error and returned as false.
 */
#include "tools/cli_point_input.h"

#include <algorithm>
#include <cstdio>

#include "tools/tool_io.h"

namespace pqv::cli {
namespace {

std::string KindNames() {
  std::string names;
  for (PointKind kind : PointKinds()) {
    if (!names.empty()) names += ", ";
    names += kind->name;
  }
  return names;
}

std::string Describe(const KindVerdict& verdict) {
  return std::string(verdict.kind->name) + " (" + std::string(verdict.kind->title) +
         "): " + verdict.why;
}

const std::string& FromOptionUsage() {
  // Built once, on the first call, and kept until the program ends; kFromOptionUsage holds a
  // pointer into it.
  static const std::string usage = [] {
    std::string text = "  --from KIND   read FILE as KIND instead of the kind it looks like:\n";
    for (PointKind kind : PointKinds()) {
      std::string name(kind->name);
      // Short names are padded to 8 columns; the max keeps resize from cutting a longer one.
      name.resize(std::max<size_t>(name.size(), 8), ' ');
      text += "                  " + name + std::string(kind->title) + "\n";
    }
    return text;
  }();
  return usage;
}

}  // namespace

const char* const kFromOptionUsage = FromOptionUsage().c_str();

// The reset drops a kind taken earlier, so the last of several --from options decides and an
// unknown KIND leaves none behind.
bool TakeFromOption(const std::string& value, std::optional<PointKind>* from, std::string* error) {
  from->reset();
  if (PointKind kind = FindPointKind(value)) *from = kind;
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
    KindVerdict verdict = JudgePointKind(*from, input->set);
    if (input->set.points.empty()) {
      std::fprintf(stderr, "pqv120-cli %s: the text gives no point as %s: %s\n", command,
                   std::string((*from)->name).c_str(), input->set.no_points.c_str());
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
  // The order of fits decides: the first is read, the rest are only listed, each with the --from
  // that would select it.
  const KindVerdict& chosen = detection.fits.front();
  input->set = ReadPoints(text, chosen.kind);
  input->kind_line = "kind: " + Describe(chosen) + "\n";
  for (size_t i = 1; i < detection.fits.size(); ++i) {
    input->kind_line += "also fits: " + Describe(detection.fits[i]) + " (--from " +
                        std::string(detection.fits[i].kind->name) + ")\n";
  }
  return true;
}

}  // namespace pqv::cli
