/*
 * Turns five kinds of survey text into a PointSet, one public function for each. Each gives its
 * text to a PointCollector, walks it with the walker or converter of its format, and adds points,
 * or unread entries with an offset and a reason, as it goes. Finish() comes last, after what the
 * walk left behind is noted, and takes the words for a text without points. Both record readers
 * share AddCoordinateRecord(), and the angle reader also ties observations to the station read
 * last before them.
 */
#include "points/read_points.h"

#include <array>
#include <string>
#include <vector>

#include "convert/angle_distance.h"
#include "convert/code_words.h"
#include "convert/pqv900_coordinates.h"
#include "convert/tqx100_coordinates.h"
#include "convert/tqx250_record.h"
#include "core/language_text.h"
#include "core/numbers.h"
#include "core/text_lines.h"
#include "points/number_text.h"
#include "points/point_collector.h"
#include "upload/coordinate_line.h"

namespace pqv {
namespace {

// 02TP and 08KI have roles of their own; 08TP, like anything else that comes here, counts as
// measured.
PointRole RoleOf(std::string_view record) {
  if (IsRecordKind(record, "02TP")) return PointRole::kStation;
  if (IsRecordKind(record, "08KI")) return PointRole::kControl;
  return PointRole::kMeasured;
}

// A coordinate record (08TP, 08KI, 02TP) as the conversions read it; the x and
// y columns must hold something, a blank height column gives no height.
bool AddCoordinateRecord(PointCollector& out, std::string_view line, const CoordinateRecord& record) {
  size_t offset = out.OffsetOf(line);
  // Tested on the line's own columns, 16 wide from 20 for x and from 36 for y, before record.x and
  // record.y are used. When both are blank, the message names x.
  if (ReadRecordWord(line, 20, 16).empty() || ReadRecordWord(line, 36, 16).empty()) {
    out.Unread(offset, Speak(ReadRecordWord(line, 20, 16).empty()
                                 ? Text{"the record's north (x) column is empty", "记录的北坐标 (x)栏为空"}
                                 : Text{"the record's east (y) column is empty", "记录的东坐标 (y)栏为空"}));
    return false;
  }
  std::optional<double> height;
  if (!ReadRecordWord(line, 52, 16).empty()) height = record.height;
  // Add() takes east before north, while a record calls north x and east y, hence y before x. The
  // result is true only when a point was added, which ReadAnglePointSet() relies on for the
  // station's index.
  return out.Add(offset, record.name, record.code, record.code_words, record.y, record.x, height,
                 RoleOf(line)) != nullptr;
}

// A blank line is passed over in silence; only a line with something in it gets an entry.
void UnreadRecord(PointCollector& out, std::string_view line, const Text& why) {
  if (!IsBlankText(line)) out.Unread(out.OffsetOf(line), Speak(why));
}

}  // namespace

PointSet ReadOrtiqPointSet(std::string_view text) {
  PointCollector out(text);
  size_t offset = 0;
  WalkLinesLf(text, [&](std::string_view line) {
    size_t here = offset;
    // Counts the line and its LF before any early return, so the next line's offset is right
    // however this one ends: "P6,C,1,2,3" at 0 is 10 long, and the next line begins at 11.
    offset += line.size() + 1;
    if (IsBlankText(line)) return true;
    CoordinateLine parsed = ParseCoordinateLine(line);
    // Must be exactly 4, as the split below expects to find a comma in each of its four passes. A
    // failed find gives npos, and npos + 1 wraps to 0, which would remove nothing from rest.
    if (parsed.comma_count != 4) {
      out.Unread(here, Speak({"%1 commas; a coordinate line has 4 (name,code,east,north,height)",
                              "有 %1 个逗号；坐标行应有 4 个 (点名,编码,东坐标,北坐标,高程)"},
                             {std::to_string(parsed.comma_count)}));
      return true;
    }
    std::array<std::string_view, 5> fields;
    std::string_view rest(line);
    // "P1,C,1.5,2.5,3.5" gives P1, C, 1.5 and 2.5 in turn and leaves 3.5 for fields[4].
    for (size_t i = 0; i < 4; ++i) {
      size_t comma = rest.find(',');
      fields[i] = rest.substr(0, comma);
      rest.remove_prefix(comma + 1);
    }
    fields[4] = rest;
    double east, north;
    std::optional<double> height;
    if (ReadCoordinates(out, here, fields[2], fields[3], fields[4], &east, &north, &height)) {
      // The code is the parsed one, while the words after it come from the raw field: " W  B " has
      // the code W and the word B.
      out.Add(here, parsed.name, parsed.code, WordsAfterFirst(fields[1]), east, north, height,
              PointRole::kUnknown);
    }
    return true;
  });
  // The walk stops at an LF that begins a line; what follows it is not read.
  std::string_view rest = text.substr(std::min(offset, text.size()));
  if (rest.find_first_not_of(" \t\r\n") != std::string_view::npos) {
    out.Unread(offset, Speak({"an empty line (a lone LF) ends the coordinate lines here, the lines after it are not read",
                              "空行 (单独的 LF) 在此结束坐标行，其后各行不读"}));
  }
  return out.Finish(Speak({"no line of name, code, east, north and height parted by four commas",
                           "没有一行是以四个逗号分隔的点名、编码、东坐标、北坐标、高程"}));
}

PointSet ReadTqx250PointSet(std::string_view text) {
  PointCollector out(text);
  // The last line the walk gave, record or not, for NoteCrWalkEnd(); it has no value if the walk
  // gave no line.
  std::optional<std::string_view> walked;
  WalkLinesCr(text, [&](std::string_view line) {
    walked = line;
    CoordinateRecord record;
    if (ReadCoordinateRecord(line, &record)) {
      AddCoordinateRecord(out, line, record);
    } else if (IsRecordKind(line, "09F1") || IsRecordKind(line, "03NM")) {
      UnreadRecord(out, line, {"an angle and distance record: read it as angles", "边角记录：按 angles 读取方能使用"});
    } else {
      UnreadRecord(out, line, {"not a coordinate record (08TP, 08KI, 02TP)", "不是坐标记录 (08TP、08KI、02TP)"});
    }
  });
  out.NoteCrWalkEnd(walked);
  return out.Finish(Speak({"no coordinate record (08TP, 08KI, 02TP) before the first empty line",
                           "第一个空行之前没有坐标记录 (08TP、08KI、02TP)"}));
}

PointSet ReadAnglePointSet(std::string_view text) {
  PointCollector out(text);
  out.ReadsObservations();
  std::optional<uint32_t> station;
  std::optional<std::string_view> walked;
  ReadAngleDistance(text, [&](const AngleDistanceLine& line) {
    walked = line.line;
    switch (line.kind) {
      case AngleDistanceLine::Kind::kCoordinates:
        // The index is taken right after the record's point was added, while that point is still
        // the last. Other coordinate records and observations leave the station as it is.
        if (AddCoordinateRecord(out, line.line, line.record) && line.record.is_station) {
          // A point a line, and no point beyond line 4294967295: its index fits.
          station = static_cast<uint32_t>(out.PointCount() - 1);
        }
        break;
      case AngleDistanceLine::Kind::kObservation: {
        Point* point = out.Add(out.OffsetOf(line.line), line.name, line.code, line.code_words, line.east,
                               line.north, line.height, PointRole::kMeasured);
        // Add() may give no point, and then there is nothing to mark. The station has no value
        // until a station record has been read.
        if (point) {
          point->observed = true;
          point->station = station;
        }
        break;
      }
      case AngleDistanceLine::Kind::kShortObservation:
        out.Unread(out.OffsetOf(line.line),
                   Speak({"slope distance %1 m is not over 0.05 m: the observation gives no point",
                          "斜距 %1 米不大于 0.05 米：该观测不成点"},
                         {FormatFixed(line.slope_distance, 3)}));
        break;
      // Counts as read: it gives no point and is not listed as unread either.
      case AngleDistanceLine::Kind::kTargetHeight:
        break;
      case AngleDistanceLine::Kind::kOther:
        UnreadRecord(out, line.line,
                     {"not a record the angle and distance conversion reads (08TP, 08KI, 02TP, 03NM, 09F1)",
                      "不是边角计算所读的记录 (08TP、08KI、02TP、03NM、09F1)"});
        break;
    }
  });
  out.NoteCrWalkEnd(walked);
  return out.Finish(Speak({"neither a coordinate record (08TP, 08KI, 02TP) nor an observation (09F1) with a "
                           "slope distance over 0.05 m before the first empty line",
                           "第一个空行之前既没有坐标记录 (08TP、08KI、02TP)，"
                           "也没有斜距大于 0.05 米的观测 (09F1)"}));
}

PointSet ReadPqv900PointSet(std::string_view text) {
  PointCollector out(text);
  std::optional<std::string_view> walked;
  WalkLinesCr(text, [&](std::string_view line) {
    // Set before the early return below, so a line with too few commas still counts as the last
    // one walked.
    walked = line;
    std::array<std::string_view, 5> words;
    size_t offset = out.OffsetOf(line);
    if (!ReadPqv900Words(line, &words)) {
      UnreadRecord(out, line, {"fewer than 4 commas (name,east,north,height,code)", "逗号少于 4 个 (点名,东坐标,北坐标,高程,编码)"});
      return;
    }
    double east, north;
    std::optional<double> height;
    if (ReadCoordinates(out, offset, words[1], words[2], words[3], &east, &north, &height)) {
      // The code is the fifth word here, not the second as in the ORTIQ lines.
      out.Add(offset, words[0], words[4], ReadPqv900CodeWords(line), east, north, height,
              PointRole::kUnknown);
    }
  });
  out.NoteCrWalkEnd(walked);
  return out.Finish(Speak({"no line of name, east, north, height and code parted by four commas",
                           "没有一行是以四个逗号分隔的点名、东坐标、北坐标、高程、编码"}));
}

PointSet ReadTqx100PointSet(std::string_view text) {
  PointCollector out(text);
  // The stream holds no codes: the conversion writes the name again, the
  // points keep an empty code.
  Tqx100Reading reading = ReadTqx100Points(text, [&](const Tqx100Point& point) {
    std::optional<double> height;
    // A z field without a value gives no height, which differs from a height of 0.
    if (point.height_written) height = point.height;
    out.Add(point.text_offset, point.name, {}, {}, point.y, point.x, height, PointRole::kUnknown);
  });
  switch (reading.status) {
    case Tqx100Reading::Status::kNoLines:
      return out.Finish(Speak({"no line that ends with LF (or the text begins with LF)", "没有以 LF 结尾的行 (或文本以 LF 开头)"}));
    case Tqx100Reading::Status::kWrongFormat:
      out.Unread(reading.stop_offset, Speak({"no letter x, y or z before the first field: not TQX100 coordinate data",
                                              "第一个字段之前缺少字母 x、y 或 z：不是 TQX100 坐标数据"}));
      return out.Finish(Speak({"a line without x, y or z before its first field", "第一个字段之前的一行缺少 x、y 或 z"}));
    case Tqx100Reading::Status::kRead:
      break;
  }
  // Listed ahead of the unfinished point, so the entries need not follow the order of the text.
  for (size_t offset : reading.short_lines) {
    out.Unread(offset, Speak({"less than one 128-byte block: the whole line is not read", "不足一个 128 字节的数据块：整行不读"}));
  }
  // A point is made from 4 fields, so one that got only its name and x is reported here with 2.
  if (reading.pending_fields > 0) {
    out.Unread(reading.pending_offset,
               Speak({"the point that begins here is incomplete: only %1 of its 4 fields before the data ends",
                      "此处开始的点不完整：数据结束前只有 %1 个字段 (共 4 个)"},
                     {std::to_string(reading.pending_fields)}));
  }
  // Text after the last LF is no finished line; blanks, tabs, CR and the byte 0x02 alone do not
  // count as text. npos is tested first, as npos + 1 would start the search at 0.
  size_t last_lf = text.rfind('\n');
  if (last_lf != std::string_view::npos &&
      text.find_first_not_of(" \t\r\x02", last_lf + 1) != std::string_view::npos) {
    out.Unread(last_lf + 1, Speak({"the last line has no line end (LF), not read", "最后一行没有行尾 (LF)，不读"}));
  }
  return out.Finish(Speak({"no point of four fields (name, x, y, z) in the data blocks",
                           "数据块中没有由四个字段 (点名、x、y、z) 组成的点"}));
}

}  // namespace pqv
