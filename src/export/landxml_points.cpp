/*
 * Turns points into a LandXML document and back into import text. Writing goes straight through:
 * header, units in metres, an optional EPSG code, then a CgPoint per point. Reading is driven by
 * Expat, whose three callbacks share one Reading: the start tag resets the point and takes its
 * attributes, the character data piles up, and the end tag splits it into numbers, scales them to
 * metres and passes the point to the LineWriter. A unit element sets the scale for the points that
 * end after it. A parse that fails leaves only a message, not the points read so far.
 */
#include "export/landxml_points.h"

#include <expat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>

#include "core/language_text.h"
#include "core/numbers.h"
#include "core/utf8_text.h"
#include "export/found_points.h"
#include "export/text_output_file.h"
#include "export/xml_pieces.h"
#include "export/xml_text.h"
#include "points/number_text.h"

namespace pqv {
namespace {

// "2026-12-25" and "09:54:40", UTC: LandXML wants the date and time it was written.
std::pair<std::string, std::string> DateAndTime() {
  using namespace std::chrono;
  const auto now = floor<seconds>(system_clock::now());
  // Cutting the instant down to whole days gives the date, and what is left over is the time of
  // day. One clock reading feeds both, so they cannot fall on different sides of midnight.
  const auto day = floor<days>(now);
  const year_month_day date(day);
  const hh_mm_ss time(now - day);
  auto two = [](long long value) { return (value < 10 ? "0" : "") + std::to_string(value); };
  return {std::to_string(static_cast<int>(date.year())) + "-" +
              two(static_cast<unsigned>(date.month())) + "-" + two(static_cast<unsigned>(date.day())),
          two(time.hours().count()) + ":" + two(time.minutes().count()) + ":" +
              two(time.seconds().count())};
}

// The name without its namespace prefix: "lx:CgPoint" gives "CgPoint", and a name with no colon
// comes back whole. The view points into the parser's own string, so it is used only within the
// callback.
std::string_view LocalName(const XML_Char* name) {
  std::string_view full(name);
  size_t colon = full.rfind(':');
  return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

// The linear units of LandXML's Metric and Imperial elements, in metres.
struct LinearUnit {
  std::string_view name;
  double metres;
  Text said;
};
// Names are matched exactly, case included. The US survey foot is kept as its defining fraction,
// about 0.3048006096, because the difference from 0.3048 shows at coordinate size: 10,000,000 feet
// differ by some 6 metres.
constexpr LinearUnit kLinearUnits[] = {
    {"meter", 1, {"metres", "米"}},
    {"metre", 1, {"metres", "米"}},
    {"millimeter", 0.001, {"millimetres", "毫米"}},
    {"centimeter", 0.01, {"centimetres", "厘米"}},
    {"kilometer", 1000, {"kilometres", "千米"}},
    {"foot", 0.3048, {"feet", "英尺"}},
    {"internationalFoot", 0.3048, {"feet", "英尺"}},
    {"USSurveyFoot", 1200.0 / 3937.0, {"US survey feet", "美国测量英尺"}},
    {"inch", 0.0254, {"inches", "英寸"}},
    {"mile", 1609.344, {"miles", "英里"}},
};

// What the parser gathers of the CgPoint it is in.
struct Reading {
  // Kept so that the callbacks can ask for the current line and stop the parse.
  XML_Parser parser = nullptr;
  LineWriter* writer = nullptr;
  bool in_point = false;
  FoundPoint point;
  std::string text;
  std::string desc;  // the code where there is no code
  // Counts the CgPoints closed, including those refused for their name or numbers, so zero means
  // the document had none.
  size_t count = 0;
  double metres = 1;  // of the file's linear unit
  // Set only when the parse is stopped on purpose; ReadLandXml then shows it in place of the
  // parser's error.
  std::string unit_refused;
};

// <Metric linearUnit="..."/> or <Imperial linearUnit="foot"/>: the points'
// numbers are in that unit, and are converted to metres.
void TakeUnit(Reading* reading, const XML_Char** attributes) {
  // Expat passes attributes as name, value, name, value, ended by a null pointer.
  for (size_t i = 0; attributes[i] && attributes[i + 1]; i += 2) {
    if (LocalName(attributes[i]) != "linearUnit") continue;
    const std::string_view unit = attributes[i + 1];
    const LinearUnit* known = nullptr;
    for (const LinearUnit& u : kLinearUnits) {
      if (u.name == unit) known = &u;
    }
    if (!known) {
      reading->unit_refused = Speak({"the linear unit \"%1\" is unknown: it cannot be turned into metres",
                                     "长度单位 \"%1\" 未知：无法换算为米"},
                                    {Shown(std::string(unit), false)});
      // XML_FALSE makes the stop final, so the parse ends in an error and no points are taken over
      // at a guessed scale.
      XML_StopParser(reading->parser, XML_FALSE);
      return;
    }
    reading->metres = known->metres;
    if (known->metres != 1) {
      // Ten decimals, then the trailing zeros go: "0.3048000000" becomes "0.3048". For 1000 the
      // decimal point halts the trimming at "1000." and is then dropped itself, so the zeros of
      // the whole number stay.
      std::string factor = FormatFixed(known->metres, 10);
      factor.erase(factor.find_last_not_of('0') + 1);
      if (factor.back() == '.') factor.pop_back();
      reading->writer->Problem(Speak({"the file's linear unit is %1 (%2): coordinates and heights are multiplied "
                                      "by %3 into metres",
                                      "文件的长度单位为 %1 (%2)：坐标和高程乘以 %3 换算为米"},
                                     {unit, Speak(known->said), factor}));
    }
  }
}

void StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* reading = static_cast<Reading*>(data);
  const std::string_view element = LocalName(name);
  if (element == "Metric" || element == "Imperial") return TakeUnit(reading, attributes);
  if (element != "CgPoint") return;
  reading->in_point = true;
  reading->text.clear();
  reading->desc.clear();
  // A fresh point, so that no name, code or height of the previous CgPoint carries over when this
  // one lacks it.
  reading->point = FoundPoint();
  reading->point.where = Speak({"the CgPoint of line %1", "第%1行的 CgPoint"},
                               {std::to_string(XML_GetCurrentLineNumber(reading->parser))});
  for (size_t i = 0; attributes[i] && attributes[i + 1]; i += 2) {
    std::string_view attribute = LocalName(attributes[i]);
    if (attribute == "name") reading->point.name = attributes[i + 1];
    if (attribute == "code") reading->point.code = attributes[i + 1];
    if (attribute == "desc") reading->desc = attributes[i + 1];
  }
  // Runs after all attributes are seen, so code wins over desc in whichever order they stand; an
  // empty code counts as none.
  if (reading->point.code.empty()) reading->point.code = reading->desc;
}

void Characters(void* data, const XML_Char* text, int length) {
  auto* reading = static_cast<Reading*>(data);
  // Expat may deliver one text in several pieces, even splitting a number, so nothing is parsed
  // until the end tag.
  if (reading->in_point) reading->text.append(text, static_cast<size_t>(length));
}

void EndElement(void* data, const XML_Char* name) {
  auto* reading = static_cast<Reading*>(data);
  // End tags of other elements, inside a point or outside, change nothing.
  if (!reading->in_point || LocalName(name) != "CgPoint") return;
  reading->in_point = false;
  ++reading->count;
  FoundPoint& point = reading->point;
  // "northing easting" or "northing easting elevation", separated by white space.
  std::vector<std::string_view> numbers;
  // Cuts the text into views without copying: "\n 3500000 500000 10.1 " gives three. They point
  // into reading->text and hold until the next CgPoint clears it.
  std::string_view rest(reading->text);
  while (true) {
    size_t begin = rest.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) break;
    rest.remove_prefix(begin);
    // The last number may have no white space after it; the search then gives npos, which min
    // turns into the length of the rest.
    size_t end = std::min(rest.find_first_of(" \t\r\n"), rest.size());
    numbers.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  if (point.name.empty()) {
    reading->writer->Problem(point, Speak({"no name (name)", "没有点名 (name)"}));
    return;
  }
  if (numbers.size() != 2 && numbers.size() != 3) {
    reading->writer->Problem(point, Speak({"the coordinates should be \"north east height\", here are %1 numbers",
                                           "坐标应为“北坐标 东坐标 高程”，此处有 %1 个数"},
                                          {std::to_string(numbers.size())}));
    return;
  }
  std::optional<double> values[3];
  const Text titles[2] = {{"north", "北坐标"}, {"east", "东坐标"}};
  for (size_t i = 0; i < 2; ++i) {
    values[i] = ReadNumberText(numbers[i]);
    if (!values[i]) {
      reading->writer->Problem(point, Speak({"the %1 \"%2\" is not a number", "%1 \"%2\" 不是数"},
                                            {Speak(titles[i]), Shown(std::string(numbers[i]), false)}));
      return;
    }
  }
  if (numbers.size() == 3) {
    // A height that cannot be read does not cost the point: it is reported and the point goes on
    // with north and east alone.
    values[2] = ReadHeightText(numbers[2]);
    if (!values[2]) reading->writer->NoHeight(point, Shown(std::string(numbers[2]), false));
  }
  const double metres = reading->metres;
  // The first number is the north, the second the east. With a file in feet, a north of 1000
  // becomes 304.8.
  point.north = *values[0] * metres;
  point.east = *values[1] * metres;
  if (values[2]) point.height = *values[2] * metres;
  reading->writer->Write(point);
}

}  // namespace

ExportResult WriteLandXmlFile(const std::vector<Point>& points, const std::string& path,
                              const CoordinateSystem& system) {
  ExportResult result;
  TextOutputFile file;
  if (!file.Open(path, &result.message)) return result;
  const auto [date, time] = DateAndTime();
  file.Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
             "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\" date=\"" +
             date + "\" time=\"" + time + "\">\r\n"
             "  <Units>\r\n"
             "    <Metric linearUnit=\"meter\" areaUnit=\"squareMeter\" volumeUnit=\"cubicMeter\" "
             "angularUnit=\"decimal degrees\" directionUnit=\"decimal degrees\"/>\r\n"
             "  </Units>\r\n");
  // A local system has no EPSG code to name, so the element is left out.
  if (!system.IsLocal()) {
    file.Write("  <CoordinateSystem epsgCode=\"" + std::to_string(system.epsg) + "\"/>\r\n");
  }
  file.Write("  <Application name=\"PQV120\" manufacturer=\"PQV120\"/>\r\n  <CgPoints>\r\n");
  std::string line;
  for (const Point& point : points) {
    line = "    <CgPoint name=\"" + XmlEscaped(Cp936ToUtf8(point.name)) + "\"";
    if (!point.code.empty()) line += " code=\"" + XmlEscaped(Cp936ToUtf8(CodeField(point))) + "\"";
    // Millimetres, north before east. A point without height gets two numbers rather than a
    // made-up zero, a form EndElement accepts.
    line += ">" + FormatFixed(point.north, 3) + " " + FormatFixed(point.east, 3);
    if (point.height) line += " " + FormatFixed(*point.height, 3);
    line += "</CgPoint>\r\n";
    file.Write(line);
    ++result.written;
  }
  file.Write("  </CgPoints>\r\n</LandXML>\r\n");
  // Success is decided here, by the close, not by the single writes before it.
  result.ok = file.Close(&result.message);
  return result;
}

ImportResult ReadLandXml(const std::function<size_t(char* buffer, size_t size)>& read,
                         const ImportOptions& options) {
  ImportResult result;
  LineWriter writer(&result, options.strict_names);
  Reading reading;
  reading.writer = &writer;
  XmlParser parser = NewXmlParser();
  if (!parser) {
    result.message = Speak({"cannot begin to read the XML: out of memory", "无法开始读取 XML：内存不足"});
    return result;
  }
  // The callbacks reach the parser, the writer and the point only through reading, so it must be
  // filled and registered before parsing starts.
  reading.parser = parser.get();
  XML_SetUserData(parser.get(), &reading);
  XML_SetElementHandler(parser.get(), StartElement, EndElement);
  XML_SetCharacterDataHandler(parser.get(), Characters);
  if (std::string error = ParseXmlPieces(parser.get(), read); !error.empty()) {
    // The count is saved before the result is replaced; the fresh result drops the points and
    // problems gathered so far, leaving the count for the message alone.
    const size_t read_points = result.points;
    result = ImportResult();
    result.message = !reading.unit_refused.empty()
                         ? reading.unit_refused
                         : Speak({"%1: the file is incomplete or damaged; %2 points were read",
                                  "%1：文件不完整或已损坏，已读到 %2 个点"},
                                 {error, std::to_string(read_points)});
    return result;
  }
  if (reading.count == 0) {
    result.message = Speak({"the file holds no CgPoint", "文件中没有 CgPoint 点"});
    return result;
  }
  writer.Finish();
  result.ok = true;
  return result;
}

ImportResult ReadLandXmlText(std::string_view bytes) {
  // Each call hands over the front of bytes and moves past it: ten bytes and a buffer of four give
  // 4, 4, 2 and then 0, which marks the end.
  return ReadLandXml([&bytes](char* buffer, size_t size) {
    const size_t taken = std::min(size, bytes.size());
    std::memcpy(buffer, bytes.data(), taken);
    bytes.remove_prefix(taken);
    return taken;
  });
}

}  // namespace pqv
