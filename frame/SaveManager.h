#pragma once
// The save file's reads and writes in the persistent data folder (static; no instance).
//
// A write goes through a temporary file and a rename, so the old file stays whole until the new
// one is complete. A file that cannot be parsed (truncated, not JSON) is moved aside as
// "<name>.damaged-N" with a warning on standard error naming both paths, never overwritten;
// the caller then goes on as if there were no file.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "frame/GameSave.h"

namespace fp {

class SaveManager {
public:
    // The persistent data folder. Empty: the run keeps no save file (reads find none, writes
    // succeed without touching the disk), as for a preference store kept in memory.
    static std::filesystem::path dataPath;

    // Writes `record` as JSON followed by one line break to dataPath/jsonFileName, replacing the
    // file. False, with `error` naming the file and the cause, when it could not be written (the
    // old file is then left as it was).
    static bool SaveToFileInPersistentDataPath(const GameSave& record, std::string_view jsonFileName,
                                               std::string* error = nullptr);
    // The record in dataPath/jsonFileName, or nullopt when there is none (or it was damaged and
    // has been moved aside). Members of the wrong type keep their defaults, with a warning.
    static std::optional<LoadedSave> LoadSaveFromFileInPersistentDataPath(std::string_view jsonFileName);
    static bool isFileExist(const std::filesystem::path& path);

private:
    // Files found damaged or unreadable that could not be moved aside: never written over.
    static std::set<std::filesystem::path> protected_;
};

}  // namespace fp
