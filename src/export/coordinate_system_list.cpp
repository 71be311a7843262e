/*
 * Copies PROJ's EPSG list, fetched through GDAL, into one vector that lasts as long as the
 * process, and looks codes up in it. The vector is filled and sorted inside call_once and handed
 * out as const, so threads may share it and pointers to its elements stay valid. The binary search
 * depends on that sort.
 */
#include "export/coordinate_system_list.h"

#include <ogr_srs_api.h>

#include <algorithm>
#include <charconv>
#include <mutex>

#include "export/gdal_runtime.h"

namespace pqv {

const std::vector<KnownCoordinateSystem>& KnownCoordinateSystems() {
  static std::vector<KnownCoordinateSystem> known;
  static std::once_flag once;
  std::call_once(once, [] {
    // Through GDAL, whose PROJ context has the search path of a shipped proj.db.
    StartGdal();
    int count = 0;
    OSRCRSInfo** list = OSRGetCRSInfoListFromDatabase("EPSG", nullptr, &count);
    // A null list skips the loop and leaves the vector empty.
    for (int i = 0; list && i < count; ++i) {
      const OSRCRSInfo& info = *list[i];
      const bool geographic = info.eType == OSR_CRS_TYPE_GEOGRAPHIC_2D;
      if (info.bDeprecated || (!geographic && info.eType != OSR_CRS_TYPE_PROJECTED)) continue;
      KnownCoordinateSystem system;
      const std::string_view code(info.pszCode ? info.pszCode : "");
      if (std::from_chars(code.data(), code.data() + code.size(), system.epsg).ec != std::errc()) {
        continue;
      }
      system.name = info.pszName ? info.pszName : "";
      system.area = info.pszAreaName ? info.pszAreaName : "";
      system.geographic = geographic;
      known.push_back(std::move(system));
    }
    OSRDestroyCRSInfoList(list);
    std::sort(known.begin(), known.end(),
              [](const auto& a, const auto& b) { return a.epsg < b.epsg; });
  });
  return known;
}

const KnownCoordinateSystem* FindKnownCoordinateSystem(int epsg) {
  const std::vector<KnownCoordinateSystem>& known = KnownCoordinateSystems();
  // lower_bound stops at the first code not less than epsg, which for an unlisted code is the next
  // higher one or the end; hence both checks below.
  auto found = std::lower_bound(known.begin(), known.end(), epsg,
                                [](const KnownCoordinateSystem& s, int code) { return s.epsg < code; });
  return found != known.end() && found->epsg == epsg ? &*found : nullptr;
}

}  // namespace pqv
