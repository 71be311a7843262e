#include "convert/angle_distance.h"

#include <cmath>
#include <string>

#include "convert/conversion_messages.h"
#include "convert/ortiq_line.h"
#include "convert/tqx250_record.h"
#include "core/text_lines.h"

namespace pqv {
namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kMinimumSlopeDistance = 0.05;  // metres; shorter shots are no observation

// The station an observation is reduced from; all zero until the data says otherwise.
struct StationState {
  double north = 0;
  double east = 0;
  double height = 0;
  double instrument_height = 0;
  double target_height = 0;
};

// A 09F1 record. It is not filled up: fields beyond the line read as spaces.
void AppendObservation(std::string_view record, const StationState& station,
                       ConversionOutput& output) {
  std::string_view name = ReadRecordWord(record, 6, 14);
  double slope_distance = ReadRecordNumber(record, 36, 12);
  double zenith = DmsToDegrees(ReadRecordNumber(record, 52));
  double azimuth = DmsToDegrees(ReadRecordNumber(record, 68));
  std::string_view code = ReadRecordWord(record, 84);

  if (zenith > 180) zenith = 360 - zenith;  // second face
  if (!(slope_distance > kMinimumSlopeDistance)) return;

  double horizontal = std::sin(zenith * kRadiansPerDegree) * slope_distance;
  double east = horizontal * std::sin(azimuth * kRadiansPerDegree) + station.east;
  double north = horizontal * std::cos(azimuth * kRadiansPerDegree) + station.north;
  double height = slope_distance * std::cos(zenith * kRadiansPerDegree) +
                  ((station.height + station.instrument_height) - station.target_height);
  AppendOrtiqLine(output, name, code, east, north, height);
}

}  // namespace

double DmsToDegrees(double packed) {
  double sign = packed < 0 ? -1.0 : 1.0;
  double a = std::fabs(packed);
  double degrees = std::trunc(a);
  double minutes = std::trunc((a - degrees) * 100);
  if (minutes >= 99) {
    degrees += 1;
    minutes -= 100;
  }
  double seconds = ((a - degrees) - minutes * 0.01) * 10000;
  if (seconds > 99.9) {
    seconds -= 100;
    minutes += 1;
  }
  return sign * (degrees + (minutes * (1.0 / 60) + seconds * (1.0 / 3600)));
}

ConversionResult ConvertAngleDistance(std::string_view text) {
  return RunConversion([text](ConversionOutput& out) -> std::string {
    StationState station;
    WalkLinesCr(text, [&](std::string_view line) {
      CoordinateRecord record;
      if (ReadCoordinateRecord(line, &record)) {
        AppendOrtiqLine(out, record.name, record.code, record.y, record.x, record.height);
        if (record.is_station) {
          station.north = record.x;
          station.east = record.y;
          station.height = record.height;
          station.instrument_height = record.instrument_height;
        }
      } else if (IsRecordKind(line, "03NM")) {
        station.target_height = ReadRecordNumber(line, 4);
      } else if (IsRecordKind(line, "09F1")) {
        AppendObservation(line, station, out);
      }
    });
    return out.Lines() == 0 ? kConversionFailed : "";
  });
}

}  // namespace pqv
