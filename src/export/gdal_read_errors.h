// GDAL's errors while a file is read. A driver that meets a file cut short or
// a line too long says so through GDAL's error handler and then gives no more
// features, which would otherwise pass for the end of the file.
#pragma once

#include <string>

namespace pqv {

// Catches the errors GDAL raises on this thread while it lives.
class GdalReadErrors {
 public:
  GdalReadErrors();
  ~GdalReadErrors();
  GdalReadErrors(const GdalReadErrors&) = delete;
  GdalReadErrors& operator=(const GdalReadErrors&) = delete;

  bool Failed() const { return !first_failure_.empty(); }
  const std::string& FirstFailure() const { return first_failure_; }  // GDAL's words

  void Take(int error_class, const char* message);

 private:
  std::string first_failure_;
};

}  // namespace pqv
