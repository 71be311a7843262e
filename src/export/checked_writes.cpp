#include "export/checked_writes.h"

#include <cpl_vsi.h>

#include <map>
#include <mutex>

namespace pqv {
namespace {

constexpr const char kPrefix[] = "/vsipqv120checked/";

struct Watched {
  std::mutex mutex;
  std::map<std::string, std::optional<SystemFailure>> folders;  // by folder, with '/' at the end

  void Fail(const std::string& path) {
    SystemFailure failure = LastSystemFailure();
    std::lock_guard lock(mutex);
    for (auto& [folder, first] : folders) {
      if (path.starts_with(folder) && !first) first = failure;
    }
  }
};

Watched& TheWatched() {
  static Watched watched;
  return watched;
}

struct Handle {
  VSILFILE* file;
  std::string path;
};

Handle* Of(void* file) { return static_cast<Handle*>(file); }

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
  return new Handle{file, path};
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
  const size_t written = VSIFWriteL(buffer, size, count, Of(file)->file);
  if (written != count) TheWatched().Fail(Of(file)->path);
  return written;
}
int Flush(void* file) {
  const int result = VSIFFlushL(Of(file)->file);
  if (result != 0) TheWatched().Fail(Of(file)->path);
  return result;
}
int Truncate(void* file, vsi_l_offset size) {
  const int result = VSIFTruncateL(Of(file)->file, size);
  if (result != 0) TheWatched().Fail(Of(file)->path);
  return result;
}
int Close(void* file) {
  Handle* handle = Of(file);
  const int result = VSIFCloseL(handle->file);
  if (result != 0) TheWatched().Fail(handle->path);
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
    VSIInstallPluginHandler(kPrefix, calls);
    VSIFreeFilesystemPluginCallbacksStruct(calls);
  });
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

CheckedWrites::CheckedWrites(std::string folder) : folder_(WithSlash(std::move(folder))) {
  InstallOnce();
  std::lock_guard lock(TheWatched().mutex);
  TheWatched().folders[folder_].reset();
}

CheckedWrites::~CheckedWrites() {
  std::lock_guard lock(TheWatched().mutex);
  TheWatched().folders.erase(folder_);
}

std::string CheckedWrites::PathFor(const std::string& path) {
  InstallOnce();
  return kPrefix + path;
}

std::optional<SystemFailure> CheckedWrites::Failure() const {
  std::lock_guard lock(TheWatched().mutex);
  return TheWatched().folders[folder_];
}

}  // namespace pqv
