/*
 * Drives WriteReplacing with small writers that fail, get cancelled, succeed or write nothing. The
 * steps share one target, so their order matters: "earlier" must outlive the first two, and "new
 * points" must outlive the last.
 */
#include "export/replacing_write.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/testing/temp_folder.h"
#include "core/utf8_path.h"

namespace pqv {
namespace {

// A writer of its own, as a format without a GDAL driver has.
ExportResult WritePlainly(const WriterFile& file, const std::string& bytes, bool ok) {
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before WriteReplacing goes on to move it.
  std::ofstream(PathOfUtf8(file.path), std::ios::binary) << bytes;
  ExportResult result;
  result.ok = ok;
  if (!ok) result.message = "the writer gave up";
  return result;
}

TEST(WriteReplacing, PutsTheFileInPlaceOnlyWhenTheWriterSucceededAndWasNotCancelled) {
  test::TempFolder dir;
  const std::string out = dir / "site.csv";
  dir.Write("site.csv", "earlier");

  ExportResult failed = WriteReplacing(out, ExportFormat::kCsv, nullptr, [](const WriterFile& file) {
    return WritePlainly(file, "half", false);
  });
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.message, "the writer gave up");
  EXPECT_EQ(dir.Read("site.csv"), "earlier");

  CancelToken cancel;
  ExportResult cancelled = WriteReplacing(out, ExportFormat::kCsv, &cancel, [&](const WriterFile& file) {
    // Cancels from inside the writer, which then reports success, so the refusal can only come
    // from the check made after the writer returns.
    cancel.Cancel();
    return WritePlainly(file, "all of it", true);
  });
  EXPECT_FALSE(cancelled.ok);
  EXPECT_EQ(cancelled.message, kExportCancelled);
  EXPECT_EQ(dir.Read("site.csv"), "earlier");

  ExportResult written = WriteReplacing(out, ExportFormat::kCsv, nullptr, [](const WriterFile& file) {
    return WritePlainly(file, "new points", true);
  });
  EXPECT_TRUE(written.ok);
  EXPECT_EQ(written.files, std::vector<std::string>{out});
  EXPECT_EQ(dir.Read("site.csv"), "new points");
  // Nothing else is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

  // A writer that writes nothing replaces nothing.
  ExportResult nothing = WriteReplacing(out, ExportFormat::kCsv, nullptr, [](const WriterFile&) {
    // Reports success without making a file, which leaves it to the commit to refuse.
    ExportResult result;
    result.ok = true;
    return result;
  });
  EXPECT_FALSE(nothing.ok);
  EXPECT_EQ(dir.Read("site.csv"), "new points");
}

}  // namespace
}  // namespace pqv
