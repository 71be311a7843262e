/*
 * Streams a KML through expat and turns its placemarks into points of the chosen grid. ReadKml
 * sets up the transformation and the parser, whose callbacks share one Reading: Start opens a
 * Placemark and tracks the elements within it, Characters gathers text, and End files that text by
 * element and parent. When the Placemark closes, TakePlacemark judges what was gathered and either
 * hands a point to the LineWriter or lists a problem. Only one placemark is held at a time, so
 * memory does not grow with elements already read.
 */
#include "export/kml_import.h"

#include <ogr_spatialref.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/language_text.h"
#include "export/csv_columns.h"
#include "export/found_points.h"
#include "export/xml_pieces.h"
#include "points/number_text.h"

namespace pqv {
namespace {

// Drops a namespace prefix, so kml:Placemark and Placemark are treated alike. The view points into
// the caller's string and lasts no longer than it.
std::string_view LocalName(const XML_Char* name) {
  std::string_view full(name);
  size_t colon = full.rfind(':');
  return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

// Expat passes names and values in turn, ended by a null pointer; the result is null when the
// attribute is absent.
const XML_Char* Attribute(const XML_Char** attributes, std::string_view name) {
  for (size_t i = 0; attributes[i] && attributes[i + 1]; i += 2) {
    if (LocalName(attributes[i]) == name) return attributes[i + 1];
  }
  return nullptr;
}

// A description longer than this, or of more than one line, is a note, not a code.
constexpr size_t kLongestDescriptionCode = 255;

// What is gathered between a Placemark's start and end tags. The optionals tell an element that is
// absent from one that is empty.
struct Placemark {
  size_t line = 0;
  std::optional<std::string> name, description, coordinates;
  std::optional<std::string> code_field, height_field;
  bool absolute = false;  // altitudeMode absolute: the altitude is a height
  // How well the field's name matched: 0 for none yet, 1 for another of its names, 2 for its own.
  int code_rank = 0, height_rank = 0;
  size_t points = 0;  // Point elements
  size_t others = 0;  // other geometries
};

// The state the expat callbacks share, reached through the user data pointer. The parser, writer
// and transformation are borrowed and must outlive the parse.
struct Reading {
  XML_Parser parser = nullptr;
  LineWriter* writer = nullptr;
  OGRCoordinateTransformation* to_grid = nullptr;
  int epsg = 0;
  std::optional<Placemark> placemark;
  // The Placemark itself is not in the list, so a size of 1 means one of its direct children.
  std::vector<std::string> elements;  // open within the placemark
  std::string data_name;              // of the Data or SimpleData open
  std::string text;
  size_t placemarks = 0;
  size_t ground_altitudes = 0;  // altitudes not taken: of points on the ground
};

// An extended data field by the header words: its own name ("code") over
// another of its names ("desc"), and never a bare one (Z).
void TakeField(Placemark& placemark, const std::string& name, const std::string& value) {
  const std::optional<HeaderWord> word = HeaderWordOf(name);
  if (!word || word->bare) return;
  // Only a higher rank replaces a value: "code" after "desc" wins, "desc" after "code" is ignored,
  // and of two equal ones the first stays.
  const int rank = CsvFieldName(word->field) == name ? 2 : 1;
  if (word->field == CsvField::kCode && rank > placemark.code_rank) {
    placemark.code_field = value;
    placemark.code_rank = rank;
  } else if (word->field == CsvField::kHeight && rank > placemark.height_rank) {
    placemark.height_field = value;
    placemark.height_rank = rank;
  }
}

void Start(void* data, const XML_Char* full_name, const XML_Char** attributes) {
  auto* reading = static_cast<Reading*>(data);
  const std::string_view name = LocalName(full_name);
  if (name == "Placemark") {
    // A fresh Placemark, so nothing carries over from the one before.
    reading->placemark.emplace();
    reading->placemark->line = XML_GetCurrentLineNumber(reading->parser);
    reading->elements.clear();
    ++reading->placemarks;
    return;
  }
  if (!reading->placemark) return;
  reading->elements.emplace_back(name);
  // Drops white space and text before a child element; for an element without children, End sees
  // its whole text.
  reading->text.clear();
  if (name == "Data" || name == "SimpleData") {
    const XML_Char* field = Attribute(attributes, "name");
    // Kept past this tag, because the text of a Data comes later, in its value child.
    reading->data_name = field ? field : "";
  } else if (name == "Point") {
    // Points inside a MultiGeometry count as well, which is how several points in one placemark
    // are noticed.
    ++reading->placemark->points;
  } else if (name == "LineString" || name == "LinearRing" || name == "Polygon" ||
             name == "Model" || name == "Track") {
    ++reading->placemark->others;
  }
}

void Characters(void* data, const XML_Char* text, int length) {
  auto* reading = static_cast<Reading*>(data);
  // Expat may deliver one run of text in several calls, so it is appended, not assigned.
  if (reading->placemark) reading->text.append(text, static_cast<size_t>(length));
}

// "lon,lat" or "lon,lat,alt", white space around.
bool ReadCoordinates(std::string_view text, double values[3], size_t* count) {
  *count = 0;
  const size_t begin = text.find_first_not_of(" \t\r\n");
  // Blank text succeeds with a count of 0, which lets the caller tell an empty Point from
  // malformed coordinates.
  if (begin == std::string_view::npos) return true;
  text = text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
  while (*count < 3) {
    const size_t comma = text.find(',');
    std::optional<double> value = ReadNumberText(text.substr(0, comma));
    if (!value) return false;
    values[(*count)++] = *value;
    // No comma left means the last number was read: "114.5,30.2,18" ends here with a count of 3.
    // With a fourth number there is still a comma after the third, and the loop runs out into the
    // failure below.
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
  return false;  // more than three numbers, or more than one tuple
}

// Faults of geometry, coordinates or transformation list the placemark and leave it out. A missing
// name or an unreadable height is only reported, and the point is still written.
void TakePlacemark(Reading& reading, const Placemark& placemark) {
  LineWriter& writer = *reading.writer;
  FoundPoint point;
  point.where = Speak({"the Placemark of line %1", "第%1行的 Placemark"}, {std::to_string(placemark.line)});
  point.name = placemark.name.value_or("");
  // A code field wins over the description even when it is empty.
  if (placemark.code_field) {
    point.code = *placemark.code_field;
  } else if (placemark.description && placemark.description->size() <= kLongestDescriptionCode &&
             placemark.description->find('\n') == std::string::npos) {
    point.code = *placemark.description;
  }
  if (placemark.points != 1 || placemark.others > 0) {
    writer.Problem(point, placemark.points == 0 && placemark.others == 0
                              ? Speak({"no coordinates (no Point)", "没有坐标 (没有 Point)"})
                              : Speak({"not one point (a line, an area or several geometries)",
                                       "不是一个点 (线、面或多个几何)"}));
    return;
  }
  double values[3];
  size_t count = 0;
  // The count may be 1 after a successful read, and a longitude alone is no place.
  if (!ReadCoordinates(placemark.coordinates.value_or(""), values, &count) || count == 1) {
    writer.Problem(point, Speak({"the coordinates \"%1\" are not \"longitude,latitude[,altitude]\"",
                                 "坐标 \"%1\" 不是“经度,纬度[,高度]”"},
                                {Shown(placemark.coordinates.value_or(""), false)}));
    return;
  }
  if (count == 0) {
    writer.Problem(point, Speak({"no coordinates (an empty Point)", "没有坐标 (Point 为空)"}));
    return;
  }
  // The file's altitude is not passed through the transformation: z is a dummy 0, and values[2] is
  // used as it stands below. x goes in as longitude and comes out as east.
  double x = values[0], y = values[1], z = 0;
  if (!reading.to_grid->Transform(1, &x, &y, &z)) {
    writer.Problem(point, Speak({"cannot be turned into EPSG:%1", "无法换算到 EPSG:%1"},
                                {std::to_string(reading.epsg)}));
    return;
  }
  point.east = x;
  point.north = y;
  // The height field, where there is one, says the height, or that there is none.
  if (placemark.height_field) {
    // A blank height field leaves the point without a height, even where the coordinates have an
    // absolute altitude.
    if (!IsBlankText(*placemark.height_field)) {
      point.height = ReadHeightText(*placemark.height_field);
      if (!point.height) writer.NoHeight(point, Shown(*placemark.height_field, false));
    }
  } else if (count == 3 && placemark.absolute) {
    point.height = values[2];
  } else if (count == 3) {
    // Without altitudeMode absolute, Google Earth puts the point on the ground.
    ++reading.ground_altitudes;
  }
  if (point.name.empty()) {
    // Numbered one past the writer's count, so P5 when Written() gives 4.
    point.name = "P" + std::to_string(writer.Written() + 1);
    writer.Problem(Speak({"%1: no name: named %2", "%1：没有点名：命名为 %2"}, {point.where, point.name}));
  }
  writer.Write(point);
}

// The closing element is still last in elements while the tests run, so its parent is the one
// before it. It is removed only at the end.
void End(void* data, const XML_Char* full_name) {
  auto* reading = static_cast<Reading*>(data);
  if (!reading->placemark) return;
  const std::string_view name = LocalName(full_name);
  Placemark& placemark = *reading->placemark;
  if (name == "Placemark") {
    // Must come before the reset, since placemark refers into the optional.
    TakePlacemark(*reading, placemark);
    reading->placemark.reset();
    return;
  }
  // The placemark's own name and description, not those of a style or schema inside it.
  const std::string_view parent =
      reading->elements.size() >= 2 ? std::string_view(reading->elements[reading->elements.size() - 2]) : "";
  if (name == "name" && reading->elements.size() == 1) placemark.name = reading->text;
  if (name == "description" && reading->elements.size() == 1) placemark.description = reading->text;
  // Coordinates of lines and rings have another parent and are passed over; their elements were
  // already counted in Start.
  if (name == "coordinates" && parent == "Point") placemark.coordinates = reading->text;
  if (name == "altitudeMode" && parent == "Point") {
    // A search rather than a comparison, so white space around the word does no harm.
    placemark.absolute = reading->text.find("absolute") != std::string::npos;
  }
  // SimpleData holds its text directly, while Data holds it in a value child; in both cases
  // data_name was set by the outer tag.
  if (name == "SimpleData" || (name == "value" && parent == "Data")) {
    TakeField(placemark, reading->data_name, reading->text);
  }
  if (!reading->elements.empty()) reading->elements.pop_back();
  // Keeps a child's text from being taken as part of its parent's.
  reading->text.clear();
}

}  // namespace

ImportResult ReadKml(const std::function<size_t(char* buffer, size_t size)>& read,
                     const ImportOptions& options) {
  std::string error;
  std::unique_ptr<OGRSpatialReference> grid, degrees;
  // A local system has no known place on earth, so degrees cannot be turned into it.
  if (options.system.IsLocal()) {
    return ImportRefused(Speak({"the points of a KML are in degrees: give the system to turn them into with --crs "
                                "EPSG:N (as EPSG:4547, CGCS2000 3-degree Gauss-Kruger, central meridian 114E)",
                                "KML 的点位是经纬度：请用 --crs EPSG:N 给出要换算到的坐标系 "
                                "(如 EPSG:4547，CGCS2000 3度带高斯-克吕格 中央子午线 114E)"}));
  }
  grid = GridReferenceOf(options.system, &error);
  degrees = SpatialReferenceOf(CoordinateSystem{4326}, &error);
  if (!grid || !degrees) return ImportRefused(error);
  // From degrees to the grid, the reverse of what an export needs.
  std::unique_ptr<OGRCoordinateTransformation> to_grid(
      OGRCreateCoordinateTransformation(degrees.get(), grid.get()));
  if (!to_grid) {
    return ImportRefused(Speak({"PROJ cannot turn degrees into EPSG:%1", "PROJ 无法把经纬度换算到 EPSG:%1"},
                               {std::to_string(options.system.epsg)}));
  }

  ImportResult result;
  // The writer fills result through a pointer, so result has to stay in place until Finish.
  LineWriter writer(&result, options.strict_names);
  Reading reading;
  reading.writer = &writer;
  reading.to_grid = to_grid.get();
  reading.epsg = options.system.epsg;
  XmlParser parser = NewXmlParser();
  if (!parser) return ImportRefused(Speak({"cannot begin to read the XML: out of memory", "无法开始读取 XML：内存不足"}));
  reading.parser = parser.get();
  XML_SetUserData(parser.get(), &reading);
  XML_SetElementHandler(parser.get(), Start, End);
  XML_SetCharacterDataHandler(parser.get(), Characters);
  // An error partway refuses the whole import: the points read so far are counted in the message,
  // but their lines are not returned.
  if (std::string why = ParseXmlPieces(parser.get(), read); !why.empty()) {
    return ImportRefused(Speak({"%1: the file is incomplete or damaged, %2 points were read",
                                "%1：文件不完整或已损坏，已读到 %2 个点"},
                               {why, std::to_string(result.points)}));
  }
  // Only a file without a single Placemark is refused. If there were some and none could be taken,
  // the result is still ok, with the reasons among its problems.
  if (reading.placemarks == 0) return ImportRefused(Speak({"the file holds no Placemark", "文件中没有 Placemark"}));
  // Said once with the number of points, not once a point.
  if (reading.ground_altitudes > 0) {
    writer.Problem(Speak({"the altitudes of %1 points are not taken as heights: their altitudeMode is not absolute, "
                          "they lie on the ground",
                          "%1 个点的高度未作高程：其 altitudeMode 不是 absolute，点贴在地面上"},
                         {std::to_string(reading.ground_altitudes)}));
  }
  writer.Finish();
  result.ok = true;
  return result;
}

}  // namespace pqv
