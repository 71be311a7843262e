// The ids the tests send for the commands of the kinds of data, as the menus
// have always had them; the commands themselves are rows of kinds/data_kinds.cpp.
#pragma once

namespace pqv::cmd {

constexpr int kConvertTqx100Coordinates = 32771;
constexpr int kDownloadTqx100 = 32773;
constexpr int kUploadTqx100Coordinates = 32776;
constexpr int kUploadTqx100PointCodes = 32777;
constexpr int kConvertPointCodes = 32779;
constexpr int kUploadTqx250Coordinates = 32780;
constexpr int kUploadPqv900Coordinates = 32781;
constexpr int kConvertTqx250Coordinates = 32782;
constexpr int kConvertPqv900Coordinates = 32783;
constexpr int kDownloadTqx250 = 32784;
constexpr int kDownloadPqv900 = 32785;
constexpr int kUploadFeatureCodes = 32786;
constexpr int kUploadAlignment = 32787;
constexpr int kConvertAngleDistance = 32788;

}  // namespace pqv::cmd
