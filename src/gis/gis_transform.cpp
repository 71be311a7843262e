// pqv120-cli transform fit|show|apply: transformations fitted on common
// points, and changes of coordinate system through PROJ.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <optional>
#include <string>

#include "core/numbers.h"
#include "core/utf8_text.h"
#include "gis/gis_commands.h"
#include "tools/cli_text_table.h"
#include "tools/tool_io.h"
#include "tools/tool_received_file.h"
#include "transform/moved_points.h"
#include "transform/parameter_file.h"
#include "transform/parameter_text.h"
#include "transform/pipeline_text.h"
#include "transform/point_file.h"

namespace pqv::cli {
namespace {

// Turns the words after transform into one Options, refuses options that belong to another
// command, and runs fit, show or apply. fit pairs the points of two files, fits on them, prints a
// report and stores the parameters when -o is given; show and apply read such a file back. apply
// settles on one move function, from stored parameters or from a pair of coordinate systems, and
// sends the points through it. Results go to standard output or to the -o file, notes and errors
// to standard error. The exit code is 2 for a wrong command line and 1 for work that failed.
void PrintUsage(std::FILE* to) { PrintText(to, tool::Say(text::kTransformUsage).c_str()); }

int UsageError(const std::string& error) {
  Print(stderr, "pqv120-cli transform: %s\n\n", error.c_str());
  PrintUsage(stderr);
  return 2;
}

// Gives back the exit code so that a command can end with return Failed(...). ReadFile,
// ReadParameters and WriteOut drop the value and return false; their callers then return 1 without
// a second message.
int Failed(const std::string& message) {
  Print(stderr, "pqv120-cli transform: %s\n", message.c_str());
  return 1;
}

// apply keeps its --from and --to in fit.source and fit.target as well, so one parser serves both
// commands.
struct Options {
  std::string what;  // fit, show, apply
  Args operands;
  std::string out;
  FitOptions fit;
  bool model_given = false, height_given = false, convention_given = false;
  bool systems = false, inverse = false, pipeline_only = false;
  std::vector<std::string> given;  // the options, to refuse those of another command
};

// Returns an empty string on success, else the message for UsageError. Counting starts at 1
// because args[0] is the command word. Options and operands may be mixed; a repeated -o or
// --tolerance keeps the last value, while each --without adds one more name.
std::string ParseOptions(const Args& args, Options* o) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-o" || arg == "--model" || arg == "--height" || arg == "--convention" ||
        arg == "--tolerance" || arg == "--without" || arg == "--from" || arg == "--to") {
      if (i + 1 >= args.size()) return tool::Say(text::kNeedsValue, {arg});
      // The next word is the value whatever it looks like: "-o --inverse" names an output file
      // "--inverse" and does not set inverse.
      const std::string& value = args[++i];
      o->given.push_back(arg);
      std::string error;
      if (arg == "-o") {
        o->out = value;
      } else if (arg == "--model") {
        if (!ParseModel(value, &o->fit.model)) return tool::Say(text::kNotAModel, {value});
        o->model_given = true;
      } else if (arg == "--height") {
        if (!ParseHeight(value, &o->fit.height)) return tool::Say(text::kNotAHeightModel, {value});
        o->height_given = true;
      } else if (arg == "--convention") {
        if (!ParseConvention(value, &o->fit.convention)) return tool::Say(text::kNotAConvention, {value});
        o->convention_given = true;
      } else if (arg == "--tolerance") {
        double metres = 0;
        // Written as !(metres > 0) so that a NaN is refused too, since it fails every comparison;
        // metres <= 0 would let it through.
        if (!ReadExact(value, &metres) || !(metres > 0)) return tool::Say(text::kToleranceNeedsMetres);
        o->fit.tolerance = metres;
      } else if (arg == "--without") {
        std::string name;
        // Point names are held in CP936, as Report's conversion back shows, while the command line
        // is UTF-8. Without this step a Chinese name would match no point.
        if (!Utf8ToCp936(value, &name)) return tool::Say(text::kNameNotCp936, {value});
        o->fit.without.push_back(name);
      } else {
        CoordinateSystem* system = arg == "--from" ? &o->fit.source : &o->fit.target;
        if (!ParseCoordinateSystem(value, system, &error)) return error;
        o->systems = true;
      }
    } else if (arg == "--inverse" || arg == "--pipeline") {
      o->given.push_back(arg);
      (arg == "--inverse" ? o->inverse : o->pipeline_only) = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return tool::Say(text::kUnknownOption, {arg});
    } else {
      // A lone "-" ends up here as well, because an option needs at least one character after the
      // dash.
      o->operands.push_back(arg);
    }
  }
  // Which options each command takes.
  const std::vector<std::string> fit = {"-o", "--model", "--height", "--convention", "--tolerance",
                                        "--without", "--from", "--to"};
  const std::vector<std::string> show = {"--pipeline"};
  const std::vector<std::string> apply = {"-o", "--inverse", "--from", "--to"};
  // Any word but fit and show gets apply's list, so RunTransform has to refuse unknown commands
  // before it parses.
  const std::vector<std::string>& allowed = o->what == "fit" ? fit : o->what == "show" ? show : apply;
  // Checked only after the loop, so a bad value is reported before a misplaced option. "fit A B
  // --inverse" parses without complaint and is refused here, as fit's list has no --inverse.
  for (const std::string& option : o->given) {
    if (std::find(allowed.begin(), allowed.end(), option) == allowed.end()) {
      return tool::Say(text::kOptionNotHere, {option, o->what});
    }
  }
  // A system that was not given stays local. With --from EPSG:4547 alone the source is not local
  // and the target is, so the two differ and the message asks for both.
  if (o->systems && (o->fit.source.IsLocal() != o->fit.target.IsLocal())) return tool::Say(text::kFromAndToTogether);
  return "";
}

// Prints the reason itself, whether the bytes could not be read or the reader refused them; on
// false the caller only has to return 1.
bool ReadFile(const std::string& path, PointFile* file) {
  std::string bytes, error;
  if (!ReadAllBytes(path, &bytes, &error)) {
    Failed(tool::Say(text::kCannotRead, {error}));
    return false;
  }
  *file = ReadPointFile(path, bytes);
  if (!file->ok) Failed(file->message);
  return file->ok;
}

// Standard output, or OUT through a file beside it moved into place once complete.
bool WriteOut(const std::string& out, const std::string& bytes) {
  if (out.empty()) {
    if (WriteStdout(bytes)) return true;
    Failed(tool::Say(text::kCannotWriteStdout));
    return false;
  }
  ReceivedFile file;
  std::string error;
  if (file.Open(out, &error) && file.Append(bytes) &&
      file.Finish(ReceivedFile::IfNothingWritten::kEmptyTheFile, &error)) {
    return true;
  }
  // Append hands back no message, so if it was the step that failed, error is still empty and
  // Finish is asked for the reason. A message already set by Open or Finish is kept.
  if (error.empty()) file.Finish(ReceivedFile::IfNothingWritten::kLeaveTheFile, &error);
  Failed(error);
  return false;
}

std::string SystemName(const CoordinateSystem& system) {
  return system.IsLocal() ? tool::Say(text::kLocalGrid) : "EPSG:" + std::to_string(system.epsg);
}

// Columns on a terminal: a Chinese character takes two.
size_t Columns(const std::string& utf8) {
  // Counts by UTF-8 lead byte: ASCII is one column, a byte from 0xc0 up starts a longer character
  // and counts two, the bytes 0x80 to 0xbf that continue it count none. "控制6" is seven bytes and
  // gives 2 + 2 + 1 = 5.
  size_t width = 0;
  for (unsigned char c : utf8) width += (c < 0x80) ? 1 : (c >= 0xc0 ? 2 : 0);
  return width;
}

// Text that fills or exceeds the column still gets one space, so the next value never touches it.
// At 12 columns, a name 5 wide gets 7 spaces and one 12 wide gets 1.
std::string Padded(const std::string& utf8, size_t columns) {
  const size_t width = Columns(utf8);
  return utf8 + std::string(width < columns ? columns - width : 1, ' ');
}

std::string Row(const std::string& label, const std::string& value) {
  return "  " + Padded(label, 14) + value + "\n";
}

// A residual that rounds to nothing is shown without a sign.
std::string Millimetres(double metres) {
  // -0.00004 m is -0.04 mm, which one decimal would print as "-0.0".
  std::string text = FormatFixed(metres * 1000, 1);
  return text == "-0.0" ? "0.0" : text;
}

// Serves fit and show alike: the result may come fresh from the fit or from a parameter file.
std::string Report(const FitResult& fit) {
  const Transformation& t = fit.transformation;
  std::string model = t.model == PlaneModel::kSimilarity4 ? tool::Say(text::kModel4)
                      : t.model == PlaneModel::kAffine6
                          ? tool::Say(text::kModel6)
                          : tool::Say(text::kModel7, {ConventionName(t.convention)});
  std::string report = tool::Say(text::kModelLine, {model});
  // Seven parameters move the height together with the position, so a separate height model is
  // named only for the plane models.
  if (t.model != PlaneModel::kHelmert7) report += tool::Say(text::kHeightsLine, {HeightName(t.height)});
  report += "\n" + tool::Say(text::kSystemsLine, {SystemName(t.source), SystemName(t.target)});
  if (t.model == PlaneModel::kHelmert7) {
    for (auto [name, value] : {std::pair{"tx", t.tx}, std::pair{"ty", t.ty}, std::pair{"tz", t.tz}}) {
      report += Row(name, FormatFixed(value, 4) + " m");
    }
    for (auto [name, value] : {std::pair{"rx", t.rx}, std::pair{"ry", t.ry}, std::pair{"rz", t.rz}}) {
      // Rotations are held in arc-seconds, and 3600 of them make a degree: 4500 would show as 1.25
      // degrees in the brackets.
      report += Row(name, FormatFixed(value, 6) + "\"  (" + DegreesMinutesSeconds(value / 3600) + ")");
    }
    report += Row(tool::Say(text::kScale), FormatFixed(t.scale_ppm, 6) + " ppm");
  } else {
    report += Row(tool::Say(text::kShiftE), FormatFixed(t.te, 4) + " m");
    report += Row(tool::Say(text::kShiftN), FormatFixed(t.tn, 4) + " m");
    if (t.model == PlaneModel::kSimilarity4) {
      // SimilarityRotation gives radians; the report shows degrees.
      const double degrees = SimilarityRotation(t) * 180 / std::numbers::pi;
      const double scale = SimilarityScale(t);
      report += Row(tool::Say(text::kRotation), DegreesMinutesSeconds(degrees) + "  (" +
                                                    FormatFixed(degrees, 10) + "°, " +
                                                    tool::Say(text::kRotationNote) + ")");
      // The deviation from 1 in millionths: a scale of 1.0000125 is 12.5 ppm.
      report += Row(tool::Say(text::kScale),
                    FormatFixed(scale, 10) + "  (" + FormatFixed((scale - 1) * 1e6, 4) + " ppm)");
    } else {
      for (auto [name, value] : {std::pair{"a11", t.a11}, std::pair{"a12", t.a12},
                                 std::pair{"a21", t.a21}, std::pair{"a22", t.a22}}) {
        report += Row(name, FormatFixed(value, 12));
      }
    }
    if (t.height != HeightModel::kNone) report += Row(tool::Say(text::kHeightShift), FormatFixed(t.h0, 4) + " m");
    if (t.height == HeightModel::kPlane) {
      // Slopes are metres per metre, and 1e-6 of that is one millimetre per kilometre, hence the
      // factor 1e6.
      report += Row(tool::Say(text::kHeightSlopes),
                    "E " + FormatFixed(t.he * 1e6, 3) + " mm/km, N " + FormatFixed(t.hn * 1e6, 3) +
                        " mm/km, " + tool::Say(text::kHeightOrigin, {FormatFixed(t.e0, 3), FormatFixed(t.n0, 3)}));
    }
  }
  // A result without residuals ends here, so the table, the RMS line and the list of marked points
  // are all left out.
  if (fit.residuals.empty()) return report;
  report += tool::Say(text::kResidualsHead);
  // Right-aligned in columns of ten.
  auto column = [](std::string* line, const std::string& value) {
    // Measured in columns, not bytes, so that a translated heading lines up with the figures below
    // it. A value of ten columns or more gets a single space and pushes the rest of its line to
    // the right.
    const size_t width = Columns(value);
    line->append(width < 10 ? 10 - width : 1, ' ');
    *line += value;
  };
  std::string head = "  " + Padded(tool::Say(text::kColumnName), 12);
  for (const std::string& title : {std::string("dE"), std::string("dN"), std::string("dH"), tool::Say(text::kColumnPlane)}) {
    column(&head, title);
  }
  report += head + "\n";
  std::string marked;
  for (const Residual& r : fit.residuals) {
    const std::string name = Cp936ToUtf8(r.name);
    std::string line = "  " + Padded(name, 12);
    column(&line, Millimetres(r.de));
    column(&line, Millimetres(r.dn));
    // dh is optional; a point without a height residual shows a dash, which is not the same as
    // 0.0.
    column(&line, r.dh ? Millimetres(*r.dh) : "-");
    column(&line, Millimetres(r.plane));
    // Points excluded by --without keep their row, so their residuals can still be compared with
    // the others.
    if (!r.used) line += "  " + tool::Say(text::kLeftOut);
    if (r.marked) {
      line += "  " + tool::Say(text::kMarked);
      marked += (marked.empty() ? "" : ", ") + name;
    }
    report += line + "\n";
  }
  report += tool::Say(text::kRmsLine, {Millimetres(fit.rms_plane), std::to_string(fit.used)});
  if (fit.rms_height) report += tool::Say(text::kRmsHeight, {Millimetres(*fit.rms_height)});
  report += "\n";
  if (!marked.empty()) report += tool::Say(text::kMarkedLine, {marked});
  return report;
}

int RunFit(const Options& o) {
  if (o.operands.size() != 2) return UsageError(tool::Say(text::kFitNeedsTwoFiles));
  PointFile source, target;
  // Stops at the first file that cannot be read, so one run gives one message.
  if (!ReadFile(o.operands[0], &source) || !ReadFile(o.operands[1], &target)) return 1;
  CommonPoints common = MatchCommonPoints(source.set.points, target.set.points);
  if (!common.refusal.empty()) return Failed(common.refusal);
  FitResult fit = FitTransformation(common.points, o.fit);
  if (!fit.ok) return Failed(fit.message);
  std::string report = tool::Say(text::kCommonPointsLine, {std::to_string(common.points.size()),
                                                           std::to_string(common.only_in_source),
                                                           std::to_string(common.only_in_target)});
  report += Report(fit);
  PrintText(stdout, report);
  // Without -o the report is the whole result and no parameters are stored.
  if (o.out.empty()) return 0;
  if (!WriteOut(o.out, WriteParameterFile(fit))) return 1;
  // Goes to standard error so that standard output holds the report alone.
  PrintText(stderr, tool::Say(text::kParametersWritten, {o.out}));
  return 0;
}

bool ReadParameters(const std::string& path, FitResult* fit) {
  std::string bytes, error;
  if (!ReadAllBytes(path, &bytes, &error)) {
    Failed(tool::Say(text::kCannotRead, {error}));
    return false;
  }
  if (!ReadParameterFile(bytes, fit, &error)) {
    Failed(path + ": " + error);
    return false;
  }
  return true;
}

int RunShow(const Options& o) {
  if (o.operands.size() != 1) return UsageError(tool::Say(text::kShowNeedsParams));
  FitResult fit;
  if (!ReadParameters(o.operands[0], &fit)) return 1;
  std::string pipeline, error;
  // Built even when the full report is wanted, since that ends with the pipeline. A transformation
  // that has no pipeline text is thus refused before anything is printed.
  if (!ProjPipelineText(fit.transformation, &pipeline, &error)) return Failed(error);
  if (o.pipeline_only) return PrintText(stdout, pipeline + "\n") ? 0 : 1;
  return PrintText(stdout, Report(fit) + tool::Say(text::kPipelineLine) + pipeline + "\n") ? 0 : 1;
}

int RunApply(const Options& o) {
  // With --from and --to the points file is the only operand; otherwise the parameter file comes
  // before it. --inverse is refused with the two systems, where swapping them asks for the way
  // back.
  const size_t needed = o.systems ? 1 : 2;
  if (o.operands.size() != needed || (o.systems && o.inverse)) return UsageError(tool::Say(text::kApplyNeedsFile));
  std::function<bool(GridPoint*)> move;
  // Declared outside the branches because move refers to them and is called after the branches
  // have ended.
  Transformer transformer;
  SystemChange change;
  std::string error;
  if (o.systems) {
    if (!change.Start(o.fit.source, o.fit.target, &error)) return Failed(error);
    move = [&](GridPoint* p) { return change.Move(p); };
  } else {
    FitResult fit;
    if (!ReadParameters(o.operands[0], &fit)) return 1;
    if (!transformer.Start(fit.transformation, &error)) return Failed(error);
    move = [&](GridPoint* p) { return o.inverse ? transformer.Inverse(p) : transformer.Forward(p); };
  }
  PointFile file;
  // The points file is the last operand in both forms, so back() finds it with one operand or two.
  if (!ReadFile(o.operands.back(), &file)) return 1;
  MovedPoints moved = MovePoints(file.set, move);
  // The moved text is complete in memory before WriteOut, so a refusal here leaves OUT as it was
  // and standard output empty.
  if (!moved.ok) return Failed(moved.message);
  if (!WriteOut(o.out, moved.text)) return 1;
  // Lines that gave no point do not fail the run; they are counted on standard error once the
  // result is written.
  if (!file.set.unread.empty()) {
    PrintText(stderr, tool::Say(text::kLinesGiveNoPoint, {std::to_string(file.set.unread_total)}));
  }
  PrintText(stderr, tool::Say(text::kPointsTransformed, {std::to_string(moved.points)}));
  return 0;
}

}  // namespace

int RunTransform(const Args& args) {
  // Help wins wherever it stands, even as the value of another option, and comes before any check
  // of the rest. It goes to standard output with 0, while the usage after an error goes to
  // standard error with 2.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      PrintUsage(stdout);
      return 0;
    }
  }
  if (args.empty()) return UsageError(tool::Say(text::kTransformWhatMissing));
  Options options;
  options.what = args[0];
  if (options.what != "fit" && options.what != "show" && options.what != "apply") {
    return UsageError(tool::Say(text::kUnknownTransformCommand, {options.what}));
  }
  std::string error = ParseOptions(args, &options);
  if (!error.empty()) return UsageError(error);
  if (options.what == "fit") return RunFit(options);
  if (options.what == "show") return RunShow(options);
  return RunApply(options);
}

}  // namespace pqv::cli
