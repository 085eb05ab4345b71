// The persistent key-value store: one value per key, of one of four kinds. Every write is
// committed before it returns: handed to the operating system, so it survives the game being
// killed or crashing at any moment. It is not waited onto the disk itself (SQLite's WAL with
// synchronous=NORMAL): a power cut or a crash of the whole system may lose the last writes,
// never the file. StoreOptions::syncEveryCommit makes each commit wait for the disk as well
// (safe against a power cut, many times slower). Reads come from memory. An open store holds
// its file alone: no other connection or program can read it until it is closed.
//
// The int kind holds 64 bits. Saves of earlier versions, whose ints were all 32-bit, read
// unchanged, and an earlier version reading a larger value clamps it to its own range.
//
// Reading rules (a key never written always gives the default):
//   - the numeric kinds (int, bool, double) read as one another: an int or bool read as a double
//     or float gives the same number (a bool is 0 or 1; an int beyond 2^53 the nearest double);
//     a double read as an int keeps its integral part (truncated toward zero), NaN giving 0;
//     a number read as a bool is true when it is non-zero (NaN reads false);
//   - getInt64 reads the whole int; getInt reads it saturated at the int32 range (levels,
//     switches and counts that never need more), and a double saturates at the range of the
//     read;
//   - strings and numbers do not convert: a string read as a number, or a number read as a
//     string, gives the default, as if the key held nothing of that sort;
//   - a double read as a float rounds to the nearest float (beyond the float range: +-infinity).
//
// A store that was never opened (or was opened with openInMemory) keeps its values in memory
// only: that is what unit tests use. open() makes it persistent.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace eng {

enum class ValueKind { Int, Bool, Double, String };
using StoreValue = std::variant<int64_t, bool, double, std::string>;

// The kind of a value held in a StoreValue.
ValueKind kindOf(const StoreValue& value);

struct StoreOptions {
  std::string path;              // the database file; empty = the default place in the data folder
  bool takeBackups = true;       // checked copies at start, at close, daily; newest ten kept
  bool lockFile = true;          // refuse a second running copy on the same file (by any path)
  int busyTimeoutMs = 200;       // how long a write waits for another connection's lock
  bool syncEveryCommit = false;  // wait for the disk at every commit (synchronous=FULL)
};

class Store {
 public:
  Store();
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Reads with a default for a key never written. Numeric kinds convert on reading: doubles
  // truncate toward zero into integers, booleans read as 0 or 1. getInt saturates at the int32
  // range, getInt64 at the int64 range.
  int32_t getInt(const std::string& key, int32_t def = 0) const;
  int64_t getInt64(const std::string& key, int64_t def = 0) const;
  bool getBool(const std::string& key, bool def = false) const;
  double getDouble(const std::string& key, double def = 0.0) const;
  float getFloat(const std::string& key, float def = 0.0f) const;
  std::string getString(const std::string& key, const std::string& def = "") const;

  void setInt(const std::string& key, int64_t value);
  void setBool(const std::string& key, bool value);
  void setDouble(const std::string& key, double value);
  void setString(const std::string& key, const std::string& value);

  // Runs fn; the writes it makes are committed together in one transaction, so that after a
  // crash either all of them are on disk or none is. Reads inside fn see the writes made so
  // far. A batch inside a batch joins the outer one. fn must not open or close the store.
  void batch(const std::function<void()>& fn);

  // Test hook: called with the key after every write, once the write is on disk (inside a
  // batch: once it is held for the batch's commit). Null removes it. Tests kill the process from
  // it to cut an action between two of its writes.
  void setWriteObserver(std::function<void(const std::string& key)> observer);

  bool has(const std::string& key) const;
  std::optional<StoreValue> raw(const std::string& key) const;
  // Every key with its value, sorted by key.
  std::map<std::string, StoreValue> all() const;

  // The kind a key was last written as; nullopt for a key never written.
  std::optional<ValueKind> kind(const std::string& key) const;

  // Opens (creating if needed) the database file and loads every value; the values held so far
  // in memory are dropped. Takes the lock on the file itself, so a second running copy is
  // refused through any path (a symlink, a hard link). Only a file SQLite calls damaged (not a
  // database, corrupt, failing its check) or a database of another program is repaired: copied
  // aside and replaced in one rename by the newest good backup (see startupNotice); an empty or
  // missing file with backups beside it is restored the same way. Any other failure (locked by
  // another program, no permission, no room for a new file, an I/O error) changes no file:
  // false, and lastError() says why in one sentence fit to show the player; the store is then an
  // empty in-memory one. A full disk does not fail the opening of a save that is there: its
  // writes fail and wait, as in play (writesFailing). After a good start a backup is taken.
  bool open(const StoreOptions& options = {});
  // Closes any file and starts an empty store kept in memory only (for tests).
  void openInMemory();
  // Writes the log back into the database, takes the exit backup when anything changed since the
  // last one, and closes it; the store keeps its values in memory.
  void close();
  // True while a database file is open (false for the in-memory store).
  bool isPersistent() const;
  // The database file open now; empty for the in-memory store.
  const std::string& path() const;

  // A message for the player from the last open (a damaged file kept aside, which backup was
  // restored, or that a new game started); empty when the start was clean.
  const std::string& startupNotice() const;
  // Hands the start-up notice out once: returns it and clears it, so it is shown once a run
  // however many scenes ask.
  std::string takeStartupNotice();
  // Why the last open failed; empty after a successful one.
  const std::string& lastError() const;
  // Number of values written in memory but not yet on disk (writes that failed).
  size_t pendingWrites() const;

  // Called on the calling thread, from inside the failing write, when a write fails after the
  // open or after writing last worked (not again for each write while it keeps failing); `why`
  // says what went wrong (also logged). Null removes it. Kept across opens.
  void setWriteFailureHandler(std::function<void(const std::string& why)> handler);
  // True while values wait in memory because the last write failed.
  bool writesFailing() const;
  // Why the last failed write failed; empty while writing works.
  const std::string& writeFailure() const;

  // Asks the background thread to fold the write-ahead log into the database now; returns at
  // once. A write made while a fold runs waits for it (about a millisecond). The thread also
  // does this as the log grows and every two seconds after writes, so calling it (at a scene
  // change, say) is optional. No-op for the in-memory store.
  void checkpoint();

  struct Impl;

 private:
  // A scalar, or with `text` a string (copied in place of the one held).
  void write(const std::string& key, StoreValue scalar, const std::string* text = nullptr);
  std::unique_ptr<Impl> impl_;
};

// The process's store. Opened by the desktop entry before the first scene; until then (and in
// unit tests) it is an in-memory store. Main thread only.
Store& store();

}  // namespace eng
