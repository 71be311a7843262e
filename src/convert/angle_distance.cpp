/*
 * Reduces angle and distance records to coordinates. ReadAngleDistance walks the text with one
 * StationState: station and target height records change it, and an observation is reduced from
 * what it holds at that moment, so the order of the lines decides the result. ConvertAngleDistance
 * is a sink on that walk and writes only the coordinate records and the reduced observations.
 */
#include "convert/angle_distance.h"

#include <cmath>
#include <string>

#include "convert/code_words.h"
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
void ReduceObservation(const StationState& station, AngleDistanceLine* line) {
  // The caller must have set line->line, since the record is read from there.
  std::string_view record = line->line;
  line->name = ReadRecordWord(record, 6, 14);
  line->slope_distance = ReadRecordNumber(record, 36, 12);
  double zenith = DmsToDegrees(ReadRecordNumber(record, 52));
  double azimuth = DmsToDegrees(ReadRecordNumber(record, 68));
  line->code = ReadRecordWord(record, 84);
  // substr throws when it starts beyond the end, so a record shorter than 84 bytes gets an empty
  // view instead.
  line->code_words = WordsAfterFirst(record.size() > 84 ? record.substr(84) : std::string_view());

  // 274.2945 unpacks to 274.4958333 and becomes 85.5041667, the same zenith as 85.3015 in the
  // first face.
  if (zenith > 180) zenith = 360 - zenith;  // second face
  // Written as a negated "greater than" so that NaN, which fails every such comparison, lands here
  // too and gives no point.
  if (!(line->slope_distance > kMinimumSlopeDistance)) {
    line->kind = AngleDistanceLine::Kind::kShortObservation;
    return;
  }
  line->kind = AngleDistanceLine::Kind::kObservation;
  double horizontal = std::sin(zenith * kRadiansPerDegree) * line->slope_distance;
  // The azimuth runs clockwise from north, so its sine belongs to east and its cosine to north.
  line->east = horizontal * std::sin(azimuth * kRadiansPerDegree) + station.east;
  line->north = horizontal * std::cos(azimuth * kRadiansPerDegree) + station.north;
  line->height = line->slope_distance * std::cos(zenith * kRadiansPerDegree) +
                 ((station.height + station.instrument_height) - station.target_height);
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
  // 90.3 is stored slightly low, so it truncates to 29 minutes and leaves nearly 100 seconds; the
  // carry below makes that 30 minutes and about 0 seconds, hence 90.5.
  double seconds = ((a - degrees) - minutes * 0.01) * 10000;
  if (seconds > 99.9) {
    seconds -= 100;
    minutes += 1;
  }
  return sign * (degrees + (minutes * (1.0 / 60) + seconds * (1.0 / 3600)));
}

void ReadAngleDistance(std::string_view text, const AngleDistanceSink& sink) {
  StationState station;
  WalkLinesCr(text, [&](std::string_view record) {
    AngleDistanceLine line;
    line.line = record;
    if (ReadCoordinateRecord(record, &line.record)) {
      line.kind = AngleDistanceLine::Kind::kCoordinates;
      // The target height is left alone, so one given before a new station still holds for it.
      if (line.record.is_station) {
        station.north = line.record.x;
        station.east = line.record.y;
        station.height = line.record.height;
        station.instrument_height = line.record.instrument_height;
      }
    } else if (IsRecordKind(record, "03NM")) {
      line.kind = AngleDistanceLine::Kind::kTargetHeight;
      line.target_height = station.target_height = ReadRecordNumber(record, 4);
    } else if (IsRecordKind(record, "09F1")) {
      ReduceObservation(station, &line);
    }
    sink(line);
  });
}

ConversionResult ConvertAngleDistance(std::string_view text) {
  // RunConversion may call this twice; each walk starts with a fresh station, so both runs write
  // the same bytes.
  return RunConversion([text](ConversionOutput& out) -> std::string {
    ReadAngleDistance(text, [&](const AngleDistanceLine& line) {
      if (line.kind == AngleDistanceLine::Kind::kCoordinates) {
        const CoordinateRecord& record = line.record;
        // The record keeps north in x and east in y, and the line wants east first.
        AppendOrtiqLine(out, record.name, record.code, record.y, record.x, record.height);
      } else if (line.kind == AngleDistanceLine::Kind::kObservation) {
        AppendOrtiqLine(out, line.name, line.code, line.east, line.north, line.height);
      }
    });
    return out.Lines() == 0 ? kConversionFailed : "";
  });
}

}  // namespace pqv
