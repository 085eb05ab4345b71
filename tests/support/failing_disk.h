// A disk that can be made full, for the tests of failed writes: while it lives, every SQLite
// connection opened in this process goes through it (it is the default file layer), and while
// full() is set every write to a file fails as on a full disk ("database or disk is full").
// Everything else passes to the system's own layer. Open the store after making it and close
// the store before it goes.
#pragma once

#include <sqlite3.h>

#include <atomic>

namespace filetest {

// Puts itself in front of SQLite's default file layer by registering a changed copy of it as the
// new default. SQLite then opens each file through open(), which builds our small header with the
// system's file behind it. Later calls arrive at the static functions, which find that inner file
// and pass the call on; only write() looks at the full flag first.
class FailingDisk {
 public:
  FailingDisk() {
    // A null name asks for the current default, so this must come before ours is registered.
    real_ = sqlite3_vfs_find(nullptr);
    // Copying the whole struct keeps the system's functions for everything not replaced below,
    // such as deleting files or checking that they exist.
    vfs_ = *real_;
    vfs_.zName = "failing-disk";
    // SQLite allocates this many bytes per file. If File takes 16 bytes and the system's file 120,
    // it reserves 136.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &open;
    vfs_.pNext = nullptr;
    // The 1 makes it the default, so connections that name no file layer use it.
    sqlite3_vfs_register(&vfs_, 1);
  }
  // Unregistering alone does not say which layer becomes the default, so the system's one is
  // registered again as the default.
  ~FailingDisk() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  // SQLite keeps the address of vfs_ and open files keep the address of this object, so a copy
  // would not take its place.
  FailingDisk(const FailingDisk&) = delete;
  FailingDisk& operator=(const FailingDisk&) = delete;

  // Files already open are affected too, since write() reads the flag on each call.
  void setFull(bool full) { full_ = full; }

 private:
  // Our file, with the system's file right behind it in the same allocation.
  struct File {
    // Must stay the first member: SQLite hands back a sqlite3_file pointer, and of() casts it to
    // File.
    sqlite3_file base;
    FailingDisk* disk;
    // this + 1 is the first byte after our header, where the extra szOsFile bytes begin.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* real(sqlite3_file* f) { return of(f)->real(); }

  static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags,
                  int* outFlags) {
    auto* disk = static_cast<FailingDisk*>(vfs->pAppData);
    File* file = of(f);
    file->base.pMethods = nullptr;
    file->disk = disk;
    // The system's layer gets its own struct, not ours, because pAppData in ours points to this
    // object.
    int rc = disk->real_->xOpen(disk->real_, name, file->real(), flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Ours is therefore
    // set only when the system's file has methods to forward to.
    if (file->real()->pMethods) file->base.pMethods = &kMethods;
    return rc;
  }

  static int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
  static int read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return real(f)->pMethods->xRead(real(f), buf, n, at);
  }
  static int write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    // Returns before the system's layer is called, so no part of the data reaches the file.
    if (of(f)->disk->full_) return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), buf, n, at);
  }
  static int truncate(sqlite3_file* f, sqlite3_int64 size) {
    return real(f)->pMethods->xTruncate(real(f), size);
  }
  static int sync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
  static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
  }
  static int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
  static int unlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
  }
  static int checkReserved(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
  }
  static int fileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
  }
  static int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
  static int characteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
  }
  // The four shared-memory calls serve write-ahead logging; they do not pass through write(), so
  // the full flag does not affect them.
  static int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
  }
  static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
  }
  static void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
  static int shmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
  }
  static int fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), at, n, out);
  }
  static int unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), at, p);
  }

  // The leading 3 is the interface version: version 2 added the shared-memory calls and version 3
  // fetch and unfetch. Entries are matched by position, so their order must follow SQLite's
  // struct.
  static constexpr sqlite3_io_methods kMethods = {3,
                                                  &close,
                                                  &read,
                                                  &write,
                                                  &truncate,
                                                  &sync,
                                                  &fileSize,
                                                  &lock,
                                                  &unlock,
                                                  &checkReserved,
                                                  &fileControl,
                                                  &sectorSize,
                                                  &characteristics,
                                                  &shmMap,
                                                  &shmLock,
                                                  &shmBarrier,
                                                  &shmUnmap,
                                                  &fetch,
                                                  &unfetch};

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  // Atomic, so a test may switch it while a connection writes on another thread.
  std::atomic<bool> full_{false};
};

}  // namespace filetest
