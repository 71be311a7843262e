// The two messages a conversion shows when it cannot convert (UTF-8).
#pragma once

namespace pqv {

inline constexpr const char* kConversionFailed = "转换失败";
inline constexpr const char* kWrongFileFormat = "文件格式不正确";

}  // namespace pqv
