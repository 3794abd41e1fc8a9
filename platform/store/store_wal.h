#pragma once
// Reading SQLite's write-ahead log (the store's -wal file) without SQLite: to find out, before a
// store is opened after an unclean stop, whether its log lost committed changes to damage (SQLite
// itself silently ignores every frame after the first bad one), and to read a store that cannot be
// opened for writing without touching its files.
//
// The log is a 32-byte header and then frames of a 24-byte header and one page each. A frame
// counts when it carries the header's salts and continues the running checksum from the header
// through every frame before it; the first frame that does not ends the log for SQLite. A frame
// that marks a commit holds the database's size in pages after that transaction.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rs::store {

struct WalScan {
    bool headerOk = false;           // magic, version, page size and the header's checksum are right
    std::uint32_t pageSize = 0;      // from the header (0 when the header is not ok)
    std::size_t frames = 0;          // whole frames in the file, current or left from earlier use
    std::size_t validFrames = 0;     // the unbroken chain SQLite reads
    std::size_t committedFrames = 0; // frames of that chain up to its last commit: what a reader sees
    // Frames of the current log that SQLite will not read because an earlier frame is damaged (or
    // the header is): committed writes lost. A log that merely ends inside a transaction that
    // never committed (a process killed while writing) drops nothing.
    std::size_t droppedFrames = 0;
    std::size_t droppedCommits = 0;  // of those, frames that marked a commit
};

WalScan ScanWal(std::string_view wal);

// Writes the committed frames of `wal` into the database image `db`, which then holds what a
// reader of the database would see. False (db unchanged) when the log's page size is not the
// database's.
bool ApplyWal(std::string& db, std::string_view wal, const WalScan& scan);

}  // namespace rs::store
