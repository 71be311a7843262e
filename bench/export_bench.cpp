// Exporting 100,000 points to each format, against ogr2ogr (gdal-bin) doing
// the same export from a CSV of the same points, timed in the same iterations.
// The DXF export writes a block reference with three attributes a point,
// which GDAL cannot write: ogr2ogr writes as many entities, the point and its
// three labels (name, height, code), from a CSV of one row an entity. The
// target: the DXF export within 2 times ogr2ogr's time (x_ogr2ogr <= 2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_size.h"
#include "core/numbers.h"
#include "export/point_export.h"

namespace {

using Clock = std::chrono::steady_clock;
const size_t kPoints = pqv::bench::BenchSize<size_t>(100000, 1000);
// In the run's scratch folder (TMPDIR; scripts/bench.sh makes and removes it).
const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "pqv120-export-bench";

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// A site of 100,000 points (1,000 in a small run) on a 1-metre grid near the central meridian of
// EPSG:4547, in 20 codes.
const std::vector<pqv::Point>& Site() {
  static const std::vector<pqv::Point> points = [] {
    std::vector<pqv::Point> site(kPoints);
    for (size_t i = 0; i < kPoints; ++i) {
      site[i].name = "P" + std::to_string(i + 1);
      site[i].code = "C" + std::to_string(i % 20);
      site[i].east = 500000.0 + static_cast<double>(i % 316);
      site[i].north = 3500000.0 + static_cast<double>(i / 316);
      site[i].height = 10.0 + static_cast<double>(i % 97) * 0.01;
      site[i].line = static_cast<uint32_t>(i + 1);
    }
    return site;
  }();
  return points;
}

// The same points as a CSV for ogr2ogr to read.
const std::string& SiteCsv() {
  static const std::string path = [] {
    std::filesystem::create_directories(kFolder);
    std::string csv = (kFolder / "site.csv").string();
    pqv::ExportOptions options;
    pqv::ExportPoints(Site(), csv, options);
    return csv;
  }();
  return path;
}

// The DXF export's entities for ogr2ogr: a row for each point and each label,
// a label's text and size in its style.
const std::string& DxfEntitiesCsv() {
  static const std::string path = [] {
    std::filesystem::create_directories(kFolder);
    std::string csv = (kFolder / "entities.csv").string();
    std::ofstream out(csv, std::ios::binary);
    out << "east,north,height,layer,style\r\n";
    auto row = [&](double east, double north, double height, const std::string& layer,
                   const std::string& text) {
      out << pqv::FormatFixed(east, 3) << ',' << pqv::FormatFixed(north, 3) << ','
          << pqv::FormatFixed(height, 3) << ',' << layer << ',';
      if (!text.empty()) out << "\"LABEL(f:\"\"SimSun\"\",t:\"\"" << text << "\"\",s:0.5g)\"";
      out << "\r\n";
    };
    for (const pqv::Point& p : Site()) {
      const double h = *p.height;
      row(p.east, p.north, h, p.code, "");
      row(p.east + 0.25, p.north + 0.15, h, "POINT_NAME", p.name);
      row(p.east + 0.25, p.north - 0.65, h, "POINT_HEIGHT", pqv::FormatFixed(h, 3));
      row(p.east + 0.25, p.north - 1.45, h, "POINT_CODE", p.code);
    }
    return csv;
  }();
  return path;
}

// ogr2ogr writes with GDAL's driver of the format, or the one named where the
// program writes the format itself (KML).
void RunExport(benchmark::State& state, pqv::ExportFormat format, const char* ogr2ogr_options,
               const char* ogr2ogr_driver = nullptr) {
  if (std::system("command -v ogr2ogr >/dev/null 2>&1") != 0) {
    state.SkipWithError("ogr2ogr (gdal-bin) is not installed");
    return;
  }
  const pqv::ExportFormatInfo& info = pqv::FormatInfo(format);
  const std::string ours = (kFolder / ("ours" + std::string(info.extension))).string();
  const std::string theirs = (kFolder / ("ogr2ogr" + std::string(info.extension))).string();
  const bool dxf = format == pqv::ExportFormat::kDxf;
  const std::string driver = ogr2ogr_driver ? ogr2ogr_driver : std::string(info.driver);
  const std::string command = "ogr2ogr -overwrite -f \"" + driver + "\" " +
                              theirs + " " + (dxf ? DxfEntitiesCsv() : SiteCsv()) +
                              " -oo X_POSSIBLE_NAMES=east -oo Y_POSSIBLE_NAMES=north"
                              " -oo Z_POSSIBLE_NAMES=height " + ogr2ogr_options;
  pqv::ExportOptions options;
  options.format = format;
  if (info.geographic || info.carries_crs) options.system.epsg = 4547;

  double exporting = 0, baseline = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    pqv::ExportResult result = pqv::ExportPoints(Site(), ours, options);
    double took = Seconds(start);
    exporting += took;
    state.SetIterationTime(took);
    if (!result.ok) {
      state.SkipWithError(result.message.c_str());
      return;
    }
    std::filesystem::remove(theirs);
    start = Clock::now();
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
      state.SkipWithError("ogr2ogr failed");
      return;
    }
    baseline += Seconds(start);
  }
  state.counters["points"] = static_cast<double>(kPoints);
  state.counters["x_ogr2ogr"] = exporting / baseline;
  if (dxf && !pqv::bench::SmallRun() && exporting > 2 * baseline) {
    state.SkipWithError("the DXF export took more than 2 times ogr2ogr's time");
  }
}

void BM_ExportDxf(benchmark::State& state) {
  RunExport(state, pqv::ExportFormat::kDxf,
            "-dialect OGRSQL -sql \"SELECT layer AS Layer, style AS OGR_STYLE FROM entities\"");
}
void BM_ExportCsv(benchmark::State& state) { RunExport(state, pqv::ExportFormat::kCsv, ""); }
void BM_ExportGeoJson(benchmark::State& state) {
  RunExport(state, pqv::ExportFormat::kGeoJson, "-s_srs EPSG:4547 -t_srs EPSG:4326");
}
void BM_ExportKml(benchmark::State& state) {
  RunExport(state, pqv::ExportFormat::kKml, "-s_srs EPSG:4547 -t_srs EPSG:4326", "KML");
}
void BM_ExportGpkg(benchmark::State& state) {
  RunExport(state, pqv::ExportFormat::kGpkg, "-a_srs EPSG:4547");
}
void BM_ExportShp(benchmark::State& state) {
  RunExport(state, pqv::ExportFormat::kShp, "-a_srs EPSG:4547 -lco ENCODING=UTF-8");
}

BENCHMARK(BM_ExportDxf)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsv)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportGeoJson)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportKml)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportGpkg)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportShp)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
