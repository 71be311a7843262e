/*
 * Pushes a handler on the thread's GDAL stack for the object's lifetime; the object travels as
 * user data, so Catch can hand errors to Take.
 */
#include "export/gdal_read_errors.h"

#include "core/language_text.h"

#include <cpl_error.h>

namespace pqv {
namespace {

void CPL_STDCALL Catch(CPLErr error_class, CPLErrorNum, const char* message) {
  auto* errors = static_cast<GdalReadErrors*>(CPLGetErrorHandlerUserData());
  if (errors) errors->Take(static_cast<int>(error_class), message);
}

}  // namespace

GdalReadErrors::GdalReadErrors() { CPLPushErrorHandlerEx(Catch, this); }

GdalReadErrors::~GdalReadErrors() { CPLPopErrorHandler(); }

void GdalReadErrors::Take(int error_class, const char* message) {
  // Warnings rank lower and pass; an empty message gets words, since Failed() tests for text.
  if (error_class >= CE_Failure && first_failure_.empty()) {
    first_failure_ = message && *message ? message : Speak({"GDAL reported an error", "GDAL 报告了错误"});
  }
}

}  // namespace pqv
