// The output rules where only POSIX can show them: a device node and a named
// pipe as the target, and a write cut short by the file size limit.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/system_error_text.h"
#include "core/testing/temp_folder.h"
#include "export/point_export.h"
#include "export/testing/site_points.h"

namespace pqv {
namespace {

// Drives ExportPoints into failures that take POSIX calls to set up, then checks its message and
// what is left on disk. The cut-short test exports a few points, records the folder with Names and
// Bytes, and has ExportCutShort repeat the export with many points in a child, so that the file
// size limit never binds the test process. The last test plants folders named after process
// numbers and looks at which of them the next export clears.
constexpr ExportFormat kAllFormats[] = {ExportFormat::kDxf,  ExportFormat::kCsv,
                                        ExportFormat::kGeoJson, ExportFormat::kKml,
                                        ExportFormat::kGpkg, ExportFormat::kShp,
                                        ExportFormat::kDat,  ExportFormat::kLandXml};

ExportOptions Options(ExportFormat format) {
  ExportOptions options;
  options.format = format;
  options.system.epsg = 4547;
  return options;
}

// A file that cannot be opened reads as an empty string, just as an empty file does, so compare
// the folder's names before relying on equal bytes.
std::string Bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ExportOutputPosix, ADeviceNodeOrAPipeIsRefusedAndStays) {
  test::TempFolder dir;
  struct Case {
    std::string name;
    mode_t mode;
    const char* said;
  } cases[] = {
      {"pipe", S_IFIFO | 0600, "这不是一个普通文件"},
      {"null", S_IFCHR | 0600, "这是一个设备, 不是文件"},  // the node of /dev/null
  };
  for (const Case& c : cases) {
    const std::string node = dir / c.name;
    // The device number counts only for the character device; mknod ignores it for a pipe. A plain
    // user can usually make the pipe but not the device, so one case may run without the other.
    if (mknod(node.c_str(), c.mode, makedev(1, 3)) != 0) {
      std::cerr << "cannot make " << c.name << " (not root?): not tried\n";
      continue;
    }
    for (ExportFormat format : kAllFormats) {
      ExportResult result = ExportPoints(test::SitePoints(), node, Options(format));
      EXPECT_FALSE(result.ok);
      EXPECT_NE(result.message.find(c.said), std::string::npos) << result.message;
    }
    struct stat after {};
    // lstat does not follow links, so a node replaced by a link would be noticed. Only the type
    // bits are compared, as the umask may have changed the permissions.
    ASSERT_EQ(lstat(node.c_str(), &after), 0) << c.name << " was removed";
    EXPECT_EQ(after.st_mode & S_IFMT, c.mode & S_IFMT);
  }
  // A link to /dev/null, which the refusal never reaches.
  dir.Link("null-link", "/dev/null");
  ExportResult linked = ExportPoints(test::SitePoints(), dir / "null-link", Options(ExportFormat::kCsv));
  EXPECT_NE(linked.message.find("这是指向设备的链接"), std::string::npos) << linked.message;
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// Exports in a child process whose files may not grow beyond 64 KiB, as a
// full disk would stop them; the child's message comes back through a pipe.
// The export itself keeps SIGXFSZ from ending the child without a word.
std::string ExportCutShort(const std::vector<Point>& points, const std::string& out,
                           ExportFormat format, bool* ok) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    ExportResult result = ExportPoints(points, out, Options(format));
    const std::string& said = result.ok ? std::string("written") : result.message;
    (void)!write(pipe_ends[1], said.data(), said.size());
    // _exit flushes no stdio buffers copied from the parent, whose pending output could otherwise
    // appear twice, and runs none of its exit handlers.
    _exit(result.ok ? 0 : 1);
  }
  // The parent must drop its copy of the writing end: read returns 0 only once no writer is left,
  // so the loop below would otherwise wait forever.
  close(pipe_ends[1]);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
  close(pipe_ends[0]);
  int status = 0;
  // Waited for only after the pipe is drained, as a child blocked on a full pipe would never exit.
  waitpid(child, &status, 0);
  *ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return said;
}

TEST(ExportOutputPosix, AWriteCutShortLeavesTheEarlierFilesByteForByte) {
  std::vector<Point> many;
  for (int i = 0; i < 20000; ++i) {
    // Cycles through the first three site points, each copy further east: for i = 4 it is
    // SitePoints()[1] moved by 1.00. With 20,000 points, four bytes a point already make 80,000,
    // beyond the limit of 65,536.
    Point point = test::SitePoints()[i % 3];
    point.east += i * 0.25;
    many.push_back(point);
  }
  for (ExportFormat format : kAllFormats) {
    test::TempFolder dir;
    const std::string out = dir / ("site" + std::string(FormatInfo(format).extension));
    ASSERT_TRUE(ExportPoints(test::SitePoints(), out, Options(format)).ok);
    std::vector<std::string> names = Names(dir.Path());
    std::vector<std::string> earlier;
    for (const std::string& name : names) earlier.push_back(Bytes(dir / name));

    // Starts as true because ExportCutShort leaves it untouched when it gets no pipe; the check
    // below then fails instead of passing by accident.
    bool ok = true;
    const std::string said = ExportCutShort(many, out, format, &ok);
    const std::string name(FormatInfo(format).name);
    EXPECT_FALSE(ok) << name;
    EXPECT_EQ(said.rfind("无法写入 " + out + ": 文件超出了系统允许的大小。\n", 0), 0u) << name << ": " << said;
    EXPECT_NE(said.find("\n系统信息: " + SystemErrorText(EFBIG)), std::string::npos) << said;
    ASSERT_EQ(Names(dir.Path()), names) << name << ": nothing new, nothing gone";
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(Bytes(dir / names[i]), earlier[i]) << name << ": " << names[i];
    }
  }
}

TEST(ExportOutputPosix, TheTemporaryFolderOfAKilledExportGoesWithTheNextExport) {
  test::TempFolder dir;
  // Yields a process number no longer in use: the child exits at once and waitpid reaps it, since
  // a child not yet waited for keeps its number.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const std::string dead = ".site.csv.pqv120-" + std::to_string(gone) + "-k1ll3d00";
  const std::string alive = ".site.csv.pqv120-" + std::to_string(getpid()) + "-wr1t1ng0";
  const std::string other = ".other.csv.pqv120-" + std::to_string(gone) + "-k1ll3d00";
  for (const std::string& folder : {dead, alive, other}) dir.Write(folder + "/points.csv", "half");
  // Carries the ended process's number but points at the live folder: the clearing must neither
  // remove this link nor follow it to the points.csv inside.
  dir.Link(".site.csv.pqv120-" + std::to_string(gone) + "-l1nk0000", dir / alive);

  ASSERT_TRUE(ExportPoints(test::SitePoints(), dir / "site.csv", Options(ExportFormat::kCsv)).ok);
  EXPECT_FALSE(std::filesystem::exists(dir / dead)) << "the dead export's folder stays";
  EXPECT_EQ(Bytes(dir / (alive + "/points.csv")), "half") << "a running export's folder goes";
  EXPECT_EQ(Bytes(dir / (other + "/points.csv")), "half") << "another file's folder goes";
  EXPECT_TRUE(std::filesystem::is_symlink(dir / (".site.csv.pqv120-" + std::to_string(gone) + "-l1nk0000")));
}

}  // namespace
}  // namespace pqv
