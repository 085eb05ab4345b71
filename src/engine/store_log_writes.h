// The store's file layer over SQLite's own: the same files, the same bytes at the same places,
// but a frame of the write-ahead log goes to the operating system in one write where SQLite
// makes two (its 24-byte header, then its page). A commit of one page is then one system call,
// not two: most of what a write costs the game. A small write to the log is held back only until
// the next call on that file, and every commit ends by handing anything held to the operating
// system before it returns, so a write still survives the game being killed once the store's
// call has returned.
#pragma once

namespace eng {

// The name to open the store's connection with (sqlite3_open_v2's last argument): the layer,
// placed over SQLite's default layer as it is at this call (registered on the first); null when
// it cannot be (SQLite's default then serves as it is).
const char* storeFileLayerName();

}  // namespace eng
