#include "points/point_set.h"

#include <array>
#include <string>

#include "convert/angle_distance.h"
#include "convert/pqv900_coordinates.h"
#include "convert/tqx100_coordinates.h"
#include "convert/tqx250_record.h"
#include "core/numbers.h"
#include "core/text_lines.h"
#include "core/utf8_text.h"
#include "points/number_text.h"
#include "points/text_line_index.h"
#include "upload/coordinate_line.h"

namespace pqv {
namespace {

constexpr size_t kQuotedBytes = 40;  // of a field shown in a reason

std::string Quoted(std::string_view field) {
  size_t begin = field.find_first_not_of(" \r");
  field = begin == std::string_view::npos ? std::string_view() : field.substr(begin);
  field = field.substr(0, field.find_last_not_of(" \r") + 1);
  bool cut = field.size() > kQuotedBytes;
  return "\"" + Cp936ToUtf8(field.substr(0, kQuotedBytes)) + (cut ? "...\"" : "\"");
}

std::string_view Trimmed(std::string_view bytes) {
  size_t begin = bytes.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return bytes.substr(begin, bytes.find_last_not_of(' ') - begin + 1);
}

// Gathers the points and unread lines of one reading, numbering their lines.
class Collector {
 public:
  Collector(std::string_view text, PointKind kind) : text_(text), lines_(text) {
    set_.kind = kind;
  }

  std::string_view text() const { return text_; }
  size_t OffsetOf(std::string_view line) const {
    return static_cast<size_t>(line.data() - text_.data());
  }
  size_t PointCount() const { return set_.points.size(); }

  Point& Add(size_t offset, std::string_view name, std::string_view code, double east,
             double north, std::optional<double> height, PointRole role) {
    Point& point = set_.points.emplace_back();
    point.name = Trimmed(name);
    point.code = Trimmed(code);
    point.east = east;
    point.north = north;
    point.height = height;
    point.role = role;
    point.offset = offset;
    point.line = lines_.LineOf(offset);
    return point;
  }

  void Unread(size_t offset, std::string why) {
    set_.unread.push_back({offset, lines_.LineOf(offset), std::move(why)});
  }

  // The CR line walk stops at an empty line and leaves a last line without CR
  // unread: say so when anything but blanks is left there.
  void NoteCrWalkEnd(const std::vector<std::string_view>& walked) {
    size_t end = 0;
    if (!walked.empty()) {
      end = OffsetOf(walked.back()) + walked.back().size() + 1;
      if (end < text_.size() && (text_[end] == '\n' || text_[end] == '\r')) ++end;
    }
    std::string_view rest = text_.substr(std::min(end, text_.size()));
    size_t content = rest.find_first_not_of(" \t\r\n");
    if (content == std::string_view::npos) return;
    if (rest.find('\r') == std::string_view::npos) {
      Unread(end + content, "the last line has no line end (CR) and is not read");
    } else {
      Unread(end, "an empty line ends the data here: the lines after it are not read");
    }
  }

  PointSet Finish(std::string no_points) {
    if (set_.points.empty()) set_.no_points = std::move(no_points);
    return std::move(set_);
  }

 private:
  std::string_view text_;
  TextLineIndex lines_;
  PointSet set_;
};

// The three numbers of a line, each a field's text; false with the reason
// listed when east or north is no number or the height is neither blank nor one.
bool ReadCoordinates(Collector& out, size_t offset, std::string_view east_text,
                     std::string_view north_text, std::string_view height_text, double* east,
                     double* north, std::optional<double>* height) {
  std::optional<double> e = ReadNumberText(east_text);
  std::optional<double> n = ReadNumberText(north_text);
  std::optional<double> h = ReadNumberText(height_text);
  const char* bad = !e ? "east" : !n ? "north" : (!h && !IsBlankText(height_text)) ? "height" : "";
  if (*bad) {
    std::string_view field = !e ? east_text : !n ? north_text : height_text;
    out.Unread(offset, std::string("the ") + bad + " field " + Quoted(field) + " is not a number");
    return false;
  }
  *east = *e;
  *north = *n;
  *height = h;
  return true;
}

PointSet ReadOrtiq(std::string_view text) {
  Collector out(text, PointKind::kOrtiq);
  size_t offset = 0;
  WalkLinesLf(text, [&](std::string_view line) {
    size_t here = offset;
    offset += line.size() + 1;
    if (IsBlankText(line)) return true;
    CoordinateLine parsed = ParseCoordinateLine(line);
    if (parsed.comma_count != 4) {
      out.Unread(here, "holds " + std::to_string(parsed.comma_count) +
                           " commas; a coordinate line has 4 (name, code, east, north, height)");
      return true;
    }
    std::array<std::string_view, 5> fields;
    std::string_view rest(line);
    for (size_t i = 0; i < 4; ++i) {
      size_t comma = rest.find(',');
      fields[i] = rest.substr(0, comma);
      rest.remove_prefix(comma + 1);
    }
    fields[4] = rest;
    double east, north;
    std::optional<double> height;
    if (ReadCoordinates(out, here, fields[2], fields[3], fields[4], &east, &north, &height)) {
      out.Add(here, parsed.name, parsed.code, east, north, height, PointRole::kUnknown);
    }
    return true;
  });
  // The walk stops at an LF that begins a line; what follows it is not read.
  std::string_view rest = text.substr(std::min(offset, text.size()));
  if (rest.find_first_not_of(" \t\r\n") != std::string_view::npos) {
    out.Unread(offset, "an empty line (a lone LF) ends the coordinate lines here: "
                       "the lines after it are not read");
  }
  return out.Finish("no line holds a name, a code, east, north and height "
                    "separated by four commas");
}

PointRole RoleOf(std::string_view record) {
  if (IsRecordKind(record, "02TP")) return PointRole::kStation;
  if (IsRecordKind(record, "08KI")) return PointRole::kControl;
  return PointRole::kMeasured;
}

// A coordinate record (08TP, 08KI, 02TP) as the conversions read it; the x and
// y columns must hold something, a blank height column gives no height.
bool AddCoordinateRecord(Collector& out, std::string_view line, const CoordinateRecord& record) {
  size_t offset = out.OffsetOf(line);
  if (ReadRecordWord(line, 20, 16).empty() || ReadRecordWord(line, 36, 16).empty()) {
    out.Unread(offset, std::string("the ") +
                           (ReadRecordWord(line, 20, 16).empty() ? "north (x)" : "east (y)") +
                           " column of the record is empty");
    return false;
  }
  std::optional<double> height;
  if (!ReadRecordWord(line, 52, 16).empty()) height = record.height;
  out.Add(offset, record.name, record.code, record.y, record.x, height, RoleOf(line));
  return true;
}

void UnreadRecord(Collector& out, std::string_view line, const char* why) {
  if (!IsBlankText(line)) out.Unread(out.OffsetOf(line), why);
}

PointSet ReadTqx250(std::string_view text) {
  Collector out(text, PointKind::kTqx250);
  std::vector<std::string_view> walked;
  WalkLinesCr(text, [&](std::string_view line) {
    walked.push_back(line);
    CoordinateRecord record;
    if (ReadCoordinateRecord(line, &record)) {
      AddCoordinateRecord(out, line, record);
    } else if (IsRecordKind(line, "09F1") || IsRecordKind(line, "03NM")) {
      UnreadRecord(out, line, "an angle and distance record: read the text as angles to use it");
    } else {
      UnreadRecord(out, line, "not a coordinate record (08TP, 08KI, 02TP)");
    }
  });
  out.NoteCrWalkEnd(walked);
  return out.Finish("no coordinate record (08TP, 08KI, 02TP) before the first empty line");
}

PointSet ReadAngles(std::string_view text) {
  Collector out(text, PointKind::kAngles);
  std::optional<size_t> station;
  std::vector<std::string_view> walked;
  ReadAngleDistance(text, [&](const AngleDistanceLine& line) {
    walked.push_back(line.line);
    switch (line.kind) {
      case AngleDistanceLine::Kind::kCoordinates:
        if (AddCoordinateRecord(out, line.line, line.record) && line.record.is_station) {
          station = out.PointCount() - 1;
        }
        break;
      case AngleDistanceLine::Kind::kObservation: {
        Point& point = out.Add(out.OffsetOf(line.line), line.name, line.code, line.east,
                               line.north, line.height, PointRole::kMeasured);
        point.observed = true;
        point.station = station;
        break;
      }
      case AngleDistanceLine::Kind::kShortObservation:
        out.Unread(out.OffsetOf(line.line),
                   "slope distance " + FormatFixed(line.slope_distance, 3) +
                       " m is not above 0.05 m: the observation gives no point");
        break;
      case AngleDistanceLine::Kind::kTargetHeight:
        break;
      case AngleDistanceLine::Kind::kOther:
        UnreadRecord(out, line.line,
                     "not a record the reduction reads (08TP, 08KI, 02TP, 03NM, 09F1)");
        break;
    }
  });
  out.NoteCrWalkEnd(walked);
  return out.Finish("no coordinate record (08TP, 08KI, 02TP) and no observation (09F1) "
                    "above 0.05 m before the first empty line");
}

PointSet ReadPqv900(std::string_view text) {
  Collector out(text, PointKind::kPqv900);
  std::vector<std::string_view> walked;
  WalkLinesCr(text, [&](std::string_view line) {
    walked.push_back(line);
    std::array<std::string_view, 5> words;
    size_t offset = out.OffsetOf(line);
    if (!ReadPqv900Words(line, &words)) {
      UnreadRecord(out, line, "holds fewer than 4 commas (name, east, north, height, code)");
      return;
    }
    double east, north;
    std::optional<double> height;
    if (ReadCoordinates(out, offset, words[1], words[2], words[3], &east, &north, &height)) {
      out.Add(offset, words[0], words[4], east, north, height, PointRole::kUnknown);
    }
  });
  out.NoteCrWalkEnd(walked);
  return out.Finish("no line holds a name, east, north, height and a code "
                    "separated by four commas");
}

PointSet ReadTqx100(std::string_view text) {
  Collector out(text, PointKind::kTqx100);
  // The stream holds no codes: the conversion writes the name again, the
  // points keep an empty code.
  Tqx100Reading reading = ReadTqx100Points(text, [&](const Tqx100Point& point) {
    std::optional<double> height;
    if (point.height_written) height = point.height;
    out.Add(point.text_offset, point.name, {}, point.y, point.x, height, PointRole::kUnknown);
  });
  switch (reading.status) {
    case Tqx100Reading::Status::kNoLines:
      return out.Finish("no line ended by LF (or the text begins with one)");
    case Tqx100Reading::Status::kWrongFormat:
      out.Unread(reading.stop_offset, "lacks one of the letters x, y and z before the first "
                                      "field: not TQX100 coordinate data");
      return out.Finish("a line before the first field lacks x, y or z");
    case Tqx100Reading::Status::kRead:
      break;
  }
  for (size_t offset : reading.short_lines) {
    out.Unread(offset, "shorter than a block of 128 bytes: nothing of it is read");
  }
  if (reading.pending_fields > 0) {
    out.Unread(reading.pending_offset,
               "the point begun here is not finished: " + std::to_string(reading.pending_fields) +
                   " of its 4 fields close before the data ends");
  }
  size_t last_lf = text.rfind('\n');
  if (last_lf != std::string_view::npos &&
      text.find_first_not_of(" \t\r\x02", last_lf + 1) != std::string_view::npos) {
    out.Unread(last_lf + 1, "the last line has no line end (LF) and is not read");
  }
  return out.Finish("no point of four fields (name, x, y, z) in the blocks");
}

}  // namespace

std::string_view PointRoleName(PointRole role) {
  switch (role) {
    case PointRole::kControl:
      return "control";
    case PointRole::kStation:
      return "station";
    case PointRole::kMeasured:
      return "measured";
    case PointRole::kUnknown:
      break;
  }
  return "";
}

PointSet ReadPoints(std::string_view text, PointKind kind) {
  switch (kind) {
    case PointKind::kOrtiq:
      return ReadOrtiq(text);
    case PointKind::kTqx100:
      return ReadTqx100(text);
    case PointKind::kTqx250:
      return ReadTqx250(text);
    case PointKind::kAngles:
      return ReadAngles(text);
    case PointKind::kPqv900:
      return ReadPqv900(text);
  }
  return {};
}

}  // namespace pqv
