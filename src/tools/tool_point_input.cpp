/*
 * Reads a text into points and says which kind it was read as, and also parses --from and prints
 * its help. ReadPointInput has two paths: a kind the caller names is used without detection and
 * refused only when it yields no point; otherwise the first fit that DetectPointKind returns is
 * used, and the remaining fits are listed in kind_line.
 */
#include "tools/tool_point_input.h"

#include <algorithm>
#include <cstdio>

#include "tools/cli_text_table.h"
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

std::string_view KindTitle(PointKind kind) { return tool::InUserLanguage(kind->title, kind->chinese_title); }

// "tqx250 (TQX200/250 coordinate download): why"
std::string Describe(const KindVerdict& verdict) {
  return std::string(verdict.kind->name) + " (" + std::string(KindTitle(verdict.kind)) +
         "): " + verdict.why;
}

}  // namespace

std::string FromOptionUsage() {
  std::string usage = tool::Say(text::kFromOptionUsage);
  for (PointKind kind : PointKinds()) {
    std::string name(kind->name);
    // Pads short names to 8 columns so that the titles line up; the max is there because resize
    // alone would cut a longer name.
    name.resize(std::max<size_t>(name.size(), 8), ' ');
    usage += "                  " + name + std::string(KindTitle(kind)) + "\n";
  }
  return usage;
}

bool TakeFromOption(const std::string& value, std::optional<PointKind>* from, std::string* error) {
  // Cleared first, so an unknown kind leaves *from empty even if an earlier --from had set it.
  from->reset();
  if (PointKind kind = FindPointKind(value)) *from = kind;
  if (!*from) *error = tool::Say(text::kUnknownFromKind, {value, KindNames()});
  return from->has_value();
}

bool ReadPointInput(const char* command, const std::string& path,
                    const std::optional<PointKind>& from, PointInput* input) {
  std::string text, error;
  if (!ReadAllBytes(path, &text, &error)) {
    Print(stderr, "pqv120-cli %s: %s\n", command, tool::Say(text::kCannotRead, {error}).c_str());
    return false;
  }
  if (from) {
    input->set = ReadPoints(text, *from);
    // The verdict only supplies the reason shown in kind_line; it does not refuse the kind.
    KindVerdict verdict = JudgePointKind(*from, input->set);
    // input->set is already overwritten when this fails, but kind_line is not.
    if (input->set.points.empty()) {
      Print(stderr, "pqv120-cli %s: %s\n", command,
                   tool::Say(text::kNoPointAs, {(*from)->name, input->set.no_points}).c_str());
      return false;
    }
    input->kind_line = tool::Say(text::kKindLine, {Describe(verdict)}) + " (--from)\n";
    return true;
  }

  KindDetection detection = DetectPointKind(text);
  if (detection.fits.empty()) {
    std::string why;
    for (const KindVerdict& misfit : detection.misfits) why += "  " + Describe(misfit) + "\n";
    Print(stderr, "pqv120-cli %s: %s", command, tool::Say(text::kNoKindFits, {why}).c_str());
    return false;
  }
  // Refers into detection, which has to stay alive and unchanged until kind_line is built.
  const KindVerdict& chosen = detection.fits.front();
  input->set = ReadPoints(text, chosen.kind);
  input->kind_line = tool::Say(text::kKindLine, {Describe(chosen)}) + "\n";
  // Starts at 1 because fits[0] is the kind chosen above.
  for (size_t i = 1; i < detection.fits.size(); ++i) {
    input->kind_line += tool::Say(text::kAlsoFits, {Describe(detection.fits[i])}) + " (--from " +
                        std::string(detection.fits[i].kind->name) + ")\n";
  }
  return true;
}

}  // namespace pqv::cli
