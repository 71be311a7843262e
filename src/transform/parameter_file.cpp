/*
 * Writes a fitted transformation as "key = value" text and reads it back. Both directions take the
 * names of models, heights and conventions from the same tables, and KeysOf decides for both which
 * numbers a model keeps, so a new parameter is added in one place. The reader first collects the
 * entries, then takes those the model asks for, and finally refuses what is left over. The
 * four-parameter model is the exception to the tables: it is stored as rotation and scale, from
 * which its matrix is rebuilt.
 */
#include "transform/parameter_file.h"

#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "core/language_text.h"
#include "core/numbers.h"
#include "transform/parameter_text.h"

namespace pqv {
namespace {

constexpr std::string_view kFirstLine = "# PQV120 coordinate transformation";
constexpr std::string_view kFormat = "pqv120-transformation 1";

// The value is held as an int so that one pair of templates serves the three enums.
struct Named {
  std::string_view name;
  int value;
};
constexpr Named kModels[] = {{"4", static_cast<int>(PlaneModel::kSimilarity4)},
                             {"6", static_cast<int>(PlaneModel::kAffine6)},
                             {"7", static_cast<int>(PlaneModel::kHelmert7)}};
constexpr Named kHeights[] = {{"none", static_cast<int>(HeightModel::kNone)},
                              {"shift", static_cast<int>(HeightModel::kShift)},
                              {"plane", static_cast<int>(HeightModel::kPlane)}};
constexpr Named kConventions[] = {
    {"position_vector", static_cast<int>(HelmertConvention::kPositionVector)},
    {"coordinate_frame", static_cast<int>(HelmertConvention::kCoordinateFrame)}};

// A value that is not in the table gives empty text, not an error.
template <typename Enum, size_t N>
std::string_view NameOf(const Named (&table)[N], Enum value) {
  for (const Named& row : table) {
    if (row.value == static_cast<int>(value)) return row.name;
  }
  return "";
}

// The text must match a name exactly, case included. On false *value is left as it was.
template <typename Enum, size_t N>
bool Parse(const Named (&table)[N], std::string_view text, Enum* value) {
  for (const Named& row : table) {
    if (row.name == text) {
      *value = static_cast<Enum>(row.value);
      return true;
    }
  }
  return false;
}

std::string SystemText(const CoordinateSystem& system) {
  return system.IsLocal() ? "none" : "EPSG:" + std::to_string(system.epsg);
}

// A carriage return is taken off the back because the reader splits at line feeds, which leaves
// the CR of a CR LF ending on the line.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// Empty fields are kept, so "a,,b" gives three and a trailing comma gives an empty last one; the
// reader of residuals relies on this to count fields. Splitting by bytes cannot cut a code page
// 936 character, since its second byte is 0x40 or higher and a comma is 0x2C.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    // After the last comma the length passed is far beyond the text, and substr cuts it to what
    // remains.
    fields.push_back(Trimmed(text.substr(start, comma - start)));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

class Writer {
 public:
  void Line(std::string_view key, std::string_view value) {
    text_ += std::string(key) + " = " + std::string(value) + "\r\n";
  }
  void Number(std::string_view key, double value) { Line(key, ExactText(value)); }
  void Note(std::string_view note) { text_ += "# " + std::string(note) + "\r\n"; }
  // Given by reference so that the caller can set the first line and append residuals, whose
  // fields are joined by hand.
  std::string& Text() { return text_; }

 private:
  std::string text_;
};

// The numbers each model keeps, by key.
struct NumberKey {
  std::string_view key;
  // A pointer to the member lets the writer read the field and the reader fill it through the same
  // row.
  double Transformation::*field;
};
constexpr NumberKey kShifts[] = {{"shift_e", &Transformation::te}, {"shift_n", &Transformation::tn}};
constexpr NumberKey kAffine[] = {{"a11", &Transformation::a11}, {"a12", &Transformation::a12},
                                 {"a21", &Transformation::a21}, {"a22", &Transformation::a22}};
constexpr NumberKey kHeightShift[] = {{"height_shift", &Transformation::h0}};
constexpr NumberKey kHeightPlane[] = {{"height_slope_e", &Transformation::he},
                                      {"height_slope_n", &Transformation::hn},
                                      {"height_origin_e", &Transformation::e0},
                                      {"height_origin_n", &Transformation::n0}};
constexpr NumberKey kHelmert[] = {{"tx", &Transformation::tx}, {"ty", &Transformation::ty},
                                  {"tz", &Transformation::tz}, {"rx", &Transformation::rx},
                                  {"ry", &Transformation::ry}, {"rz", &Transformation::rz},
                                  {"scale_ppm", &Transformation::scale_ppm}};

// The keys follow from model and height, so both must be set in t before the call. Seven
// parameters work in space and have no height model of their own. A plane takes the height shift
// as well as its slopes and origin: a six-parameter fit with a plane has 2 + 4 + 1 + 4 = 11 keys.
std::vector<NumberKey> KeysOf(const Transformation& t) {
  std::vector<NumberKey> keys;
  auto add = [&](const auto& table) { keys.insert(keys.end(), std::begin(table), std::end(table)); };
  if (t.model == PlaneModel::kHelmert7) {
    add(kHelmert);
    return keys;
  }
  add(kShifts);
  if (t.model == PlaneModel::kAffine6) add(kAffine);
  if (t.height != HeightModel::kNone) add(kHeightShift);
  if (t.height == HeightModel::kPlane) add(kHeightPlane);
  return keys;
}

// For notes to the reader: 0.0123 m becomes "12.3 mm". The rounding costs nothing, as notes are
// not read back.
std::string Millimetres(double metres) { return FormatFixed(metres * 1000, 1) + " mm"; }

}  // namespace

std::string_view ModelName(PlaneModel model) { return NameOf(kModels, model); }
std::string_view HeightName(HeightModel height) { return NameOf(kHeights, height); }
std::string_view ConventionName(HelmertConvention c) { return NameOf(kConventions, c); }
bool ParseModel(std::string_view text, PlaneModel* model) { return Parse(kModels, text, model); }
bool ParseHeight(std::string_view text, HeightModel* height) { return Parse(kHeights, text, height); }
bool ParseConvention(std::string_view text, HelmertConvention* c) { return Parse(kConventions, text, c); }

// The format entry has to come before the others, because the reader refuses a text whose first
// entry is something else. The title above it begins with '#' and is skipped as a note.
std::string WriteParameterFile(const FitResult& fit) {
  const Transformation& t = fit.transformation;
  Writer out;
  out.Text() = std::string(kFirstLine) + "\r\n";
  out.Line("format", kFormat);
  out.Line("model", ModelName(t.model));
  if (t.model == PlaneModel::kHelmert7) {
    out.Line("convention", ConventionName(t.convention));
  } else {
    out.Line("height", HeightName(t.height));
  }
  out.Line("source", SystemText(t.source));
  out.Line("target", SystemText(t.target));
  // The matrix of a similarity has two free values, so rotation and scale are kept in place of
  // four numbers that could contradict each other. A scale of 1.0000312 is written as about 31.2
  // ppm.
  if (t.model == PlaneModel::kSimilarity4) {
    const double degrees = SimilarityRotation(t) * 180 / std::numbers::pi;
    out.Number("shift_e", t.te);
    out.Number("shift_n", t.tn);
    out.Number("rotation_deg", degrees);
    out.Number("scale_ppm", (SimilarityScale(t) - 1) * 1e6);
    out.Note("rotation " + DegreesMinutesSeconds(degrees) + ", counter-clockwise from east to north");
  }
  for (const NumberKey& key : KeysOf(t)) {
    // The shifts already stand above the rotation, and the reader refuses a key that comes twice.
    if (t.model == PlaneModel::kSimilarity4 && (key.key == "shift_e" || key.key == "shift_n")) continue;
    out.Number(key.key, t.*key.field);
  }
  if (t.model == PlaneModel::kHelmert7) out.Note("rx ry rz in arc seconds, tx ty tz in metres");
  out.Note("residual = name, used|left_out, dE, dN, dH, plane, marked|-  (target less transformed source, m)");
  for (const Residual& r : fit.residuals) {
    // A point without a height difference leaves its field empty but keeps the comma, so a
    // residual has seven fields either way.
    out.Text() += "residual = " + r.name + "," + (r.used ? "used" : "left_out") + "," +
                  ExactText(r.de) + "," + ExactText(r.dn) + "," + (r.dh ? ExactText(*r.dh) : "") +
                  "," + ExactText(r.plane) + "," + (r.marked ? "marked" : "-") + "\r\n";
  }
  out.Note("RMS of the points used: plane " + Millimetres(fit.rms_plane) +
           (fit.rms_height ? ", height " + Millimetres(*fit.rms_height) : ""));
  return out.Text();
}

// Starts from an empty result, so nothing of an earlier fit stays. On failure *fit may be partly
// filled, but its ok is still false.
bool ReadParameterFile(std::string_view text, FitResult* fit, std::string* error) {
  *fit = FitResult{};
  Transformation& t = fit->transformation;
  std::map<std::string, std::string, std::less<>> values;
  std::map<std::string, size_t, std::less<>> line_of;
  size_t line = 0, start = 0;
  bool format_seen = false;
  // Takes line by reference: during the scan it is the current line, and later the one that the
  // helper at sets.
  auto fail = [&](const std::string& why) {
    *error = Speak({"line %1 of the parameter file: %2", "参数文件第 %1 行: %2"}, {std::to_string(line), why});
    return false;
  };
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its line feed.
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    ++line;
    // Notes are whole lines: a name of a point may hold a '#'.
    const std::string_view content = Trimmed(raw);
    if (content.empty() || content.front() == '#') continue;
    // The first '=' divides the line, so a later one, as in the name of a point, belongs to the
    // value.
    const size_t equals = content.find('=');
    if (equals == std::string_view::npos) return fail(Speak({"not of the form \"key = value\"", "不是 \"键 = 值\" 的形式"}));
    const std::string_view key = Trimmed(content.substr(0, equals));
    const std::string_view value = Trimmed(content.substr(equals + 1));
    if (!format_seen) {
      if (key != "format" || value != kFormat) {
        *error = Speak({"this is no transformation parameter file of this program (the first entry would be "
                        "format = %1)",
                        "这不是本程序的转换参数文件 (第一项应为 format = %1)"},
                       {kFormat});
        return false;
      }
      format_seen = true;
      continue;
    }
    // Residuals repeat, one for each point, and so stay out of the map of unique keys; they are
    // kept in the order of the file.
    if (key == "residual") {
      const std::vector<std::string_view> f = Fields(value);
      Residual r;
      double dh = 0;
      // The height difference alone may be empty; the other numbers must each read as a finite
      // value. One comma too many makes eight fields and is refused.
      if (f.size() != 7 || f[0].empty() || (f[1] != "used" && f[1] != "left_out") ||
          !ReadExact(f[2], &r.de) || !ReadExact(f[3], &r.dn) ||
          (!f[4].empty() && !ReadExact(f[4], &dh)) || !ReadExact(f[5], &r.plane) ||
          (f[6] != "marked" && f[6] != "-")) {
        return fail(Speak({"a residual is name, used|left_out, dE, dN, dH, plane, marked|-",
                           "残差应为 点名, used|left_out, dE, dN, dH, 平面, marked|-"}));
      }
      r.name = std::string(f[0]);
      r.used = f[1] == "used";
      // Left unset for an empty field, which keeps "no height" apart from a difference of 0.
      if (!f[4].empty()) r.dh = dh;
      r.marked = f[6] == "marked";
      fit->residuals.push_back(r);
      continue;
    }
    // emplace does not overwrite, so the second of two equal keys is reported rather than silently
    // winning or losing.
    if (!values.emplace(std::string(key), std::string(value)).second) {
      return fail(Speak({"the key %1 stands twice", "键 %1 出现两次"}, {key}));
    }
    line_of[std::string(key)] = line;
  }
  if (!format_seen) {
    *error = Speak({"this is no transformation parameter file of this program (it is empty)",
                    "这不是本程序的转换参数文件 (文件是空的)"});
    return false;
  }
  // Marks the keys that were asked for; what is unmarked at the end does not belong to the model.
  std::map<std::string, bool, std::less<>> taken;
  auto take = [&](std::string_view key, std::string* value) {
    auto found = values.find(key);
    if (found == values.end()) return false;
    taken[std::string(key)] = true;
    *value = found->second;
    return true;
  };
  // An absent key has no line to point at, so this message names the key alone.
  auto missing = [&](std::string_view key) {
    *error = Speak({"the parameter file lacks %1", "参数文件缺少 %1"}, {key});
    return false;
  };
  // The scan is over by now, so the line is set back to where the key stood before fail puts it in
  // the message.
  auto at = [&](std::string_view key, const std::string& why) {
    line = line_of[std::string(key)];
    return fail(why);
  };
  std::string value;
  // The model comes first because it decides whether convention or height is wanted, and with them
  // which numbers.
  if (!take("model", &value)) return missing("model");
  if (!ParseModel(value, &t.model)) return at("model", Speak({"model is 4, 6 or 7", "model 应为 4、6 或 7"}));
  if (t.model == PlaneModel::kHelmert7) {
    if (!take("convention", &value)) return missing("convention");
    if (!ParseConvention(value, &t.convention)) {
      return at("convention", Speak({"convention is position_vector or coordinate_frame",
                                     "convention 应为 position_vector 或 coordinate_frame"}));
    }
  } else {
    if (!take("height", &value)) return missing("height");
    if (!ParseHeight(value, &t.height)) return at("height", Speak({"height is none, shift or plane", "height 应为 none、shift 或 plane"}));
  }
  for (auto [key, system] : {std::pair{"source", &t.source}, std::pair{"target", &t.target}}) {
    std::string why;
    if (!take(key, &value)) return missing(key);
    if (!ParseCoordinateSystem(value, system, &why)) return at(key, why);
  }
  auto number = [&](std::string_view key, double* into) {
    if (!take(key, &value)) return missing(key);
    if (!ReadExact(value, into)) return at(key, Speak({"the value of %1 is no number", "%1 的值不是数"}, {key}));
    return true;
  };
  if (t.model == PlaneModel::kSimilarity4) {
    double degrees = 0, ppm = 0;
    if (!number("rotation_deg", &degrees) || !number("scale_ppm", &ppm)) return false;
    // Undoes what the writer did: 30 degrees and 0 ppm give a11 = a22 = 0.866, a21 = 0.5 and a12 =
    // -0.5.
    const double scale = 1 + ppm * 1e-6, angle = degrees * std::numbers::pi / 180;
    t.a11 = t.a22 = scale * std::cos(angle);
    t.a21 = scale * std::sin(angle);
    t.a12 = -t.a21;
  }
  // Needs the model and height read above. For four parameters this loop still fetches the shifts,
  // and the height numbers if there are any.
  for (const NumberKey& key : KeysOf(t)) {
    if (!number(key.key, &(t.*key.field))) return false;
  }
  // An entry the model has no use for, such as tx with six parameters, is an error and not
  // ignored. Of several, the first by name is reported, since the map is sorted.
  for (const auto& [key, unused] : values) {
    if (!taken.count(key)) {
      return at(key, Speak({"model %1 has no %2", "模型 %1 没有 %2"}, {ModelName(t.model), key}));
    }
  }
  // The RMS values stand in the file as a note, so they are worked out again from the residuals,
  // which must be complete by now.
  SumUpResiduals(fit);
  fit->ok = true;
  return true;
}

}  // namespace pqv
