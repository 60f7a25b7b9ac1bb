#pragma once
// SceneLoader: builds scene and prefab files into the world, checking everything at the door.
//
// Sections: file format · paths · errors · the loader.
//
// ---- file format ------------------------------------------------------------------------------
//
// A scene, content/scenes/<Name>.json:     {"objects": [ObjectDef or Instance, ...]}
// A prefab, content/prefabs/<Name>.json:   one ObjectDef, the prefab's root
//
// ObjectDef (every key but "name" may be left out; no other key is allowed):
//   "name"        string; required, except on a prefab's root (defaults to the prefab's name)
//   "tag"         string, default "Untagged"
//   "layer"       integer 0..31, default 0
//   "active"      bool, default true (the object's own flag)
//   "position"    [x, y, z] local position, world units, default [0, 0, 0]
//   "rotation"    [x, y, z] local Euler angles in degrees, default [0, 0, 0]
//   "scale"       [x, y, z] or one number for all three axes, default 1
//   "persistent"  bool; only on a scene's root objects: the object survives scene loads
//   "components"  [Component, ...], attached in this order
//   "children"    [ObjectDef or Instance, ...], in this order
//
// Component: {"type": "<registered name>", "enabled": bool (default true), <field>: value, ...}
//   Field names are those the component lists in fields(). A field whose name is taken by a key
//   of the block ("type", "enabled", "fields") goes into a nested object instead:
//   {"type": "ObjectType", "fields": {"type": 5}}.
//
// Instance of a prefab: {"prefab": "<Name>", and optionally "name", "tag", "layer", "active",
//   "position", "rotation", "scale", "persistent" (these replace the prefab root's own values) and
//   "overrides": {"<child path>": {"<Component>": {<field>: value, ...}, "active": bool, ...}}}
//   A child path is relative to the instance root, names joined by "/" ("" is the root itself).
//   Inside one child path's block, a key is a component selector ("Slide" is the first Slide
//   component, "Slide#1" the second) or one of the object keys "active", "tag", "layer",
//   "position", "rotation", "scale". A component block of an override holds fields only, besides
//   "enabled" and "fields" as above. Prefab files may hold instances of other prefabs.
//
// Field values, by the field's C++ type:
//   bool: true/false · int and enumerations: an integer (a whole number like 2.0 is accepted)
//   float: a number · string: a string · Vec2: [x, y] · Vec3: [x, y, z]
//   Color: [r, g, b], [r, g, b, a] (0..1, unclamped) or "#rrggbb" / "#rrggbbaa"
//   lists of int, float, string, Vec3: arrays of those
//   Ref<Object> / Ref<Component type>: a path (below) or null · lists of refs: arrays of those
//   records: an object of the record's own fields · lists of records: an array of such objects
//   A field left out keeps the value the component's constructor gave it.
//
// ---- paths ------------------------------------------------------------------------------------
//
// A reference is read against the file it is written in:
//   in a scene file   "/Root/Child/Grandchild"  from the scene's root objects
//   in a prefab file  "." (the prefab's root) or "./Child/Grandchild"
// A suffix ":Type" or ":Type#k" picks a component of that registered type on the object; without
// it, a component field takes the first component of the field's type on the object. An object
// name that is shared by two siblings cannot be referred to through (the load fails: rename one).
// Names cannot contain "/" or ":" if a path has to reach them.
//
// ---- errors -----------------------------------------------------------------------------------
//
// Any fault stops the load with a SceneError whose message names the file and the place, as a
// JSON pointer into it, then the problem:
//   .../content/scenes/Level1.json: /objects/3/components/1/price: expected a number, got "abc"
//   .../content/prefabs/Crate.json: /children/0/name: expected a string, got 5
//       (in the instance at .../content/scenes/Level1.json: /objects/2)
//   .../content/scenes/Level1.json: parse error at line 4, column 2: syntax error ...
// Faults: a malformed file, an unknown key, component type or field, a wrong JSON type, a value out
// of range, a dangling or ambiguous reference, a missing prefab, a prefab that contains itself.
// A failed load leaves nothing of itself in the world and no component of it has woken.
//
// ---- the loader -------------------------------------------------------------------------------
//
// Objects are created depth first in file order inside one world batch, so scene order is file
// order; references are resolved once every object exists; then the whole scene wakes together
// in execution order (objects inactive in the file do not wake).
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace eng {

class World;
class Object;
class ComponentRegistry;

// A content file that cannot be used: the message names the file and the place in it.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SceneLoader {
public:
    // Scenes are read from `contentDir`/scenes, prefabs from `contentDir`/prefabs.
    SceneLoader(World& world, const ComponentRegistry& registry, std::filesystem::path contentDir);

    // Builds scenes/<name>.json into the world, beside whatever it already holds; the objects have
    // woken when it returns. Returns the scene's root objects in file order. Throws SceneError.
    std::vector<Object*> loadScene(const std::string& name);
    // The same for a scene file anywhere.
    std::vector<Object*> loadFile(const std::filesystem::path& file);

    // The template of prefabs/<name>.json, for World::instantiate: built once (until the scene that
    // holds it goes) under the inactive root object "PrefabTemplates", so it never wakes. The
    // template root keeps the prefab's own active flag, so copies of it are active as the prefab
    // says. Lookups that include inactive objects see templates too. Throws SceneError.
    Object& loadPrefabTemplate(const std::string& name);

    // Called after a scene's objects exist and their references are set, before any of them wakes
    // (the place to build what the scene's wake-up reads, such as a navigation mesh). A SceneError
    // it throws fails the load like a fault in the file.
    std::function<void(const std::vector<Object*>& roots)> beforeWake;

    std::filesystem::path scenePath(const std::string& name) const;
    std::filesystem::path prefabPath(const std::string& name) const;
    const std::filesystem::path& contentDir() const { return contentDir_; }

private:
    World& world_;
    const ComponentRegistry& registry_;
    std::filesystem::path contentDir_;
    Ref<Object> templateRoot_;
    std::map<std::string, Ref<Object>> templates_;
};

}  // namespace eng
