#include "export/kml_points.h"

#include <cmath>
#include <iterator>
#include <map>
#include <set>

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

// The colour of the index-th code: the table's, then hues around the circle
// by the golden angle at three saturations, each colour told apart from
// those before (taken is the set of those).
std::string CodeColour(size_t index, const std::set<std::string>& taken) {
  for (size_t k = index;; k += 7) {
    std::string colour;
    if (k < std::size(kCodeColours)) {
      colour = kCodeColours[k];
    } else {
      const double hue = std::fmod(static_cast<double>(k) * 0.6180339887498949, 1.0) * 6;
      const double saturation = 1.0 - 0.3 * static_cast<double>(k % 3);
      const double value = 1.0 - 0.25 * static_cast<double>((k / 3) % 2);
      const int sector = static_cast<int>(hue);
      const double f = hue - sector;
      const double p = value * (1 - saturation), q = value * (1 - saturation * f),
                   t = value * (1 - saturation * (1 - f));
      const double rgb[6][3] = {{value, t, p}, {q, value, p}, {p, value, t},
                                {p, q, value}, {t, p, value}, {value, p, q}};
      auto hex = [](double channel) {
        constexpr char kDigits[] = "0123456789abcdef";
        const int byte = static_cast<int>(std::lround(channel * 255));
        return std::string{kDigits[byte >> 4], kDigits[byte & 15]};
      };
      const double* c = rgb[sector % 6];
      colour = "ff" + hex(c[2]) + hex(c[1]) + hex(c[0]);  // alpha, blue, green, red
    }
    if (!taken.count(colour)) return colour;
  }
}

// Ids count from 1 while the index counts from 0: index 0 gives "code-1".
std::string StyleId(size_t index) { return "code-" + std::to_string(index + 1); }

// The value goes in as it stands, so text that may hold markup characters must be escaped by the
// caller, as is done for the code.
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
  std::set<std::string> colours;
  for (size_t i = 0; i < codes.size(); ++i) {
    const std::string colour = CodeColour(i, colours);
    colours.insert(colour);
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
    const std::string code = XmlEscaped(Cp936ToUtf8(CodeField(point)));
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
