#pragma once
// BuildList: the scenes of the game by build index, read from content/buildlist.json.
//
// The file is one JSON array of scene names, in build order:
//   ["Intro", "Level1", ..., "Level25", "Bonus1", "Bonus2"]
// Index 0 is the scene the game starts with. A scene is a bonus scene exactly when its name
// contains "Bonus" (case-sensitive); every other scene, the first one included, is in the level list.
// Names are unique, non-empty and plain file names (the scene file is content/scenes/<name>.json).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class BuildList {
public:
    BuildList() = default;
    // Throws SceneError when a name is empty, repeated or holds a path separator.
    explicit BuildList(std::vector<std::string> names);
    // Reads the file; throws SceneError naming the file and the entry at fault.
    static BuildList load(const std::filesystem::path& file);

    int count() const { return static_cast<int>(names_.size()); }
    // The scene at `index`, or "" when the index is out of range.
    const std::string& name(int index) const;
    // The build index of `name`, or -1 when it is not in the list.
    int indexOf(std::string_view name) const;
    // True when the scene at `index` is a bonus scene; false when out of range.
    bool isBonus(int index) const;
    static bool isBonusName(std::string_view name) { return name.find("Bonus") != std::string_view::npos; }

    // Scene names in build order, split the way the level flow reads them.
    std::vector<std::string> levelList() const;  // starts with scene 0
    std::vector<std::string> bonusList() const;
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
};

// The lines `floatpark scenes` prints, one per scene: "<index>\t<name>\t<level|bonus>\n".
std::string formatSceneList(const BuildList& list);

}  // namespace eng
