/*
 * Puts a GDAL file system of its own in front of the ordinary one, to keep the system's reason
 * when a write fails and to stop writing after a cancel. CheckedWrites registers a WriteWatch for
 * its folder in a map shared by the process, and Open attaches the matching watch to each file.
 * Write, Flush, Truncate and Close report to that watch, which Failure and Cancelled read. The
 * CheckedWrites must exist before the files are opened, and GDAL must be given names from PathFor,
 * or nothing is watched.
 */
#include "export/checked_writes.h"

#include <cpl_vsi.h>

#include <map>
#include <memory>
#include <mutex>

namespace pqv {

// What the writes under one folder came to.
struct WriteWatch {
  // Not owned and may be null; it must outlive every file still open under this watch.
  const CancelToken* cancel = nullptr;
  std::mutex mutex;
  std::optional<SystemFailure> failure;
  bool cancelled = false;

  void Fail() {
    // Read before taking the lock, so that nothing comes between the failed call and its error
    // code.
    SystemFailure failed = LastSystemFailure();
    std::lock_guard lock(mutex);
    // The first failure is kept; later ones are often only its consequences.
    if (!failure) failure = std::move(failed);
  }
  // A cancelled export writes nothing more: its writer stops at the next write.
  bool Stopped() {
    if (!cancel || !cancel->Cancelled()) return false;
    std::lock_guard lock(mutex);
    cancelled = true;
    return true;
  }
};

namespace {

constexpr const char kPrefix[] = "/vsipqv120checked/";

struct Watches {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<WriteWatch>> by_folder;  // with '/' at the end

  // Finds the watch by path prefix. The slash at the end keeps "/out/a/" from matching
  // "/out/ab/x". Of nested folders the outer one wins, since it sorts first.
  std::shared_ptr<WriteWatch> Of(const std::string& path) {
    std::lock_guard lock(mutex);
    for (const auto& [folder, watch] : by_folder) {
      if (path.starts_with(folder)) return watch;
    }
    return nullptr;
  }
};

Watches& TheWatches() {
  static Watches watches;
  return watches;
}

// What GDAL holds as an open file. Sharing the watch keeps it alive when the CheckedWrites goes
// before the file is closed.
struct Handle {
  VSILFILE* file;
  std::shared_ptr<WriteWatch> watch;  // null for a file no export watches
};

Handle* Of(void* file) { return static_cast<Handle*>(file); }

// GDAL hands the callbacks the path with the prefix cut off, so these calls reach the ordinary
// file system and not this one again.
int Stat(void*, const char* path, VSIStatBufL* buffer, int flags) {
  return VSIStatExL(path, buffer, flags);
}
int Unlink(void*, const char* path) { return VSIUnlink(path); }
int Rename(void*, const char* from, const char* to) { return VSIRename(from, to); }
int Mkdir(void*, const char* path, long mode) { return VSIMkdir(path, mode); }
int Rmdir(void*, const char* path) { return VSIRmdir(path); }
char** ReadDir(void*, const char* path, int max_files) { return VSIReadDirEx(path, max_files); }

void* Open(void*, const char* path, const char* access) {
  VSILFILE* file = VSIFOpenL(path, access);
  if (!file) return nullptr;
  return new Handle{file, TheWatches().Of(path)};
}
vsi_l_offset Tell(void* file) { return VSIFTellL(Of(file)->file); }
int Seek(void* file, vsi_l_offset offset, int whence) {
  return VSIFSeekL(Of(file)->file, offset, whence);
}
size_t Read(void* file, void* buffer, size_t size, size_t count) {
  return VSIFReadL(buffer, size, count, Of(file)->file);
}
int Eof(void* file) { return VSIFEofL(Of(file)->file); }
size_t Write(void* file, const void* buffer, size_t size, size_t count) {
  Handle* handle = Of(file);
  // Zero items written tells GDAL that the write failed. No failure is recorded, since the system
  // reported none.
  if (handle->watch && handle->watch->Stopped()) return 0;
  const size_t written = VSIFWriteL(buffer, size, count, handle->file);
  if (written != count && handle->watch) handle->watch->Fail();
  return written;
}
// The other calls that can fail to write: their failure kept as a write's.
int Checked(Handle* handle, int result) {
  // The call to check has already run as an argument, so its error code is still the latest.
  if (result != 0 && handle->watch) handle->watch->Fail();
  return result;
}
int Flush(void* file) { return Checked(Of(file), VSIFFlushL(Of(file)->file)); }
int Truncate(void* file, vsi_l_offset size) {
  return Checked(Of(file), VSIFTruncateL(Of(file)->file, size));
}
int Close(void* file) {
  Handle* handle = Of(file);
  // Closing can write out buffered data, so a full disk may show only here. The handle is deleted
  // afterwards because Checked still needs its watch.
  const int result = Checked(handle, VSIFCloseL(handle->file));
  delete handle;
  return result;
}

void InstallOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    VSIFilesystemPluginCallbacksStruct* calls = VSIAllocFilesystemPluginCallbacksStruct();
    calls->stat = Stat;
    calls->unlink = Unlink;
    calls->rename = Rename;
    calls->mkdir = Mkdir;
    calls->rmdir = Rmdir;
    calls->read_dir = ReadDir;
    calls->open = Open;
    calls->tell = Tell;
    calls->seek = Seek;
    calls->read = Read;
    calls->eof = Eof;
    calls->write = Write;
    calls->flush = Flush;
    calls->truncate = Truncate;
    calls->close = Close;
    // GDAL keeps its own copy of the callbacks, so the struct can be freed at once.
    VSIInstallPluginHandler(kPrefix, calls);
    VSIFreeFilesystemPluginCallbacksStruct(calls);
  });
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

CheckedWrites::CheckedWrites(std::string folder, const CancelToken* cancel)
    : folder_(WithSlash(std::move(folder))), watch_(std::make_shared<WriteWatch>()) {
  InstallOnce();
  // Set before the watch enters the map, where other threads can find it.
  watch_->cancel = cancel;
  std::lock_guard lock(TheWatches().mutex);
  TheWatches().by_folder[folder_] = watch_;
}

CheckedWrites::~CheckedWrites() {
  // Files opened from now on are unwatched; those already open keep their share of the watch.
  std::lock_guard lock(TheWatches().mutex);
  TheWatches().by_folder.erase(folder_);
}

std::string CheckedWrites::PathFor(const std::string& path) {
  InstallOnce();
  return kPrefix + path;
}

std::optional<SystemFailure> CheckedWrites::Failure() const {
  std::lock_guard lock(watch_->mutex);
  return watch_->failure;
}

bool CheckedWrites::Cancelled() const {
  std::lock_guard lock(watch_->mutex);
  // Also true when the token was cancelled but no write has met it yet.
  return watch_->cancelled || (watch_->cancel && watch_->cancel->Cancelled());
}

}  // namespace pqv
