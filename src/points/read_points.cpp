#include "points/point_set.h"

#include <array>
#include <cmath>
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

// How many unread lines a reading keeps: all of them, but a few where it
// only judges the kind (set by ReadPointsToJudge for the reading it runs).
thread_local size_t g_unread_kept = static_cast<size_t>(-1);

// Gathers the points and unread lines of one reading, numbering their lines.
class Collector {
 public:
  Collector(std::string_view text, PointKind kind)
      : text_(text), lines_(text), unread_kept_(g_unread_kept) {
    set_.kind = kind;
    // Most kinds give at most a point a line: room for them at once, as
    // growing the list on a large text would hold it twice over for a moment.
    set_.points.reserve(lines_.LineCount());
  }

  std::string_view text() const { return text_; }
  size_t OffsetOf(std::string_view line) const {
    return static_cast<size_t>(line.data() - text_.data());
  }
  size_t PointCount() const { return set_.points.size(); }

  // The point, or null (and the line listed) when a coordinate is not finite,
  // as a number of the data too large for a double (1e999) reads.
  Point* Add(size_t offset, std::string_view name, std::string_view code, double east,
             double north, std::optional<double> height, PointRole role) {
    if (!std::isfinite(east) || !std::isfinite(north) || (height && !std::isfinite(*height))) {
      Unread(offset, "坐标不是有限的数");
      return nullptr;
    }
    Point& point = set_.points.emplace_back();
    point.name = Trimmed(name);
    point.code = Trimmed(code);
    point.east = east;
    point.north = north;
    point.height = height;
    point.role = role;
    point.offset = offset;
    point.line = lines_.LineOf(offset);
    return &point;
  }

  void Unread(size_t offset, std::string why) {
    ++set_.unread_total;
    if (set_.unread.size() < unread_kept_) {
      set_.unread.push_back({offset, lines_.LineOf(offset), std::move(why)});
    }
  }

  // The CR line walk stops at an empty line and leaves a last line without CR
  // unread: say so when anything but blanks is left there.
  // last_walked: the last line the walk gave, or nothing when it gave none.
  void NoteCrWalkEnd(const std::optional<std::string_view>& last_walked) {
    size_t end = 0;
    if (last_walked) {
      end = OffsetOf(*last_walked) + last_walked->size() + 1;
      if (end < text_.size() && (text_[end] == '\n' || text_[end] == '\r')) ++end;
    }
    std::string_view rest = text_.substr(std::min(end, text_.size()));
    size_t content = rest.find_first_not_of(" \t\r\n");
    if (content == std::string_view::npos) return;
    if (rest.find('\r') == std::string_view::npos) {
      Unread(end + content, "最后一行没有行尾 (CR)，不读");
    } else {
      Unread(end, "空行在此结束数据，其后各行不读");
    }
  }

  PointSet Finish(std::string no_points) {
    if (set_.points.empty()) set_.no_points = std::move(no_points);
    return std::move(set_);
  }

 private:
  std::string_view text_;
  TextLineIndex lines_;
  size_t unread_kept_;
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
  const char* bad = !e ? "东坐标" : !n ? "北坐标" : (!h && !IsBlankText(height_text)) ? "高程" : "";
  if (*bad) {
    std::string_view field = !e ? east_text : !n ? north_text : height_text;
    out.Unread(offset, std::string(bad) + "字段 " + Quoted(field) + " 不是数");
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
      out.Unread(here, "有 " + std::to_string(parsed.comma_count) +
                           " 个逗号；坐标行应有 4 个 (点名,编码,东坐标,北坐标,高程)");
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
    out.Unread(offset, "空行 (单独的 LF) 在此结束坐标行，其后各行不读");
  }
  return out.Finish("没有一行是以四个逗号分隔的点名、编码、东坐标、北坐标、高程");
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
    out.Unread(offset, std::string("记录的") +
                           (ReadRecordWord(line, 20, 16).empty() ? "北坐标 (x)" : "东坐标 (y)") +
                           "栏为空");
    return false;
  }
  std::optional<double> height;
  if (!ReadRecordWord(line, 52, 16).empty()) height = record.height;
  return out.Add(offset, record.name, record.code, record.y, record.x, height, RoleOf(line)) !=
         nullptr;
}

void UnreadRecord(Collector& out, std::string_view line, const char* why) {
  if (!IsBlankText(line)) out.Unread(out.OffsetOf(line), why);
}

PointSet ReadTqx250(std::string_view text) {
  Collector out(text, PointKind::kTqx250);
  std::optional<std::string_view> walked;
  WalkLinesCr(text, [&](std::string_view line) {
    walked = line;
    CoordinateRecord record;
    if (ReadCoordinateRecord(line, &record)) {
      AddCoordinateRecord(out, line, record);
    } else if (IsRecordKind(line, "09F1") || IsRecordKind(line, "03NM")) {
      UnreadRecord(out, line, "边角记录：按 angles 读取方能使用");
    } else {
      UnreadRecord(out, line, "不是坐标记录 (08TP、08KI、02TP)");
    }
  });
  out.NoteCrWalkEnd(walked);
  return out.Finish("第一个空行之前没有坐标记录 (08TP、08KI、02TP)");
}

PointSet ReadAngles(std::string_view text) {
  Collector out(text, PointKind::kAngles);
  std::optional<size_t> station;
  std::optional<std::string_view> walked;
  ReadAngleDistance(text, [&](const AngleDistanceLine& line) {
    walked = line.line;
    switch (line.kind) {
      case AngleDistanceLine::Kind::kCoordinates:
        if (AddCoordinateRecord(out, line.line, line.record) && line.record.is_station) {
          station = out.PointCount() - 1;
        }
        break;
      case AngleDistanceLine::Kind::kObservation: {
        Point* point = out.Add(out.OffsetOf(line.line), line.name, line.code, line.east,
                               line.north, line.height, PointRole::kMeasured);
        if (point) {
          point->observed = true;
          point->station = station;
        }
        break;
      }
      case AngleDistanceLine::Kind::kShortObservation:
        out.Unread(out.OffsetOf(line.line),
                   "斜距 " + FormatFixed(line.slope_distance, 3) +
                       " 米不大于 0.05 米：该观测不成点");
        break;
      case AngleDistanceLine::Kind::kTargetHeight:
        break;
      case AngleDistanceLine::Kind::kOther:
        UnreadRecord(out, line.line,
                     "不是边角计算所读的记录 (08TP、08KI、02TP、03NM、09F1)");
        break;
    }
  });
  out.NoteCrWalkEnd(walked);
  return out.Finish("第一个空行之前既没有坐标记录 (08TP、08KI、02TP)，"
                    "也没有斜距大于 0.05 米的观测 (09F1)");
}

PointSet ReadPqv900(std::string_view text) {
  Collector out(text, PointKind::kPqv900);
  std::optional<std::string_view> walked;
  WalkLinesCr(text, [&](std::string_view line) {
    walked = line;
    std::array<std::string_view, 5> words;
    size_t offset = out.OffsetOf(line);
    if (!ReadPqv900Words(line, &words)) {
      UnreadRecord(out, line, "逗号少于 4 个 (点名,东坐标,北坐标,高程,编码)");
      return;
    }
    double east, north;
    std::optional<double> height;
    if (ReadCoordinates(out, offset, words[1], words[2], words[3], &east, &north, &height)) {
      out.Add(offset, words[0], words[4], east, north, height, PointRole::kUnknown);
    }
  });
  out.NoteCrWalkEnd(walked);
  return out.Finish("没有一行是以四个逗号分隔的点名、东坐标、北坐标、高程、编码");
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
      return out.Finish("没有以 LF 结尾的行 (或文本以 LF 开头)");
    case Tqx100Reading::Status::kWrongFormat:
      out.Unread(reading.stop_offset, "第一个字段之前缺少字母 x、y 或 z：不是 TQX100 坐标数据");
      return out.Finish("第一个字段之前的一行缺少 x、y 或 z");
    case Tqx100Reading::Status::kRead:
      break;
  }
  for (size_t offset : reading.short_lines) {
    out.Unread(offset, "不足一个 128 字节的数据块：整行不读");
  }
  if (reading.pending_fields > 0) {
    out.Unread(reading.pending_offset,
               "此处开始的点不完整：数据结束前只有 " + std::to_string(reading.pending_fields) +
                   " 个字段 (共 4 个)");
  }
  size_t last_lf = text.rfind('\n');
  if (last_lf != std::string_view::npos &&
      text.find_first_not_of(" \t\r\x02", last_lf + 1) != std::string_view::npos) {
    out.Unread(last_lf + 1, "最后一行没有行尾 (LF)，不读");
  }
  return out.Finish("数据块中没有由四个字段 (点名、x、y、z) 组成的点");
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

PointSet ReadPointsToJudge(std::string_view text, PointKind kind) {
  constexpr size_t kKept = 100;
  g_unread_kept = kKept;
  PointSet set = ReadPoints(text, kind);
  g_unread_kept = static_cast<size_t>(-1);
  return set;
}

}  // namespace pqv
