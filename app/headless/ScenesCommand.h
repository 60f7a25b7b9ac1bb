#pragma once
// ScenesCommand: `floatpark scenes`, the build list of the content folder, one scene a line:
// "<index>\t<name>\t<level|bonus>". Exit status 1, with the message naming the file and the entry,
// when the build list cannot be read.
#include <filesystem>
#include <iosfwd>

namespace app {

class ScenesCommand {
public:
    explicit ScenesCommand(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}
    int run(std::ostream& out, std::ostream& err);

private:
    std::filesystem::path contentDir_;
};

}  // namespace app
