#include "export/kml_points.h"

#include <map>

#include "core/numbers.h"
#include "core/utf8_text.h"
#include "export/grid_to_degrees.h"
#include "export/kml_lines.h"
#include "export/text_output_file.h"
#include "export/xml_text.h"

namespace pqv {
namespace {

// Colours told apart on a map and on aerial images, as KML writes them
// (alpha, blue, green, red), taken by the codes in the order they come.
constexpr const char* kCodeColours[] = {
    "ff0000ff", "ff00ffff", "ff00ff00", "ffffff00", "ffff0000", "ffff00ff",
    "ff0080ff", "ff80ff00", "ffff8000", "ff8000ff", "ff808080", "ffffffff",
};

std::string StyleId(size_t index) { return "code-" + std::to_string(index + 1); }

std::string SimpleData(const char* name, const std::string& value) {
  return "<SimpleData name=\"" + std::string(name) + "\">" + value + "</SimpleData>";
}

}  // namespace

ExportResult WriteKmlFile(const std::vector<Point>& points, const std::string& path,
                          const CoordinateSystem& system, const std::vector<CodeLine>& lines) {
  ExportResult result;
  GridToDegrees to_degrees;
  if (!to_degrees.Start(system, &result.message)) return result;
  std::map<std::string, size_t> styles;  // code (code page 936) -> its style
  std::vector<const std::string*> codes;
  for (const Point& point : points) {
    auto [at, added] = styles.try_emplace(point.code, styles.size());
    if (added) codes.push_back(&at->first);
  }

  TextOutputFile file;
  if (!file.Open(path, &result.message)) return result;
  file.Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
             "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n<Document>\r\n"
             "<name>points</name>\r\n");
  for (size_t i = 0; i < codes.size(); ++i) {
    const char* colour = kCodeColours[i % std::size(kCodeColours)];
    file.Write("<Style id=\"" + StyleId(i) + "\"><IconStyle><color>" + colour +
               "</color></IconStyle><LabelStyle><color>" + colour +
               "</color></LabelStyle></Style>\r\n");
  }
  file.Write("<Schema name=\"points\" id=\"points\">\r\n"
             "\t<SimpleField name=\"code\" type=\"string\"></SimpleField>\r\n"
             "\t<SimpleField name=\"east\" type=\"double\"></SimpleField>\r\n"
             "\t<SimpleField name=\"north\" type=\"double\"></SimpleField>\r\n"
             "\t<SimpleField name=\"height\" type=\"double\"></SimpleField>\r\n"
             "\t<SimpleField name=\"role\" type=\"string\"></SimpleField>\r\n"
             "\t<SimpleField name=\"line\" type=\"int\"></SimpleField>\r\n"
             "</Schema>\r\n<Folder><name>points</name>\r\n");
  std::string placemark;
  std::vector<std::string> places;  // the points' coordinates, for the lines
  if (!lines.empty()) places.reserve(points.size());
  for (const Point& point : points) {
    double longitude, latitude, height;
    if (!to_degrees.Transform(point, &longitude, &latitude, &height, &result.message)) {
      return result;
    }
    // Nine decimals of a degree are a tenth of a millimetre.
    std::string coordinates = FormatFixed(longitude, 9) + "," + FormatFixed(latitude, 9);
    if (point.height) coordinates += "," + FormatFixed(*point.height, 3);
    if (!lines.empty()) places.push_back(coordinates);
    // The code also as the description: readers of KML that know no
    // extended data (GDAL's own KML driver among them) still show it.
    const std::string code = XmlEscaped(Cp936ToUtf8(point.code));
    placemark = "<Placemark><name>" + XmlEscaped(Cp936ToUtf8(point.name)) + "</name>" +
                (code.empty() ? "" : "<description>" + code + "</description>") + "<styleUrl>#" +
                StyleId(styles[point.code]) +
                "</styleUrl>\r\n\t<ExtendedData><SchemaData schemaUrl=\"#points\">" +
                SimpleData("code", code) +
                SimpleData("east", FormatFixed(point.east, 3)) +
                SimpleData("north", FormatFixed(point.north, 3));
    if (point.height) placemark += SimpleData("height", FormatFixed(*point.height, 3));
    placemark += SimpleData("role", std::string(PointRoleName(point.role))) +
                 SimpleData("line", std::to_string(point.line)) +
                 "</SchemaData></ExtendedData>\r\n\t<Point>" +
                 (point.height ? "<altitudeMode>absolute</altitudeMode>" : "") + "<coordinates>" +
                 coordinates + "</coordinates></Point></Placemark>\r\n";
    file.Write(placemark);
    ++result.written;
  }
  file.Write("</Folder>\r\n");
  if (!lines.empty()) file.Write(KmlLinesFolder(lines, places));
  file.Write("</Document>\r\n</kml>\r\n");
  if (std::string outside = to_degrees.OutsideWarning(points.size()); !outside.empty()) {
    result.warnings.push_back(outside);
  }
  result.ok = file.Close(&result.message);
  return result;
}

}  // namespace pqv
