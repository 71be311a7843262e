#include "export/output_target.h"

#include "core/language_text.h"

namespace pqv {
namespace {

// Lower case is required, as EndsWithIgnoringCase folds only the text. The order is that of the
// members, with .shp first.
constexpr const char* kShapefileEndings[] = {".shp", ".shx", ".dbf", ".prj", ".cpg",
                                             ".qix", ".sbn", ".sbx"};

bool EndsWithIgnoringCase(const std::string& text, const std::string& ending) {
  if (text.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i) {
    char c = text[text.size() - ending.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return text;
}

}  // namespace

std::string ShapefileLinesPath(const std::string& shp) {
  return shp.substr(0, shp.size() - 4) + kShapefileLines + ".shp";
}

bool PlanOutputTarget(const std::string& out, ExportFormat format, OutputTarget* target,
                      std::string* error) {
  const std::string extension(FormatInfo(format).extension);
  if (format != ExportFormat::kShp) return PlanOutputFile(out, extension, target, error);
  target->named = out;
  target->members.clear();
  if (!CheckOutputName(out, extension, error)) return false;
  const bool has_ending = EndsWithIgnoringCase(out, ".shp");
  // The name given is refused as the files are, even where it gets ".shp".
  OutputMember named{out, out, ".shp"};
  if (!has_ending && !CheckOutputMember(&named, error, false)) return false;
  std::string base = has_ending ? out.substr(0, out.size() - 4) : out;
  // A link to a .shp is followed, as the other formats follow theirs: the
  // set is written beside the file it points to.
  OutputMember linked{base + ".shp", base + ".shp", ".shp"};
  if (has_ending) linked = {out, out, ".shp"};
  if (!CheckOutputMember(&linked, error, false)) return false;
  if (linked.path != linked.shown) {
    if (!EndsWithIgnoringCase(linked.path, ".shp")) {
      *error = Speak({"cannot write %1: it is a link to a file that is no .shp file.\n"
                      "Give the file the link points to, or another name.",
                      "无法写入 %1: 这是一个链接, 它指向的文件不是 .shp 文件。\n"
                      "请给出链接所指的文件, 或另一个文件名。"},
                     {linked.shown});
      return false;
    }
    base = linked.path.substr(0, linked.path.size() - 4);
  }
  const std::string& main = linked.path;
  const bool upper = main.substr(main.size() - 4) == ".SHP";
  // The set of the lines (gis_lines.h) beside the points': replaced with
  // them, or taken away when the points come without lines.
  for (const std::string& set : {std::string(), std::string(kShapefileLines)}) {
    for (const char* ending : kShapefileEndings) {
      const std::string path = base + set + (upper ? Upper(ending) : std::string(ending));
      target->members.push_back({path, path, set + ending});
    }
  }
  target->members.front().shown = linked.shown;
  for (OutputMember& member : target->members) {
    if (!CheckOutputMember(&member, error)) return false;
  }
  return true;
}

}  // namespace pqv
