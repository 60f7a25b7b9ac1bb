#include "app/headless/PrefsCommand.h"

#include <ostream>

#include "app/headless/TextNumbers.h"
#include "engine/DataFolder.h"
#include "engine/PreferenceStore.h"

namespace app {

namespace {

const char* typeName(eng::PreferenceStore::Type t) {
    switch (t) {
        case eng::PreferenceStore::Type::Int: return "int";
        case eng::PreferenceStore::Type::Float: return "float";
        case eng::PreferenceStore::Type::String: return "string";
    }
    return "?";
}

std::string oneLine(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

}  // namespace

int PrefsCommand::run(std::ostream& out, std::ostream& err) {
    // Check the value before touching the folder: a usage error leaves no trace on disk.
    std::optional<int> intValue;
    std::optional<float> floatValue;
    if (args_.prefsAction == "set") {
        if (args_.prefsType == "int" && !(intValue = parseInt(args_.prefsValue))) {
            err << "floatpark: prefs set " << args_.prefsKey << ": \"" << args_.prefsValue
                << "\" is not a whole number in the int range\n";
            return 2;
        }
        if (args_.prefsType == "float" && !(floatValue = parseFloat(args_.prefsValue))) {
            err << "floatpark: prefs set " << args_.prefsKey << ": \"" << args_.prefsValue
                << "\" is not a finite float\n";
            return 2;
        }
    }

    std::string folderError;
    const auto folder = eng::resolveDataFolder(args_.dataDir, &folderError);
    if (!folderError.empty()) {
        err << "floatpark: " << folderError << '\n';
        return 1;
    }
    // A running game keeps its own copy of what it stored and writes it back; it may also set a
    // damaged store aside. Either way a change made beside it would be lost or land in the wrong file.
    const int lock = eng::lockDataFolder(folder, &folderError);
    if (lock < 0) {
        err << "floatpark: prefs: " << folderError << '\n';
        return 1;
    }
    struct Unlock {
        int fd;
        ~Unlock() { eng::unlockDataFolder(fd); }
    } unlock{lock};
    std::string warning;
    auto store = eng::PreferenceStore::open(folder / "prefs.sqlite", &warning);
    if (!warning.empty()) err << "floatpark: " << warning << '\n';
    if (store->file().empty()) {
        // The store fell back to memory: nothing read or written here would be the folder's.
        err << "floatpark: cannot use the preference store in " << folder.string() << '\n';
        return 1;
    }

    const std::string& key = args_.prefsKey;
    bool written = true;
    if (args_.prefsAction == "list") {
        for (const auto& e : store->list()) out << e.key << ' ' << typeName(e.type) << ' ' << oneLine(e.value) << '\n';
        return 0;
    }
    if (args_.prefsAction == "get") {
        for (const auto& e : store->list())
            if (e.key == key) {
                out << e.value << '\n';
                return 0;
            }
        err << "floatpark: prefs get: no key \"" << key << "\" in " << store->file().string() << '\n';
        return 1;
    }
    if (args_.prefsAction == "delete") {
        written = store->deleteKey(key);
    } else if (intValue) {
        written = store->setInt(key, *intValue);
    } else if (floatValue) {
        written = store->setFloat(key, *floatValue);
    } else {
        written = store->setString(key, args_.prefsValue);
    }
    if (written) written = store->flush();
    if (!written) {
        err << "floatpark: prefs " << args_.prefsAction << ' ' << key << ": " << store->lastError() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace app
