#pragma once
// Opening the store's files: locking the folder, checking and loading the file, setting a bad one
// aside, keeping copies of damage, and falling back to reading without touching anything when the
// file cannot be written. Every outcome that matters to the player is logged here, once.
#include <filesystem>
#include <string>

#include "platform/store/pref_store.h"
#include "platform/store/store_files.h"
#include "platform/store/store_writer.h"

namespace rs::store {

struct Opened {
    enum class Outcome {
        Writable,     // `connection` is open for writing; `values` loaded
        ReadOnly,     // `values` read from the files as they are; nothing will be written
        NewerFormat,  // as ReadOnly: the file was written by a newer game
        NoFile,       // no file can be used; nothing loaded
        FolderInUse,  // another running game holds the folder; nothing was touched
    };
    Outcome outcome = Outcome::NoFile;
    std::string problem;  // why it is not Writable
    std::filesystem::path file, setAside, damageCopy;
    FolderLock lock;
    PrefMap values;
    Connection connection;
};

Opened OpenFiles(const std::filesystem::path& dir);

}  // namespace rs::store
