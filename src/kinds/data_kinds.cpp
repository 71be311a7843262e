/*
 * Three constant tables tie each kind of data, each upload and each instrument to its functions,
 * menu command and example file; the functions below only search those tables or hand them out.
 * Rows of the first two refer to an instrument by its transfer mode, and command ids and menu
 * places must differ across all three. Lookups return the address of a row, not a copy, so a
 * result stays valid for the whole run and can be compared by pointer. Row order carries meaning,
 * since listings and detection follow it.
 */
#include "kinds/data_kinds.h"

#include "convert/angle_distance.h"
#include "convert/pcode_encoding.h"
#include "convert/pqv900_coordinates.h"
#include "convert/tqx100_coordinates.h"
#include "convert/tqx250_coordinates.h"
#include "kinds/command_ids.h"
#include "points/kind_rules.h"
#include "points/read_points.h"
#include "upload/alignment_upload.h"
#include "upload/feature_code_upload.h"
#include "upload/point_code_upload.h"
#include "upload/pqv900_coordinate_upload.h"
#include "upload/tqx100_coordinate_upload.h"
#include "upload/tqx250_coordinate_upload.h"

namespace pqv {
namespace {

using enum KindMenu;
using enum ConvertedText;

// The order settles ties in the detection: a text that gives ortiq and pqv900 equally many points
// lists ortiq first. A row with a point reader also needs its rule, which the detection calls
// without a null check, and its plan name. The pcode row has no reader and so stays out of the
// detection.
constexpr DataKind kDataKinds[] = {
    {"ortiq", "ORTIQ coordinate lines", "ORTIQ 坐标行", 0, nullptr, kOrtiqLines,
     ReadOrtiqPointSet, FitsOrtiqLines, "ORTIQ坐标", {}, "ortiq-coordinates.txt"},
    {"tqx100", "TQX100 coordinate download", "TQX100 坐标下传数据", 1, ConvertTqx100Coordinates, kOrtiqLines,
     ReadTqx100PointSet, FitsTqx100Blocks, "TQX100坐标",
     {cmd::kConvertTqx100Coordinates, "ORTIQ坐标(TQX100)(&C)\tCtrl+C", "将当前TQX100数据转换成ORTIQ坐标格式",
      {kConversion, 1, 1}},
     "tqx100-coordinates.download.txt"},
    {"tqx250", "TQX200/250 coordinate download", "TQX200/250 坐标下传数据", 2, ConvertTqx250Coordinates, kOrtiqLines,
     ReadTqx250PointSet, FitsTqx250Records, "TQX200/250坐标",
     {cmd::kConvertTqx250Coordinates, "ORTIQ坐标(TQX200/250)(&K)\tCtrl+K", "将当前TQX250数据转换成ORTIQ坐标格式",
      {kConversion, 1, 2}},
     "tqx250-coordinates.download.txt"},
    {"angles", "TQX200/250 angle and distance download", "TQX200/250 边角下传数据", 2, ConvertAngleDistance, kOrtiqLines,
     ReadAnglePointSet, FitsObservations, "TQX200/250边角数据",
     {cmd::kConvertAngleDistance, "ORTIQ坐标(200/250边角数据)(&A)\tCtrl+A", "", {kConversion, 1, 3}},
     "tqx250-angles.download.txt"},
    {"pqv900", "PQV900 coordinate download", "PQV900 坐标下传数据", 3, ConvertPqv900Coordinates, kOrtiqLines,
     ReadPqv900PointSet, FitsPqv900Lines, "PQV900坐标",
     {cmd::kConvertPqv900Coordinates, "", "将当前PQV900数据转换成ORTIQ坐标格式", {}},
     "pqv900-coordinates.download.txt"},
    {"pcode", "TQX100 point-code download", "TQX100 点编码下传数据", 1, EncodePointCodes, kCodeLines,
     nullptr, nullptr, "",
     {cmd::kConvertPointCodes, "PCODE编码(TQX100)(&P)\tCtrl+P", "将当前数据转换为按行表示的PCODE格式",
      {kConversion, 2, 1}},
     "tqx100-point-codes.download.txt"},
};

// Listings follow the row order, while the last number of a menu place orders the popup: alignment
// stands before pcode here but comes third in group 3, after pcode (1) and features (2). Group 1
// of the same popup belongs to the downloads in kInstruments.
constexpr UploadKind kUploadKinds[] = {
    {"tqx100", "TQX100 coordinates", "TQX100 坐标", BuildTqx100CoordinateUpload, 1,
     {cmd::kUploadTqx100Coordinates, "上传TQX100坐标(&Z)\tCtrl+Z", "向TQX100全站仪发送ORTIQ格式坐标数据\n上传坐标",
      {kCommunication, 2, 1}},
     "ortiq-coordinates.txt"},
    {"tqx250", "TQX200/250 coordinates", "TQX200/250 坐标", BuildTqx250CoordinateUpload, 2,
     {cmd::kUploadTqx250Coordinates, "上传TQX200/250坐标(&Y)\tCtrl+Y", "向TQX250全站仪发送ORTIQ格式坐标数据\n上传坐标",
      {kCommunication, 2, 2}},
     "ortiq-coordinates.txt"},
    {"pqv900", "PQV900 coordinates", "PQV900 坐标", BuildPqv900CoordinateUpload, 3,
     {cmd::kUploadPqv900Coordinates, "", "向PQV900全站仪发送ORTIQ格式坐标数据\n上传坐标", {}},
     "ortiq-coordinates.txt"},
    {"alignment", "road alignment", "定线数据", BuildAlignmentUpload, 3,
     {cmd::kUploadAlignment, "上传定线数据(&Q)\tCtrl+Q", "向全站仪发送定线横断面数据\n上传定线数据",
      {kCommunication, 3, 3}},
     "road-alignment.txt"},
    {"pcode", "TQX100 point codes", "TQX100 PCODE", BuildPointCodeUpload, 1,
     {cmd::kUploadTqx100PointCodes, "上传TQX100 PCODE(&O)\tCtrl+O", "向全站仪发送文本格式PCODE数据\n上传PCODE",
      {kCommunication, 3, 1}},
     "point-codes.txt"},
    {"features", "TQX200/250 feature codes", "TQX200/250 特征码", BuildFeatureCodeUpload, 2,
     {cmd::kUploadFeatureCodes, "上传TQX200/250特征码(&P)\tCtrl+P", "向全站仪发送文本格式特征码数据\n上传特征码",
      {kCommunication, 3, 2}},
     "feature-codes.txt"},
};

// The modes that the other two tables refer to. Removing a row leaves the kinds of its mode
// without an instrument.
constexpr Instrument kInstruments[] = {
    {"TQX100", 1,
     {cmd::kDownloadTqx100, "下传TQX100数据(&C)\tCtrl+M", "从TQX100全站仪读取数据\n下传数据",
      {kCommunication, 1, 1}}},
    {"TQX200/250", 2,
     {cmd::kDownloadTqx250, "下传TQX200/250数据(&C)\tCtrl+N", "从TQX250全站仪读取数据\n下传数据",
      {kCommunication, 1, 2}}},
    {"PQV900", 3, {cmd::kDownloadPqv900, "", "从PQV900全站仪读取数据\n下传数据", {}}},
};

// Compares whole names, case included, and returns the first match, so a repeated name would hide
// the later row.
template <typename Row>
const Row* FindByName(std::span<const Row> rows, std::string_view name) {
  // By reference, because the address of the row is returned; that of a local copy would dangle.
  for (const Row& row : rows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

}  // namespace

std::span<const DataKind> DataKinds() { return kDataKinds; }
std::span<const UploadKind> UploadKinds() { return kUploadKinds; }
std::span<const Instrument> Instruments() { return kInstruments; }

// The span is passed, not the bare array, from which Row could not be deduced.
const DataKind* FindDataKind(std::string_view name) { return FindByName(DataKinds(), name); }
const UploadKind* FindUploadKind(std::string_view name) { return FindByName(UploadKinds(), name); }

// Mode 0, which marks a kind that is not downloaded, has no row and gives null.
const Instrument* FindInstrument(std::uint16_t mode) {
  for (const Instrument& instrument : kInstruments) {
    if (instrument.mode == mode) return &instrument;
  }
  return nullptr;
}

// Built on the first call and then kept, so the reference stays valid. The elements point into
// kDataKinds and therefore equal what FindDataKind returns. Five of the six rows have a reader.
const std::vector<PointKind>& PointKinds() {
  static const std::vector<PointKind> kinds = [] {
    std::vector<PointKind> with_points;
    for (const DataKind& kind : kDataKinds) {
      if (kind.read_points) with_points.push_back(&kind);
    }
    return with_points;
  }();
  return kinds;
}

// A known name is not enough: "pcode" is found but has no reader, so it gives null just as an
// unknown name does.
PointKind FindPointKind(std::string_view name) {
  const DataKind* kind = FindDataKind(name);
  return kind && kind->read_points ? kind : nullptr;
}

}  // namespace pqv
