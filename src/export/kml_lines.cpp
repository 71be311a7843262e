/*
 * Builds the KML text for the coded lines as one string: a schema, then a folder with the styles
 * and a placemark for each line. The vertices are the ready-made coordinate texts in places,
 * picked by point index, so nothing is converted here. The result is a fragment to be put inside a
 * Document.
 */
#include "export/kml_lines.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "core/utf8_text.h"
#include "export/xml_text.h"
#include "linework/aci_colour.h"

namespace pqv {
namespace {

// KML's colour: alpha, blue, green, red. A line without a colour is white's
// opposite on a map, black.
std::string KmlColour(int index) {
  const Rgb rgb = index > 0 ? AciColour(index) : Rgb{};
  // Eight hex digits and the closing NUL. Red 255, green 0, blue 0 gives "ff0000ff", as blue comes
  // before red.
  char text[9];
  std::snprintf(text, sizeof text, "ff%02x%02x%02x", rgb.blue, rgb.green, rgb.red);
  return text;
}

// The value goes in as it stands, so free text has to be escaped by the caller.
std::string SimpleData(const char* name, const std::string& value) {
  return "<SimpleData name=\"" + std::string(name) + "\">" + value + "</SimpleData>";
}

}  // namespace

std::string KmlLinesFolder(const std::vector<CodeLine>& lines, const std::vector<std::string>& places) {
  std::string kml =
      "<Schema name=\"lines\" id=\"lines\">\r\n"
      "\t<SimpleField name=\"code\" type=\"string\"></SimpleField>\r\n"
      "\t<SimpleField name=\"string\" type=\"string\"></SimpleField>\r\n"
      "\t<SimpleField name=\"points\" type=\"int\"></SimpleField>\r\n"
      "</Schema>\r\n<Folder><name>lines</name>\r\n";
  std::map<int, std::string> styles;  // colour index -> style id
  for (const CodeLine& line : lines) {
    // Lines of one colour share a style: the first with colour 3 adds "line-3", later ones add
    // nothing.
    auto [at, added] = styles.try_emplace(line.colour, "line-" + std::to_string(line.colour));
    if (added) {
      kml += "<Style id=\"" + at->second + "\"><LineStyle><color>" + KmlColour(line.colour) +
             "</color><width>2</width></LineStyle><PolyStyle><fill>0</fill></PolyStyle></Style>\r\n";
    }
  }
  for (const CodeLine& line : lines) {
    std::string coordinates;
    for (size_t index : line.points) coordinates += (coordinates.empty() ? "" : " ") + places[index];
    // A place with a height has two commas, as "114.1,30.2,18.5". One vertex without a height is
    // enough to leave altitudeMode out for the whole line, because the mode applies to the
    // geometry and not to single vertices.
    const bool altitude = std::all_of(line.points.begin(), line.points.end(), [&](size_t index) {
      return std::count(places[index].begin(), places[index].end(), ',') == 2;
    });
    kml += "<Placemark><name>" + XmlEscaped(Cp936ToUtf8(line.Name())) + "</name><styleUrl>#" +
           styles[line.colour] + "</styleUrl>\r\n\t<ExtendedData><SchemaData schemaUrl=\"#lines\">" +
           SimpleData("code", XmlEscaped(Cp936ToUtf8(line.code))) +
           SimpleData("string", line.string) +
           SimpleData("points", std::to_string(line.points.size())) +
           "</SchemaData></ExtendedData>\r\n\t";
    const std::string mode = altitude ? "<altitudeMode>absolute</altitudeMode>" : "";
    if (line.closed) {
      // A LinearRing has to repeat its first place at the end, so 3 points give 4 places while the
      // points field says 3. A closed line therefore needs at least one point.
      kml += "<Polygon>" + mode + "<outerBoundaryIs><LinearRing><coordinates>" + coordinates + " " +
             places[line.points.front()] + "</coordinates></LinearRing></outerBoundaryIs></Polygon>";
    } else {
      kml += "<LineString>" + mode + "<coordinates>" + coordinates + "</coordinates></LineString>";
    }
    kml += "</Placemark>\r\n";
  }
  return kml + "</Folder>\r\n";
}

}  // namespace pqv
