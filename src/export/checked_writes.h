// GDAL's drivers do not all look at what writing a file returned: a full disk
// can leave a GeoJSON or KML cut short with the export reported done. The
// files of an export are therefore written through a file system of GDAL's
// (a name prefix) that passes every call on and keeps the first failed write,
// flush or close of each folder watched. Once the export is cancelled, its
// writes fail, so that its writer stops where it is.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/cancel_token.h"
#include "core/system_files.h"

namespace pqv {

struct WriteWatch;

class CheckedWrites {
 public:
  // Watches the files written under folder (UTF-8), until destroyed; a
  // cancel, when given, stops their writes.
  explicit CheckedWrites(std::string folder, const CancelToken* cancel = nullptr);
  ~CheckedWrites();
  CheckedWrites(const CheckedWrites&) = delete;
  CheckedWrites& operator=(const CheckedWrites&) = delete;

  // The name to give GDAL for a file of the folder.
  static std::string PathFor(const std::string& path);
  // The first write under the folder that failed, if one did.
  std::optional<SystemFailure> Failure() const;
  bool Cancelled() const;

 private:
  std::string folder_;
  std::shared_ptr<WriteWatch> watch_;
};

}  // namespace pqv
