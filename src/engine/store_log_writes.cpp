/*
 * Adds a second sqlite3_vfs over SQLite's default one, passing calls down and joining small log
 * writes with the write that follows. storeFileLayerName fills in and registers the layer; SQLite
 * then calls layerOpen, which builds a File at the front of SQLite's memory and lets the lower
 * layer build its own file behind it. Only a log ever has bytes waiting in its File, so operations
 * that depend on the log's contents run writeHeld first. Open databases and logs are listed under
 * gOpenMutex, which lets a commit signalled on the database flush the log tied to it.
 */
#include "engine/store_log_writes.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace eng {
namespace {

constexpr const char* kLayerName = "tessavor-store";
// A write this small to the log is a frame's header (24 bytes) or the log's own (32 bytes), which
// SQLite follows at once with the next piece of the same frame.
constexpr int kHoldMax = 64;

// SQLite allocates and frees the memory this lives in and knows only `base`, which must stay the
// first member for the casts in self and below to hold.
struct File {
  sqlite3_file base;  // our methods; the file below follows this struct
  // Not a copy: the string is SQLite's, which keeps it unchanged until the file is closed.
  const char* name = nullptr;
  bool log = false;  // the write-ahead log (else the database or another file)
  // A small write held back, to go out joined with the next one that follows it.
  sqlite3_int64 heldAt = 0;
  // Zero means nothing is held; otherwise the bytes belong at heldAt up to heldAt + heldLength.
  int heldLength = 0;
  unsigned char held[kHoldMax];
  // A member rather than a local, so its memory is reused from one frame to the next.
  std::vector<unsigned char> joined;  // the held bytes and the next write, as one
  // Set when the log opens after its database and cleared when the log closes, so it does not
  // outlast that File.
  File* logOfThis = nullptr;          // for a database: its log while open
};

// The size of File rounded up to a multiple of 16, so the lower layer's struct starts aligned: a
// size of 200 gives 215 / 16 * 16 = 208, and 208 stays 208.
constexpr size_t kBelowOffset = (sizeof(File) + 15) / 16 * 16;

sqlite3_file* below(sqlite3_file* f) {
  return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kBelowOffset);
}
File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

// The open logs, so that a database's commit can hand its log's held bytes out.
std::mutex gOpenMutex;
std::vector<File*> gOpenDatabases, gOpenLogs;

// Returns at once for a database, whose writes are never held. The length is cleared before the
// write, so a failure is reported once, to the call that caused the flush, and the bytes are not
// tried again.
int writeHeld(File& file) {
  if (file.heldLength == 0) return SQLITE_OK;
  sqlite3_file* r = below(&file.base);
  const int length = file.heldLength;
  file.heldLength = 0;
  return r->pMethods->xWrite(r, file.held, length, file.heldAt);
}

// The lower file is closed even when the flush fails, and the flush's error then wins over the
// close's result. The destructor is called by hand because SQLite frees the memory as plain bytes,
// which would leak `joined`.
int layerClose(sqlite3_file* f) {
  File& file = *self(f);
  int rc = writeHeld(file);
  {
    std::lock_guard lock(gOpenMutex);
    std::erase(gOpenDatabases, &file);
    std::erase(gOpenLogs, &file);
    for (File* db : gOpenDatabases)
      if (db->logOfThis == &file) db->logOfThis = nullptr;
  }
  sqlite3_file* r = below(f);
  const int closed = r->pMethods->xClose(r);
  file.~File();
  return rc == SQLITE_OK ? closed : rc;
}

// A read below would miss bytes still held here, so they go out first.
int layerRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  if (int rc = writeHeld(*self(f)); rc != SQLITE_OK) return rc;
  sqlite3_file* r = below(f);
  return r->pMethods->xRead(r, out, amount, offset);
}

// A frame at offset 32 with 4096-byte pages: its 24-byte header is held, then the page arrives at
// 56 = 32 + 24 and both leave as one write of 4120 bytes at 32. SQLITE_OK for a held write means
// only that it was accepted; its error, if any, comes from a later call.
int layerWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  File& file = *self(f);
  sqlite3_file* r = below(f);
  if (!file.log) return r->pMethods->xWrite(r, data, amount, offset);
  if (file.heldLength > 0) {
    const bool follows = offset == file.heldAt + file.heldLength;
    // Two small pieces can pile up: a new log's 32-byte header and the first frame's 24-byte one
    // make 56 bytes, within kHoldMax, if no other call flushes between them. The page then carries
    // all 56 out with it.
    if (follows && file.heldLength + amount <= kHoldMax) {
      std::memcpy(file.held + file.heldLength, data, size_t(amount));
      file.heldLength += amount;
      return SQLITE_OK;
    }
    if (follows) {
      file.joined.resize(size_t(file.heldLength) + size_t(amount));
      std::memcpy(file.joined.data(), file.held, size_t(file.heldLength));
      std::memcpy(file.joined.data() + file.heldLength, data, size_t(amount));
      const sqlite3_int64 at = file.heldAt;
      file.heldLength = 0;
      return r->pMethods->xWrite(r, file.joined.data(), int(file.joined.size()), at);
    }
    // A write elsewhere cannot be joined. The older bytes go first, which keeps the order SQLite
    // wrote in, and the new write may then be held in their place.
    if (int rc = writeHeld(file); rc != SQLITE_OK) return rc;
  }
  if (amount > 0 && amount <= kHoldMax) {
    std::memcpy(file.held, data, size_t(amount));
    file.heldAt = offset;
    file.heldLength = amount;
    return SQLITE_OK;
  }
  return r->pMethods->xWrite(r, data, amount, offset);
}

// Flushing after the cut instead could make the file grow again past `size`.
int layerTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (int rc = writeHeld(*self(f)); rc != SQLITE_OK) return rc;
  sqlite3_file* r = below(f);
  return r->pMethods->xTruncate(r, size);
}

// The held bytes must be in the file before the sync, or it would report as durable something not
// yet written.
int layerSync(sqlite3_file* f, int flags) {
  if (int rc = writeHeld(*self(f)); rc != SQLITE_OK) return rc;
  sqlite3_file* r = below(f);
  return r->pMethods->xSync(r, flags);
}

// Without the flush, a new log with only its 32-byte header held would be reported as 0 bytes
// long.
int layerFileSize(sqlite3_file* f, sqlite3_int64* size) {
  if (int rc = writeHeld(*self(f)); rc != SQLITE_OK) return rc;
  sqlite3_file* r = below(f);
  return r->pMethods->xFileSize(r, size);
}

int layerLock(sqlite3_file* f, int level) {
  sqlite3_file* r = below(f);
  return r->pMethods->xLock(r, level);
}

int layerUnlock(sqlite3_file* f, int level) {
  if (int rc = writeHeld(*self(f)); rc != SQLITE_OK) return rc;
  sqlite3_file* r = below(f);
  return r->pMethods->xUnlock(r, level);
}

int layerCheckReservedLock(sqlite3_file* f, int* out) {
  sqlite3_file* r = below(f);
  return r->pMethods->xCheckReservedLock(r, out);
}

// SQLite signals the commit on the database file while the held bytes sit in the log's File, hence
// the step through logOfThis. A failed flush is returned in place of the lower layer's answer, so
// SQLite learns of it.
int layerFileControl(sqlite3_file* f, int op, void* arg) {
  File& file = *self(f);
  if (int rc = writeHeld(file); rc != SQLITE_OK) return rc;
  // A commit is done: what its log still holds goes out before the write returns to the game.
  if (op == SQLITE_FCNTL_COMMIT_PHASETWO && file.logOfThis)
    if (int rc = writeHeld(*file.logOfThis); rc != SQLITE_OK) return rc;
  sqlite3_file* r = below(f);
  return r->pMethods->xFileControl(r, op, arg);
}

int layerSectorSize(sqlite3_file* f) {
  sqlite3_file* r = below(f);
  return r->pMethods->xSectorSize(r);
}

int layerDeviceCharacteristics(sqlite3_file* f) {
  sqlite3_file* r = below(f);
  return r->pMethods->xDeviceCharacteristics(r);
}

int layerShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  sqlite3_file* r = below(f);
  return r->pMethods->xShmMap(r, region, size, extend, out);
}

int layerShmLock(sqlite3_file* f, int offset, int n, int flags) {
  sqlite3_file* r = below(f);
  return r->pMethods->xShmLock(r, offset, n, flags);
}

void layerShmBarrier(sqlite3_file* f) {
  sqlite3_file* r = below(f);
  r->pMethods->xShmBarrier(r);
}

int layerShmUnmap(sqlite3_file* f, int deleteFlag) {
  sqlite3_file* r = below(f);
  return r->pMethods->xShmUnmap(r, deleteFlag);
}

int layerFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  if (int rc = writeHeld(*self(f)); rc != SQLITE_OK) return rc;
  sqlite3_file* r = below(f);
  return r->pMethods->xFetch(r, offset, amount, out);
}

int layerUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  sqlite3_file* r = below(f);
  return r->pMethods->xUnfetch(r, offset, page);
}

// One table a version of the methods below, so that SQLite sees what the file below offers.
sqlite3_io_methods methodsOfVersion(int version) {
  sqlite3_io_methods m{};
  m.iVersion = version;
  m.xClose = layerClose;
  m.xRead = layerRead;
  m.xWrite = layerWrite;
  m.xTruncate = layerTruncate;
  m.xSync = layerSync;
  m.xFileSize = layerFileSize;
  m.xLock = layerLock;
  m.xUnlock = layerUnlock;
  m.xCheckReservedLock = layerCheckReservedLock;
  m.xFileControl = layerFileControl;
  m.xSectorSize = layerSectorSize;
  m.xDeviceCharacteristics = layerDeviceCharacteristics;
  // Methods left null here are beyond the table's iVersion, so SQLite does not call them.
  if (version >= 2) {
    m.xShmMap = layerShmMap;
    m.xShmLock = layerShmLock;
    m.xShmBarrier = layerShmBarrier;
    m.xShmUnmap = layerShmUnmap;
  }
  if (version >= 3) {
    m.xFetch = layerFetch;
    m.xUnfetch = layerUnfetch;
  }
  return m;
}

const sqlite3_io_methods kMethods[3] = {methodsOfVersion(1), methodsOfVersion(2),
                                        methodsOfVersion(3)};

// The lower layer's functions must get their own sqlite3_vfs as first argument, not ours, since
// they may read their own data from it.
sqlite3_vfs* lower(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

// `f` is raw memory of gLayer.szOsFile bytes, enough for File and the lower file. SQLite calls
// xClose exactly when pMethods is set, even after a failed open, so pMethods decides who cleans
// up.
int layerOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  File* file = new (f) File{};
  file->base.pMethods = nullptr;
  file->name = name;
  file->log = (flags & SQLITE_OPEN_WAL) != 0;
  sqlite3_file* r = below(f);
  const int rc = lower(vfs)->xOpen(lower(vfs), name, r, flags, outFlags);
  // The lower layer opened nothing that needs closing. Leaving pMethods null means layerClose will
  // not run, so File is destroyed here.
  if (!r->pMethods) {
    file->~File();
    f->pMethods = nullptr;
    return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
  }
  // Offers no more than the lower file does: version 2 picks kMethods[1], without xFetch, and
  // anything above 3 is treated as 3.
  f->pMethods = &kMethods[std::clamp(r->pMethods->iVersion, 1, 3) - 1];
  if (rc == SQLITE_OK && name) {
    std::lock_guard lock(gOpenMutex);
    if (file->log) {
      gOpenLogs.push_back(file);
      // SQLite derives the database's name from the log's. This works only on a name SQLite itself
      // passed to xOpen, and the database is already listed because it opens before its log.
      const char* database = sqlite3_filename_database(name);
      for (File* db : gOpenDatabases)
        if (database && std::strcmp(db->name, database) == 0) db->logOfThis = file;
    } else if (flags & SQLITE_OPEN_MAIN_DB) {
      gOpenDatabases.push_back(file);
    }
  }
  return rc;
}

int layerDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  return lower(vfs)->xDelete(lower(vfs), name, syncDir);
}
int layerAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return lower(vfs)->xAccess(lower(vfs), name, flags, out);
}
int layerFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return lower(vfs)->xFullPathname(lower(vfs), name, size, out);
}
void* layerDlOpen(sqlite3_vfs* vfs, const char* name) {
  return lower(vfs)->xDlOpen(lower(vfs), name);
}
void layerDlError(sqlite3_vfs* vfs, int size, char* out) {
  lower(vfs)->xDlError(lower(vfs), size, out);
}
void (*layerDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  return lower(vfs)->xDlSym(lower(vfs), handle, symbol);
}
void layerDlClose(sqlite3_vfs* vfs, void* handle) { lower(vfs)->xDlClose(lower(vfs), handle); }
int layerRandomness(sqlite3_vfs* vfs, int size, char* out) {
  return lower(vfs)->xRandomness(lower(vfs), size, out);
}
int layerSleep(sqlite3_vfs* vfs, int micros) { return lower(vfs)->xSleep(lower(vfs), micros); }
int layerCurrentTime(sqlite3_vfs* vfs, double* out) {
  return lower(vfs)->xCurrentTime(lower(vfs), out);
}
int layerGetLastError(sqlite3_vfs* vfs, int size, char* out) {
  // This method may be missing below, so it is tested at each call; 0 stands for no error code.
  return lower(vfs)->xGetLastError ? lower(vfs)->xGetLastError(lower(vfs), size, out) : 0;
}
int layerCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return lower(vfs)->xCurrentTimeInt64(lower(vfs), out);
}

sqlite3_vfs gLayer{};

// The layer over `base` (the default layer of the moment: a test's failing disk, say).
void placeOver(sqlite3_vfs* base) {
  // Version 3 would promise the system-call override methods, which this layer does not have. The
  // fields are set one by one, leaving pNext alone, so placing the layer again keeps it in
  // SQLite's list.
  gLayer.iVersion = std::min(base->iVersion, 2);
  // One allocation holds both structs: with an offset of 208 and a lower size of 120, SQLite must
  // provide 328 bytes.
  gLayer.szOsFile = int(kBelowOffset) + base->szOsFile;
  gLayer.mxPathname = base->mxPathname;
  gLayer.zName = kLayerName;
  gLayer.pAppData = base;
  gLayer.xOpen = layerOpen;
  gLayer.xDelete = layerDelete;
  gLayer.xAccess = layerAccess;
  gLayer.xFullPathname = layerFullPathname;
  // A method absent below stays absent here, as the forwarding functions call it without a test.
  gLayer.xDlOpen = base->xDlOpen ? layerDlOpen : nullptr;
  gLayer.xDlError = base->xDlError ? layerDlError : nullptr;
  gLayer.xDlSym = base->xDlSym ? layerDlSym : nullptr;
  gLayer.xDlClose = base->xDlClose ? layerDlClose : nullptr;
  gLayer.xRandomness = layerRandomness;
  gLayer.xSleep = layerSleep;
  gLayer.xCurrentTime = layerCurrentTime;
  gLayer.xGetLastError = layerGetLastError;
  gLayer.xCurrentTimeInt64 = gLayer.iVersion >= 2 ? layerCurrentTimeInt64 : nullptr;
}

}  // namespace

const char* storeFileLayerName() {
  static bool registered = false;
  sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
  // Placed over itself, the layer would forward each call to itself without end.
  if (!base || base == &gLayer) return nullptr;
  // Over the default layer as it is at this opening; the store's files opened before keep the
  // methods of the one they were opened through.
  if (gLayer.pAppData != base) placeOver(base);
  // The 0 keeps the layer from becoming the default, so other connections are unaffected and the
  // next sqlite3_vfs_find(nullptr) still finds the layer below. A failed registration is tried
  // again at the next call.
  if (!registered) registered = sqlite3_vfs_register(&gLayer, 0) == SQLITE_OK;
  return registered ? gLayer.zName : nullptr;
}

}  // namespace eng
