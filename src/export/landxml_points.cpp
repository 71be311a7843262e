#include "export/landxml_points.h"

#include <expat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>

#include "core/language_text.h"
#include "core/cp936_text.h"
#include "core/numbers.h"
#include "core/utf8_text.h"
#include "export/found_points.h"
#include "export/text_output_file.h"
#include "export/xml_text.h"
#include "points/number_text.h"

namespace pqv {
namespace {

// "2026-12-25" and "09:54:40", UTC: LandXML wants the date and time it was written.
std::pair<std::string, std::string> DateAndTime() {
  using namespace std::chrono;
  const auto now = floor<seconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day date(day);
  const hh_mm_ss time(now - day);
  auto two = [](long long value) { return (value < 10 ? "0" : "") + std::to_string(value); };
  return {std::to_string(static_cast<int>(date.year())) + "-" +
              two(static_cast<unsigned>(date.month())) + "-" + two(static_cast<unsigned>(date.day())),
          two(time.hours().count()) + ":" + two(time.minutes().count()) + ":" +
              two(time.seconds().count())};
}

std::string_view LocalName(const XML_Char* name) {
  std::string_view full(name);
  size_t colon = full.rfind(':');
  return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

// LandXML from Chinese programs may say encoding="GB2312" (or GBK): expat
// knows only UTF-8, UTF-16 and Latin-1 itself, so code page 936 is given to
// it here, a lead byte and its trail byte a character.
int ConvertCp936Pair(void*, const char* pair) {
  const std::u16string character = Cp936ToDisplay(std::string_view(pair, 2));
  return character.size() == 1 ? character[0] : -1;
}

int TakeCp936Encoding(void*, const XML_Char* name, XML_Encoding* info) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (upper != "GB2312" && upper != "GBK" && upper != "CP936" && upper != "GB18030") {
    return XML_STATUS_ERROR;
  }
  for (int byte = 0; byte < 256; ++byte) {
    if (byte < 0x80) {
      info->map[byte] = byte;
    } else if (byte == 0x80) {
      info->map[byte] = 0x20AC;  // the euro sign
    } else {
      info->map[byte] = byte == 0xFF ? -1 : -2;  // a lead byte: two bytes a character
    }
  }
  info->data = nullptr;
  info->convert = ConvertCp936Pair;
  info->release = nullptr;
  return XML_STATUS_OK;
}

// What the parser gathers of the CgPoint it is in.
struct Reading {
  XML_Parser parser = nullptr;
  LineWriter* writer = nullptr;
  bool in_point = false;
  FoundPoint point;
  std::string text;
  size_t count = 0;
};

void StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* reading = static_cast<Reading*>(data);
  if (LocalName(name) != "CgPoint") return;
  reading->in_point = true;
  reading->text.clear();
  reading->point = FoundPoint();
  reading->point.where = Speak({"the CgPoint of line %1", "第%1行的 CgPoint"},
                               {std::to_string(XML_GetCurrentLineNumber(reading->parser))});
  for (size_t i = 0; attributes[i] && attributes[i + 1]; i += 2) {
    std::string_view attribute = LocalName(attributes[i]);
    if (attribute == "name") reading->point.name = attributes[i + 1];
    if (attribute == "code") reading->point.code = attributes[i + 1];
  }
}

void Characters(void* data, const XML_Char* text, int length) {
  auto* reading = static_cast<Reading*>(data);
  if (reading->in_point) reading->text.append(text, static_cast<size_t>(length));
}

void EndElement(void* data, const XML_Char* name) {
  auto* reading = static_cast<Reading*>(data);
  if (!reading->in_point || LocalName(name) != "CgPoint") return;
  reading->in_point = false;
  ++reading->count;
  FoundPoint& point = reading->point;
  // "northing easting" or "northing easting elevation", separated by white space.
  std::vector<std::string_view> numbers;
  std::string_view rest(reading->text);
  while (true) {
    size_t begin = rest.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) break;
    rest.remove_prefix(begin);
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
  const Text titles[3] = {{"north", "北坐标"}, {"east", "东坐标"}, {"height", "高程"}};
  for (size_t i = 0; i < numbers.size(); ++i) {
    values[i] = ReadNumberText(numbers[i]);
    if (!values[i]) {
      reading->writer->Problem(point, Speak({"the %1 \"%2\" is not a number", "%1 \"%2\" 不是数"},
                                            {Speak(titles[i]), numbers[i]}));
      return;
    }
  }
  point.north = *values[0];
  point.east = *values[1];
  point.height = values[2];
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
  if (!system.IsLocal()) {
    file.Write("  <CoordinateSystem epsgCode=\"" + std::to_string(system.epsg) + "\"/>\r\n");
  }
  file.Write("  <Application name=\"PQV120\" manufacturer=\"PQV120\"/>\r\n  <CgPoints>\r\n");
  std::string line;
  for (const Point& point : points) {
    line = "    <CgPoint name=\"" + XmlEscaped(Cp936ToUtf8(point.name)) + "\"";
    if (!point.code.empty()) line += " code=\"" + XmlEscaped(Cp936ToUtf8(point.code)) + "\"";
    line += ">" + FormatFixed(point.north, 3) + " " + FormatFixed(point.east, 3);
    if (point.height) line += " " + FormatFixed(*point.height, 3);
    line += "</CgPoint>\r\n";
    file.Write(line);
    ++result.written;
  }
  file.Write("  </CgPoints>\r\n</LandXML>\r\n");
  result.ok = file.Close(&result.message);
  return result;
}

ImportResult ReadLandXml(const std::function<size_t(char* buffer, size_t size)>& read) {
  ImportResult result;
  LineWriter writer(&result);
  Reading reading;
  reading.writer = &writer;
  std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
      XML_ParserCreate(nullptr), XML_ParserFree);
  if (!parser) {
    result.message = Speak({"cannot begin to read the XML: out of memory", "无法开始读取 XML：内存不足"});
    return result;
  }
  reading.parser = parser.get();
  XML_SetUserData(parser.get(), &reading);
  XML_SetElementHandler(parser.get(), StartElement, EndElement);
  XML_SetCharacterDataHandler(parser.get(), Characters);
  XML_SetUnknownEncodingHandler(parser.get(), TakeCp936Encoding, nullptr);
  constexpr size_t kPiece = 1 << 16;
  bool last = false;
  while (!last) {
    void* buffer = XML_GetBuffer(parser.get(), static_cast<int>(kPiece));
    if (!buffer) {
      result.message = Speak({"cannot read the XML: out of memory", "无法读取 XML：内存不足"});
      return result;
    }
    const size_t filled = read(static_cast<char*>(buffer), kPiece);
    last = filled == 0;
    if (XML_ParseBuffer(parser.get(), static_cast<int>(filled), last) == XML_STATUS_ERROR) {
      result.message = Speak({"line %1, column %2 is not sound XML (%3): the file is incomplete or damaged; %4 "
                              "points were read",
                              "第%1行第%2列不是正确的 XML (%3)：文件不完整或已损坏，已读到 %4 个点"},
                             {std::to_string(XML_GetCurrentLineNumber(parser.get())),
                              std::to_string(XML_GetCurrentColumnNumber(parser.get()) + 1),
                              XML_ErrorString(XML_GetErrorCode(parser.get())), std::to_string(result.points)});
      result.text.clear();
      result.points = 0;
      return result;
    }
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
  return ReadLandXml([&bytes](char* buffer, size_t size) {
    const size_t taken = std::min(size, bytes.size());
    std::memcpy(buffer, bytes.data(), taken);
    bytes.remove_prefix(taken);
    return taken;
  });
}

}  // namespace pqv
