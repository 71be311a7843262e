// The kinds of data the program knows, one row each. Everything that lists
// kinds takes its list from here: the menus and the view's commands, the
// sub-commands of pqv120-cli, the points and their detection, the plan, the
// fuzz targets and the soak. A new kind is its own files and one row here.
// Plain data without Qt: a menu command is an id and UTF-8 texts, which the
// shell makes into a menu item.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/conversion_result.h"
#include "points/point_set.h"
#include "upload/prepare_upload.h"

namespace pqv {

// Where a kind's command stands: its popup, its group there (the groups
// follow one another in ascending order, a separator before each that does
// not open the popup) and its order within the group.
enum class KindMenu { kNone, kCommunication, kConversion };
struct MenuPlace {
  KindMenu menu = KindMenu::kNone;
  int group = 0;
  int order = 0;
};

struct KindCommand {
  int id = 0;                  // 0: no command
  const char* menu_text = "";  // UTF-8; what follows "\t" is a label only
  const char* prompt = "";     // UTF-8: the status-bar prompt, then optionally "\n" and the tooltip
  MenuPlace place;             // KindMenu::kNone: sent by nothing but the id
};

using Conversion = ConversionResult (*)(std::string_view text);
using PointReader = PointSet (*)(std::string_view text);
// Given what reading a text as the kind gave (at least one point): whether
// the text fits the kind, and in *why (UTF-8) what makes it fit or not.
using KindRule = bool (*)(const PointSet& set, std::string* why);

// What a conversion writes: ORTIQ coordinate lines, which the coordinate
// uploads read, or one point code a line, which the PCODE upload reads.
enum class ConvertedText { kOrtiqLines, kCodeLines };

// A kind of data as the window holds it: a download, or the ORTIQ coordinate
// lines that the conversions give and the coordinate uploads read.
struct DataKind {
  std::string_view name;   // on the command line: convert, points --from, export --from
  std::string_view title;  // in a few words, for the command line
  std::string_view chinese_title;  // the same in Chinese (UTF-8)
  std::uint16_t mode;      // the transfer mode it is downloaded in; 0 when it is not
  Conversion convert;      // null when it is already what the uploads read
  ConvertedText writes;    // what convert writes
  PointReader read_points; // null when the text holds no points
  KindRule fits;           // with read_points
  const char* plan_name;   // UTF-8, in the plan's list of kinds; with read_points
  KindCommand command;     // the conversion's command
  std::string_view example;  // a file of examples/ that holds this kind
};

// A kind of upload: the builder of its records from the window's text.
struct UploadKind {
  std::string_view name;   // on the command line: records, upload
  std::string_view title;  // what goes, in a few words: in the archive's list
  std::string_view chinese_title;  // the same in Chinese (UTF-8)
  UploadBuilder build;
  std::uint16_t mode;      // the transfer mode its records go in
  KindCommand command;
  std::string_view example;  // a file of examples/ that it builds from
};

// An instrument the program downloads from: its transfer mode and command.
struct Instrument {
  std::string_view name;
  std::uint16_t mode;
  KindCommand download;
};

// Each in the order the command line lists them and the detection tries them.
std::span<const DataKind> DataKinds();
std::span<const UploadKind> UploadKinds();
std::span<const Instrument> Instruments();

// By the name on the command line, or null.
const DataKind* FindDataKind(std::string_view name);
const UploadKind* FindUploadKind(std::string_view name);
// By transfer mode, or null.
const Instrument* FindInstrument(std::uint16_t mode);

// A kind of text that holds points: a row of DataKinds() with a reader.
using PointKind = const DataKind*;
// The rows with a points reader, in table order.
const std::vector<PointKind>& PointKinds();
// A points kind by name, or null.
PointKind FindPointKind(std::string_view name);

// The names of the rows, joined by separator, for usage texts and messages.
template <typename Row>
std::string KindNames(std::span<const Row> rows, std::string_view separator) {
  std::string names;
  for (const Row& row : rows) {
    if (!names.empty()) names += separator;
    names += row.name;
  }
  return names;
}

}  // namespace pqv
