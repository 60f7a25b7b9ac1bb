/*
 * Reads and writes the save record as JSON in the data folder. Loading decides what happens to an
 * existing file: it is parsed, moved aside, or entered in protected_ when it has to stay in place.
 * Saving consults protected_ first, so a load must come before the first save for that guard to
 * take effect.
 */
#include "frame/SaveManager.h"

#include <cstdio>
#include <system_error>

#include "engine/DataFolder.h"

namespace fp {

std::filesystem::path SaveManager::dataPath;
std::set<std::filesystem::path> SaveManager::protected_;

namespace {
void warn(const std::string& message) { std::fprintf(stderr, "floatpark: warning: %s\n", message.c_str()); }
}  // namespace

bool SaveManager::isFileExist(const std::filesystem::path& path) {
    // The error_code overload makes a failed query return false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool SaveManager::SaveToFileInPersistentDataPath(const GameSave& record, std::string_view jsonFileName,
                                                 std::string* error) {
    if (dataPath.empty()) return true;
    const std::filesystem::path file = dataPath / std::string(jsonFileName);
    // The set is static and no method here removes an entry, so later saves to this file in the
    // same run fail as well.
    if (protected_.count(file)) {
        if (error) *error = file.string() + ": not written: the damaged file there could not be moved aside";
        return false;
    }
    return eng::writeFileAtomically(file, toJson(record) + "\n", error);
}

std::optional<LoadedSave> SaveManager::LoadSaveFromFileInPersistentDataPath(std::string_view jsonFileName) {
    if (dataPath.empty()) return std::nullopt;
    const std::filesystem::path file = dataPath / std::string(jsonFileName);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;

    std::string why;
    std::optional<std::string> text = eng::readFile(file, &why);
    LoadedSave loaded;
    std::vector<std::string> problems;
    // Problems with single members only warn and the record is still returned; a failed parse
    // falls through with its cause in why.
    if (text && parseGameSave(*text, loaded, &why, &problems)) {
        for (const std::string& p : problems)
            warn(file.string() + ": " + p);
        return loaded;
    }
    if (!text) {
        // Present but unreadable (permissions, a folder of that name): leave it where it is.
        protected_.insert(file);
        warn(why + "; the save file is left as it is and not written this run; starting with defaults");
        return std::nullopt;
    }
    // Moving the file away frees its name for the next save, so only a failed move needs an entry
    // in protected_.
    std::string moveError;
    const std::filesystem::path aside = eng::moveAside(file, &moveError);
    if (aside.empty()) {
        protected_.insert(file);
        warn(file.string() + ": the save file is damaged (" + why + ") and could not be moved aside (" +
             moveError + "); it is not written this run; starting with defaults");
    } else {
        warn(file.string() + ": the save file is damaged (" + why + "); moved aside to " + aside.string() +
             "; starting with defaults");
    }
    return std::nullopt;
}

}  // namespace fp
