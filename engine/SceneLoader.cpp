// Sections: messages · sources and scopes · the field reader · building objects · the loader.
#include "engine/SceneLoader.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/DataFolder.h"
#include "engine/World.h"

namespace eng {

namespace {

// Keeps the file's key order, so the first fault reported is the first one in the file.
using Json = nlohmann::ordered_json;

// ---- messages ---------------------------------------------------------------------------------

std::string escapeKey(std::string_view key) {
    // JSON Pointer escaping, one character at a time, so an added "~" is not escaped again: the
    // key "a/b~c" becomes "a~1b~0c". Without it a "/" inside a key would read as one more level of
    // the path.
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// The empty pointer is the whole document, so at("", "objects") gives "/objects" and
// at("/objects", 2) gives "/objects/2".
std::string at(const std::string& ptr, std::string_view key) { return ptr + "/" + escapeKey(key); }
std::string at(const std::string& ptr, std::size_t index) { return ptr + "/" + std::to_string(index); }

// A short, single-line rendering of a value for "got ..." messages.
std::string preview(const Json& j) {
    // An indent of -1 keeps the dump on one line, and the replace handler substitutes invalid
    // UTF-8 instead of throwing while an error message is being built.
    std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    // The cut leaves 37 bytes plus the three dots, 40 in all, the same length as the longest value
    // shown whole.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// "(anonymous namespace)::Probe" and "fp::SlideController" read as "Probe" and "SlideController".
std::string shortTypeName(const char* mangled) {
    // __cxa_demangle returns a malloc'd buffer that the caller must release with free. It is null
    // on failure, in which case the mangled name is used as it stands and free(nullptr) does
    // nothing.
    int status = 0;
    char* raw = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && raw) ? raw : mangled;
    std::free(raw);
    while (!name.empty() && (name.back() == '*' || name.back() == ' ')) name.pop_back();
    // A template name is kept whole, because its last "::" may lie inside the argument list:
    // "std::vector<eng::Vec3>" would be cut down to "Vec3>".
    if (name.find('<') == std::string::npos) {
        auto colons = name.rfind("::");
        if (colons != std::string::npos) name = name.substr(colons + 2);
    }
    return name;
}

// The order here is the order in which checkKeys lists the allowed keys in its message.
const std::vector<std::string> kObjectKeys = {"name",     "tag",   "layer",      "active",     "position",
                                              "rotation", "scale", "persistent", "components", "children"};
// An instance has no "components" or "children" of its own: those come from the prefab file, and
// "overrides" changes what is already there.
const std::vector<std::string> kInstanceKeys = {"prefab", "name",  "tag",        "layer",    "active",
                                                "position", "rotation", "scale", "persistent", "overrides"};
// Keys of an override block that set the object rather than one of its components.
const std::vector<std::string> kPlacementKeys = {"active", "tag", "layer", "position", "rotation", "scale"};

// Bounds on what a file can hold. No level comes near them (its largest number is a price of some
// thousands, its farthest object about a thousand units out); beyond them floats lose the precision
// that physics and navigation need, or a walk of the file would run out of stack.
constexpr double kLargestNumber = 1e6;     // any float field: sizes, speeds, times, colours
// Tested per axis in Build::place, after readFloat has applied the wider kLargestNumber: 500000
// passes as a number but is refused as a position.
constexpr double kFarthestPosition = 1e5;  // a local position, world units from the parent
constexpr double kLargestScale = 1e4;      // a local scale on any axis
// Enforced while the file is being parsed, by DuplicateKeyCheck. Build::object recurses once per
// nested object, so this also bounds its depth within one file.
constexpr int kDeepestNesting = 64;        // arrays and objects inside one another in one file
// Nesting inside one file does not count the files it pulls in, so the chain of prefabs needs this
// bound of its own.
constexpr std::size_t kDeepestPrefabs = 16;  // prefab instances inside prefab instances

bool oneOf(const std::vector<std::string>& keys, const std::string& k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}

std::string listed(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out;
}

// ---- sources and scopes -----------------------------------------------------------------------

// One parsed file; `file` is the name messages use.
struct Source {
    // FieldEntry::value points into `doc`, so a Source must outlive the reading of fields and the
    // resolving of references. It must not be moved or edited in between.
    std::string file;
    Json doc;
};

// How the paths written in one file are read.
struct Scope {
    // Either `base` or `roots` is set, and FieldReader::checkPath takes a null `roots` to mean a
    // prefab file. In a prefab `base` stays null until plainObject has created the root object.
    const Source* src = nullptr;
    Object* base = nullptr;                       // ".": the prefab's root (prefab files only)
    const std::vector<Object*>* roots = nullptr;  // "/": the scene's roots (scene files only)
    std::string trail;                            // " (in the instance at ...)" for prefab files
};

// Watches the parse for a key given twice in one object, which JSON readers silently resolve by
// keeping one of the two: in content that is always a mistake.
class DuplicateKeyCheck {
public:
    // Keeps references to both strings, so they must live until the parse ends.
    DuplicateKeyCheck(const std::string& file, const std::string& trail) : file_(file), trail_(trail) {}
    bool operator()(int depth, nlohmann::detail::parse_event_t event, Json& parsed) {
        using E = nlohmann::detail::parse_event_t;
        // The parser calls this for each start, end, key and plain value. `stack_` mirrors the
        // containers open at that moment, which is what lets pointer() name the place of a fault
        // before the document exists.
        switch (event) {
            case E::object_start:
            case E::array_start:
                // Must come before the depth test and the push: it advances the index of the
                // enclosing array, so a message names this element and not the one before it.
                beginElement();
                // The outermost container arrives with depth 0, so depths 0 to 63 make the 64
                // allowed levels and depth 64 is refused.
                if (depth >= kDeepestNesting)
                    throw SceneError(file_ + ": " + pointer() + ": nested more than " + std::to_string(kDeepestNesting) +
                                     " levels deep" + trail_);
                // The index starts at -1 because beginElement adds one before each element, which
                // makes the first element 0.
                stack_.push_back({event == E::array_start, -1, {}, {}});
                break;
            case E::object_end:
            case E::array_end:
                stack_.pop_back();
                break;
            case E::key: {
                Frame& f = stack_.back();
                // Stored before the duplicate test so that pointer() ends in the repeated key.
                f.key = parsed.get<std::string>();
                // Each frame has its own key list, so {"a": 1, "a": 2} fails while {"a": {"a": 1}}
                // is accepted.
                if (std::find(f.keys.begin(), f.keys.end(), f.key) != f.keys.end())
                    throw SceneError(file_ + ": " + pointer() + ": key " + inQuotes(f.key) + " is given twice" + trail_);
                f.keys.push_back(f.key);
                break;
            }
            case E::value:
                // Only plain values arrive here. Nested arrays and objects were counted at their
                // start event, so no element is counted twice.
                beginElement();
                break;
        }
        // Returning true keeps the element; false would make the parser drop it from the document.
        return true;
    }

private:
    struct Frame {
        bool array;
        long index;
        std::string key;
        std::vector<std::string> keys;
    };
    void beginElement() {
        // Does nothing for a value inside an object, where the key gives the place, nor for the
        // outermost value, where the stack is empty.
        if (!stack_.empty() && stack_.back().array) ++stack_.back().index;
    }
    std::string pointer() const {
        std::string out;
        // Joins one step per open container. An object at key "objects", an array at index 2 and
        // an object at key "name" give "/objects/2/name".
        for (const Frame& f : stack_) out = f.array ? at(out, std::size_t(f.index)) : at(out, f.key);
        return out;
    }
    const std::string& file_;
    const std::string& trail_;
    std::vector<Frame> stack_;
};

// Reads and parses a file; nullptr when it cannot be opened. Throws SceneError on a parse error.
std::unique_ptr<Source> readSource(const std::filesystem::path& path, const std::string& trail) {
    std::string why;
    // Three outcomes: the parsed file, nullptr when nothing exists at the path, and SceneError for
    // a file that exists but cannot be read or parsed. Callers word the nullptr case themselves,
    // since only they know who asked for the file.
    std::optional<std::string> text = readFile(path, &why);
    if (!text) {
        // A missing file is named by the caller (a missing prefab); a FIFO, a device or a huge file is
        // refused here, without waiting on it or reading it into memory.
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return nullptr;
        throw SceneError(why + trail);
    }
    auto src = std::make_unique<Source>();
    src->file = path.string();
    try {
        // The check runs inside the parse, so a repeated key or too deep a nesting stops it at the
        // first one met.
        src->doc = Json::parse(*text, DuplicateKeyCheck(src->file, trail));
    } catch (const Json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without its tag.
        std::string what = e.what();
        // When the tag's closing "] " is not found, the text is passed on unchanged.
        auto close = what.find("] ");
        throw SceneError(src->file + ": " + (close == std::string::npos ? what : what.substr(close + 2)) + trail);
    } catch (const Json::out_of_range& e) {
        // A number too large for a double ("1e999"): the reader names the literal, not its place.
        std::string what = e.what();
        auto close = what.find("] ");
        what = close == std::string::npos ? what : what.substr(close + 2);
        std::string place;
        // The literal is what stands between the first and the last single quote of the message.
        // If there are none, `place` stays empty and the error goes out without a position.
        const auto open = what.find('\''), end = what.rfind('\'');
        if (open != std::string::npos && end > open) {
            // The position reported is that of the first occurrence of the literal in the text.
            const std::size_t at = text->find(what.substr(open + 1, end - open - 1));
            if (at != std::string::npos) {
                const std::size_t lineStart = text->rfind('\n', at);
                // Line and column both count from 1. With the literal at offset 25 and the last
                // newline before it at offset 20, the line starts at 21 and the column is 25 - 21
                // + 1 = 5. On the first line there is no newline before it, and offset 0 is column
                // 1.
                place = "line " + std::to_string(1 + std::count(text->begin(), text->begin() + std::ptrdiff_t(at), '\n')) +
                        ", column " + std::to_string(at - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1) + ": ";
            }
        }
        throw SceneError(src->file + ": " + place + what + trail);
    }
    return src;
}

// A field of a component block or a record: its value and its place in the file.
struct FieldEntry {
    std::string name;
    // Points into the Source's document and is not owned here.
    const Json* value;
    std::string ptr;
    // Set by FieldReader::take when the component asks for the field. Entries still unset after
    // the Values pass are the ones finish() reports.
    bool used = false;
};
using FieldMap = std::vector<FieldEntry>;

// A component whose references are resolved once every object of the load exists.
struct RefJob {
    // Belongs to its object, which took it in attach. A job only refers to it and is gone with the
    // Build.
    Component* component;
    std::string owner;  // the component's type name, for messages
    FieldMap fields;
    // A copy, because a prefab's Scope is a local of Build::prefab and has ended by the time
    // references are resolved. The copy must be taken after `base` is set.
    Scope scope;
};

class Build;

// ---- the field reader -------------------------------------------------------------------------

// Writes JSON values into the fields a component lists. The Values pass sets every plain field and
// checks the form of every reference; the Refs pass, run once all objects exist, sets references.
class FieldReader final : public FieldVisitor {
public:
    enum class Pass { Values, Refs };
    FieldReader(Build& build, Pass pass, const Scope& scope, std::string owner, FieldMap& fields)
        : build_(build), pass_(pass), scope_(scope), owner_(std::move(owner)), fields_(fields) {}

    // Values pass: a field in the file that the component did not list is an error.
    void finish();

    // In every visit, a field the file does not give leaves `v` as it was: the component's own
    // default, or for an override the value the prefab set. In the Refs pass plain() returns null,
    // so nothing here is written twice.
    void visit(const char* name, bool& v) override {
        if (auto* e = plain(name)) v = readBool(*e->value, e->ptr);
    }
    void visit(const char* name, int& v) override {
        if (auto* e = plain(name)) v = readInt(*e->value, e->ptr);
    }
    void visit(const char* name, float& v) override {
        if (auto* e = plain(name)) v = readFloat(*e->value, e->ptr);
    }
    void visit(const char* name, std::string& v) override {
        if (auto* e = plain(name)) v = readString(*e->value, e->ptr);
    }
    void visit(const char* name, Vec2& v) override {
        if (auto* e = plain(name)) v = readVec2(*e->value, e->ptr);
    }
    void visit(const char* name, Vec3& v) override {
        if (auto* e = plain(name)) v = readVec3(*e->value, e->ptr);
    }
    void visit(const char* name, Color& v) override {
        if (auto* e = plain(name)) v = readColor(*e->value, e->ptr);
    }
    // The lists replace the whole field and do not append: an override of [4] over a prefab's [1,
    // 2, 3] leaves [4].
    void visit(const char* name, std::vector<int>& v) override { list(name, v, &FieldReader::readInt); }
    void visit(const char* name, std::vector<float>& v) override { list(name, v, &FieldReader::readFloat); }
    void visit(const char* name, std::vector<std::string>& v) override { list(name, v, &FieldReader::readString); }
    void visit(const char* name, std::vector<Vec3>& v) override { list(name, v, &FieldReader::readVec3); }
    void visitRef(const char* name, RefSlot& slot) override;
    void visitRefList(const char* name, RefListSlot& slot) override;
    void visitRecord(const char* name, RecordListSlot& single) override;
    void visitRecordList(const char* name, RecordListSlot& list) override;

    bool readBool(const Json& j, const std::string& ptr);
    int readInt(const Json& j, const std::string& ptr);
    float readFloat(const Json& j, const std::string& ptr);
    std::string readString(const Json& j, const std::string& ptr);
    Vec2 readVec2(const Json& j, const std::string& ptr);
    Vec3 readVec3(const Json& j, const std::string& ptr);
    Color readColor(const Json& j, const std::string& ptr);

private:
    // Returns the first entry of that name. Names are unique in a map, as the parse refuses
    // repeated keys and blockFields refuses a name given both directly and inside "fields".
    FieldEntry* take(const char* name) {
        for (auto& e : fields_)
            if (e.name == name) {
                e.used = true;
                return &e;
            }
        return nullptr;
    }
    // The entry of a plain field, only in the Values pass.
    FieldEntry* plain(const char* name) { return pass_ == Pass::Values ? take(name) : nullptr; }
    template <class T>
    void list(const char* name, std::vector<T>& v, T (FieldReader::*read)(const Json&, const std::string&)) {
        FieldEntry* e = plain(name);
        if (!e) return;
        const Json& arr = array(*e->value, e->ptr);
        std::vector<T> out;
        // Elements are gathered in `out` first, so `v` is not touched until every element has been
        // read. The index goes into the pointer, so a bad third element is reported at ".../2".
        for (std::size_t i = 0; i < arr.size(); ++i) out.push_back((this->*read)(arr[i], at(e->ptr, i)));
        v = std::move(out);
    }
    const Json& array(const Json& j, const std::string& ptr);
    FieldMap recordFields(const Json& j, const std::string& ptr);
    void checkPath(const Json& j, const std::string& ptr);
    void assign(RefSlot& slot, const Json& j, const std::string& ptr);
    // Being noreturn lets readers such as readInt end in a call to it without a return value.
    [[noreturn]] void fail(const std::string& ptr, const std::string& what);

    Build& build_;
    Pass pass_;
    // Held by reference like `fields_`, so both must outlive the reader. The `used` marks land in
    // the caller's map, which may be moved away only after finish().
    const Scope& scope_;
    std::string owner_;
    FieldMap& fields_;
};

// ---- building objects -------------------------------------------------------------------------

// One load: the objects it made, the references it still has to set, the prefabs it read.
class Build {
public:
    Build(World& world, const ComponentRegistry& registry, const SceneLoader& loader)
        : world_(world), registry_(registry), loader_(loader) {}

    // Every fault in the content ends here, as "file: /objects/3/name: what (in the instance at
    // ...)". An empty `ptr` means the whole document and leaves out the middle part.
    [[noreturn]] void fail(const Scope& scope, const std::string& ptr, const std::string& what) const {
        const std::string place = ptr.empty() ? "" : ptr + ": ";
        throw SceneError(scope.src->file + ": " + place + what + scope.trail);
    }

    // Builds one ObjectDef or instance under `parent`; a top-level object is added to `made`.
    Object& object(const Json& def, const std::string& ptr, Object* parent, Scope& scope,
                   std::vector<Object*>* made, bool sceneRoot);
    // Builds prefabs/<name>.json as an instance placed by `from`'s file at `ptr` (or, when `from` is
    // null, as a template), under `parent`.
    Object& prefab(const std::string& name, const Scope* from, const std::string& ptr, Object* parent,
                   std::vector<Object*>* made);
    void resolveReferences();

    // The object at `path` ("/A/B", "." or "./A/B"), or a failure naming `ptr`.
    Object& resolve(const Scope& scope, std::string_view path, const std::string& ptr) const;
    // The child of `base` at a relative path of names ("" is `base` itself).
    Object& descend(const Scope& scope, Object& base, std::string_view path, const std::string& ptr,
                    std::string shown) const;
    // "Type" or "Type#k" on `o`; fails when the type is unknown, nullptr when `o` has none.
    Component* component(const Scope& scope, Object& o, const std::string& selector, const std::string& ptr) const;

    // Filled while building but acted on by loadFile only after references are resolved, so a load
    // that fails earlier has marked nothing as persistent.
    std::vector<Object*> persistent;

private:
    Object& plainObject(const Json& def, const std::string& ptr, Object* parent, Scope& scope,
                        std::vector<Object*>* made, bool sceneRoot, const std::string& defaultName);
    Object& instance(const Json& def, const std::string& ptr, Object* parent, Scope& scope,
                     std::vector<Object*>* made, bool sceneRoot);
    void addComponent(Object& o, const Json& block, const std::string& ptr, const Scope& scope);
    void applyOverrides(Object& root, const Json& overrides, const std::string& ptr, const Scope& scope,
                        const std::string& prefabName);
    // Fields of a component block: the keys other than `reserved`, and those inside "fields".
    FieldMap blockFields(const Json& block, const std::string& ptr, const Scope& scope, bool typeReserved) const;
    // Sets tag, layer, transform (and "active" when asked) from the keys `holder` has.
    void place(Object& o, const Json& holder, const std::string& ptr, const Scope& scope, bool withActive);
    void checkKeys(const Json& def, const std::vector<std::string>& allowed, const std::string& ptr,
                   const Scope& scope, const char* what) const;
    void readPersistent(Object& o, const Json& def, const std::string& ptr, const Scope& scope, bool sceneRoot);
    const Source& openPrefab(const std::string& name, const Scope* from, const std::string& ptr, const std::string& trail);

    World& world_;
    const ComponentRegistry& registry_;
    const SceneLoader& loader_;
    // In creation order, which resolveReferences relies on: a later job for the same component and
    // field wins.
    std::vector<RefJob> jobs_;
    // Grows and shrinks with the recursion in prefab(). It holds only the chain being built, so
    // two sibling instances of one prefab are no conflict.
    std::vector<std::string> prefabStack_;  // prefabs being built, to catch one inside itself
    // Keeps each parsed prefab file for the whole load. The field entries in `jobs_` point into
    // these documents, so nothing may be erased from it before resolveReferences has run.
    std::map<std::string, std::unique_ptr<Source>> prefabs_;
    friend class FieldReader;
};

// ---- field reader: values ---------------------------------------------------------------------

void FieldReader::fail(const std::string& ptr, const std::string& what) { build_.fail(scope_, ptr, what); }

void FieldReader::finish() {
    // Needed for records: the Refs pass builds a fresh map for each record and takes only the
    // references from it, so every plain field would look unknown here.
    if (pass_ != Pass::Values) return;
    for (const auto& e : fields_)
        if (!e.used) fail(e.ptr, "unknown field " + inQuotes(e.name) + " of " + owner_);
}

bool FieldReader::readBool(const Json& j, const std::string& ptr) {
    if (!j.is_boolean()) fail(ptr, "expected true or false, got " + preview(j));
    return j.get<bool>();
}

int FieldReader::readInt(const Json& j, const std::string& ptr) {
    // JSON integers come as unsigned when they have no minus sign and as signed otherwise, so each
    // kind has its own range test.
    if (j.is_number_integer() || j.is_number_unsigned()) {
        // The unsigned value is compared as unsigned: 18446744073709551615 read as a signed 64-bit
        // number would be -1 and would pass for a valid int.
        if (j.is_number_unsigned() ? j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())
                                   : (j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                      j.get<std::int64_t>() > std::numeric_limits<int>::max()))
            fail(ptr, preview(j) + " is out of range for an integer");
        return static_cast<int>(j.get<std::int64_t>());
    }
    // A whole number written as a float is accepted, so 3.0 and 1e3 read as 3 and 1000. 2.5 and
    // 3e9 fall through to the failure below.
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::floor(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
            return static_cast<int>(d);
    }
    fail(ptr, "expected an integer, got " + preview(j));
}

float FieldReader::readFloat(const Json& j, const std::string& ptr) {
    if (!j.is_number()) fail(ptr, "expected a number, got " + preview(j));
    double d = j.get<double>();
    // Written as a negated "within" so that a NaN, for which every comparison is false, is refused
    // too. The test is on the double, before narrowing to float, and both ends are allowed.
    if (!(std::fabs(d) <= kLargestNumber))
        fail(ptr, preview(j) + " is out of range: a number in a scene lies within -1e6 and 1e6");
    return static_cast<float>(d);
}

std::string FieldReader::readString(const Json& j, const std::string& ptr) {
    if (!j.is_string()) fail(ptr, "expected a string, got " + preview(j));
    return j.get<std::string>();
}

Vec2 FieldReader::readVec2(const Json& j, const std::string& ptr) {
    // The shape and the element types are tested first, so a wrong one is shown with the whole
    // value. A number out of range is then reported by readFloat at its own element.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        fail(ptr, "expected [x, y], got " + preview(j));
    return {readFloat(j[0], at(ptr, 0)), readFloat(j[1], at(ptr, 1))};
}

Vec3 FieldReader::readVec3(const Json& j, const std::string& ptr) {
    // The same two steps as in readVec2: form first, then the range of each element at its own
    // pointer.
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        fail(ptr, "expected [x, y, z], got " + preview(j));
    return {readFloat(j[0], at(ptr, 0)), readFloat(j[1], at(ptr, 1)), readFloat(j[2], at(ptr, 2))};
}

Color FieldReader::readColor(const Json& j, const std::string& ptr) {
    const std::string expected = "expected [r, g, b], [r, g, b, a], \"#rrggbb\" or \"#rrggbbaa\", got ";
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Every digit is checked before any conversion, so std::stoi below cannot throw or stop
        // early at a stray character. The cast matters because std::isxdigit is undefined for
        // negative char values.
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (!hex) fail(ptr, expected + preview(j));
        // Two hex digits to 0..1. "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, with
        // alpha 1 because the string has only seven characters.
        auto byte = [&](std::size_t i) { return float(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
        return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4) ||
        !std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); }))
        fail(ptr, expected + preview(j));
    // Array components are not limited to 0..1: only readFloat's bound applies, so values above 1
    // pass through. A missing alpha is 1.
    return {readFloat(j[0], at(ptr, 0)), readFloat(j[1], at(ptr, 1)), readFloat(j[2], at(ptr, 2)),
            j.size() == 4 ? readFloat(j[3], at(ptr, 3)) : 1.0f};
}

const Json& FieldReader::array(const Json& j, const std::string& ptr) {
    if (!j.is_array()) fail(ptr, "expected an array, got " + preview(j));
    return j;
}

FieldMap FieldReader::recordFields(const Json& j, const std::string& ptr) {
    // The returned entries point into `j`. A new map is made in each pass, so the `used` marks of
    // one pass do not reach the next.
    if (!j.is_object()) fail(ptr, "expected an object, got " + preview(j));
    FieldMap m;
    for (auto it = j.begin(); it != j.end(); ++it) m.push_back({it.key(), &it.value(), at(ptr, it.key())});
    return m;
}

// ---- field reader: references and records -----------------------------------------------------

void FieldReader::checkPath(const Json& j, const std::string& ptr) {
    // Null is a valid reference and means none. All this runs in the Values pass, so a malformed
    // path is reported while its object is being built, before any reference is looked up.
    if (j.is_null()) return;
    if (!j.is_string()) fail(ptr, "expected a scene path or null, got " + preview(j));
    const std::string p = j.get<std::string>();
    const bool inPrefab = scope_.roots == nullptr;
    // The last colon divides the object path from the component: "/A/B:T#1" is the object "/A/B"
    // and the selector "T#1". Without a colon, substr(0, npos) below keeps the whole path.
    auto colon = p.rfind(':');
    if (colon != std::string::npos && colon + 1 == p.size())
        fail(ptr, inQuotes(p) + ": a component type must follow \":\"");
    const std::string_view objectPath = std::string_view(p).substr(0, colon);
    std::string_view names;  // the names after "/" or "./"
    if (!objectPath.empty() && objectPath[0] == '/') {
        if (inPrefab)
            fail(ptr, inQuotes(p) + ": a prefab refers only to its own objects, written \".\" (its root) or \"./Child\"");
        names = objectPath.substr(1);
    } else if (objectPath == "." || objectPath.rfind("./", 0) == 0) {
        if (!inPrefab) fail(ptr, inQuotes(p) + ": a scene path starts with \"/\" (\".\" is for prefab files)");
        // The root on its own has no names to check.
        if (objectPath == ".") return;
        names = objectPath.substr(2);
    } else {
        fail(ptr, inQuotes(p) + ": a path starts with \"/\" in a scene or \".\" in a prefab");
    }
    // Refuses "/", "./", "/A/" and "/A//B". Build::resolve depends on these checks and does not
    // repeat them.
    if (names.empty() || names.front() == '/' || names.back() == '/' || names.find("//") != std::string_view::npos)
        fail(ptr, inQuotes(p) + ": an object name in the path is empty");
}

void FieldReader::assign(RefSlot& slot, const Json& j, const std::string& ptr) {
    // Runs only in the Refs pass. The value is null or a well-formed path string here, since
    // checkPath saw it in the Values pass.
    if (j.is_null()) {
        slot.clear();
        return;
    }
    const std::string p = j.get<std::string>();
    auto colon = p.rfind(':');
    const std::string objectPath = p.substr(0, colon);
    Object& o = build_.resolve(scope_, objectPath, ptr);
    const std::string wanted = shortTypeName(slot.expectedType());
    if (colon == std::string::npos) {
        // Without a selector the slot itself looks for something that fits on the object, and its
        // refusal is reported with the type it expects.
        if (!slot.assignObject(&o)) fail(ptr, "no " + wanted + " component on " + inQuotes(objectPath));
        return;
    }
    const std::string selector = p.substr(colon + 1);
    // An unknown type already fails inside component(). Null means that the type exists but this
    // object has no component at that index.
    Component* c = build_.component(scope_, o, selector, ptr);
    if (!c) fail(ptr, "no " + selector + " component on " + inQuotes(objectPath));
    if (!slot.assignComponent(c)) fail(ptr, inQuotes(p) + " is a " + selector + ", not a " + wanted);
}

void FieldReader::visitRef(const char* name, RefSlot& slot) {
    FieldEntry* e = take(name);
    if (!e) return;
    if (pass_ == Pass::Values) {
        checkPath(*e->value, e->ptr);
        // Empties what was there before, so the slot holds nothing until the Refs pass assigns it.
        slot.clear();
    } else {
        assign(slot, *e->value, e->ptr);
    }
}

void FieldReader::visitRefList(const char* name, RefListSlot& slot) {
    FieldEntry* e = take(name);
    if (!e) return;
    const Json& arr = array(*e->value, e->ptr);
    if (pass_ == Pass::Values) {
        for (std::size_t i = 0; i < arr.size(); ++i) checkPath(arr[i], at(e->ptr, i));
        // Goes down to zero first so that entries from an earlier list, such as the prefab's under
        // an override, do not stay in the new one. The Refs pass then fills the slots by index.
        slot.resize(0);
        slot.resize(arr.size());
        return;
    }
    // A later override may have replaced the list with a shorter one: set what is still there.
    for (std::size_t i = 0; i < arr.size() && i < slot.size(); ++i) assign(slot.at(i), arr[i], at(e->ptr, i));
}

void FieldReader::visitRecord(const char* name, RecordListSlot& single) {
    FieldEntry* e = take(name);
    if (!e) return;
    // Both passes come through here, as a record may hold plain fields and references alike. The
    // sub-reader keeps the same pass and scope, and its owner reads "Type.field" in messages.
    FieldMap m = recordFields(*e->value, e->ptr);
    FieldReader sub(build_, pass_, scope_, owner_ + "." + name, m);
    single.visitElement(0, sub);
    // Reports unknown keys of the record itself; the outer finish() sees only the record's own
    // name.
    sub.finish();
}

void FieldReader::visitRecordList(const char* name, RecordListSlot& list) {
    FieldEntry* e = take(name);
    if (!e) return;
    const Json& arr = array(*e->value, e->ptr);
    // Only the Values pass sets the length. The Refs pass must leave it alone, because a later
    // override may have changed it, and so the loop below stops at the shorter of the two.
    if (pass_ == Pass::Values) list.resize(arr.size());
    for (std::size_t i = 0; i < arr.size() && i < list.size(); ++i) {
        FieldMap m = recordFields(arr[i], at(e->ptr, i));
        FieldReader sub(build_, pass_, scope_, owner_ + "." + name, m);
        list.visitElement(i, sub);
        sub.finish();
    }
}

// ---- building: paths --------------------------------------------------------------------------

Object& Build::descend(const Scope& scope, Object& base, std::string_view path, const std::string& ptr,
                       std::string shown) const {
    Object* cur = &base;
    // One child name per turn. An empty path returns `base` itself, which is how an override of
    // "." reaches the prefab's root.
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // `shown` grows into the path used in messages: "." becomes "./A", "/Root" becomes
        // "/Root/A", and an empty start gives plain "A" without a leading slash.
        if (!shown.empty() && shown.back() != '/') shown += '/';
        shown += part;
        Object* next = nullptr;
        int matches = 0;
        // Goes through all children even after a match, so that an ambiguous name is an error with
        // its full count instead of silently picking the first.
        for (Object* ch : cur->children())
            if (ch->name == part && ++matches == 1) next = ch;
        if (matches == 0) fail(scope, ptr, "no object at " + inQuotes(shown));
        if (matches > 1)
            fail(scope, ptr, inQuotes(shown) + " names " + std::to_string(matches) + " objects; rename one to refer to it");
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return *cur;
}

Object& Build::resolve(const Scope& scope, std::string_view path, const std::string& ptr) const {
    // `base` is set by now: references are resolved after all objects exist, and checkPath lets
    // "." through only in prefab files.
    if (path == ".") return *scope.base;
    if (path.rfind("./", 0) == 0) return descend(scope, *scope.base, path.substr(2), ptr, ".");
    // "/Root/...": the first name is one of the scene's roots.
    path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    Object* root = nullptr;
    int matches = 0;
    // Only roots of this load are searched, so a scene path cannot reach objects that were in the
    // world before it.
    for (Object* r : *scope.roots)
        if (r->name == first && ++matches == 1) root = r;
    const std::string shown = "/" + std::string(first);
    if (matches == 0) fail(scope, ptr, "no object at " + inQuotes(shown));
    if (matches > 1)
        fail(scope, ptr, inQuotes(shown) + " names " + std::to_string(matches) + " objects; rename one to refer to it");
    if (slash == std::string_view::npos) return *root;
    return descend(scope, *root, path.substr(slash + 1), ptr, shown);
}

Component* Build::component(const Scope& scope, Object& o, const std::string& selector, const std::string& ptr) const {
    // "Type" means the same as "Type#0", and indexes follow the order of the object's components.
    std::string type = selector;
    std::size_t index = 0;
    auto hash = selector.find('#');
    if (hash != std::string::npos) {
        type = selector.substr(0, hash);
        const std::string digits = selector.substr(hash + 1);
        // At most four digits, so std::stoul below cannot overflow or throw.
        if (digits.empty() || digits.size() > 4 ||
            !std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            fail(scope, ptr, inQuotes(selector) + ": expected \"Type\" or \"Type#index\"");
        index = std::stoul(digits);
    }
    if (!registry_.has(type)) fail(scope, ptr, "unknown component type " + inQuotes(type));
    for (const auto& c : o.components())
        if (registry_.nameOf(*c) == type && index-- == 0) return c.get();
    return nullptr;
}

// ---- building: objects ------------------------------------------------------------------------

void Build::checkKeys(const Json& def, const std::vector<std::string>& allowed, const std::string& ptr,
                      const Scope& scope, const char* what) const {
    // Follows the file's order, so the first unknown key in the file is the one reported.
    for (auto it = def.begin(); it != def.end(); ++it)
        if (!oneOf(allowed, it.key()))
            fail(scope, at(ptr, it.key()), "unknown key " + inQuotes(it.key()) + " in " + what + " (allowed: " + listed(allowed) + ")");
}

void Build::place(Object& o, const Json& holder, const std::string& ptr, const Scope& scope, bool withActive) {
    // This reader has no fields to visit; it serves only for its typed read functions and their
    // messages.
    FieldMap none;
    FieldReader r(*this, FieldReader::Pass::Values, scope, "", none);
    // Keys that are absent change nothing, so an instance or override keeps the prefab's tag,
    // layer and transform wherever it does not give its own.
    if (holder.contains("tag")) o.tag = r.readString(holder["tag"], at(ptr, "tag"));
    if (holder.contains("layer")) {
        int layer = r.readInt(holder["layer"], at(ptr, "layer"));
        if (layer < 0 || layer > 31) fail(scope, at(ptr, "layer"), "a layer is 0..31, got " + std::to_string(layer));
        o.layer = layer;
    }
    // Each axis within `limit`: beyond it the value is surely a slip, and no ground could be walked.
    auto within = [&](Vec3 v, double limit, const std::string& where, const char* what) {
        for (int i = 0; i < 3; ++i)
            if (std::fabs(double(v[i])) > limit)
                fail(scope, at(where, std::size_t(i)),
                     std::string(what) + " " + preview(Json(double(v[i]))) + " is out of range (at most " +
                         (limit == kFarthestPosition ? "100000" : "10000") + " either way)");
        return v;
    };
    if (holder.contains("position"))
        o.setLocalPosition(within(r.readVec3(holder["position"], at(ptr, "position")), kFarthestPosition,
                                  at(ptr, "position"), "a position of"));
    if (holder.contains("rotation")) o.setLocalEuler(r.readVec3(holder["rotation"], at(ptr, "rotation")));
    if (holder.contains("scale")) {
        const Json& s = holder["scale"];
        const std::string sptr = at(ptr, "scale");
        // A single number scales all axes alike: 2 is the same as [2, 2, 2].
        if (s.is_number()) {
            const float k = r.readFloat(s, sptr);
            if (std::fabs(k) > kLargestScale) fail(scope, sptr, "a scale of " + preview(s) + " is out of range (at most 10000 either way)");
            o.setLocalScale(Vec3(k));
        } else if (s.is_array()) {
            o.setLocalScale(within(r.readVec3(s, sptr), kLargestScale, sptr, "a scale of"));
        } else {
            fail(scope, sptr, "expected [x, y, z] or a number, got " + preview(s));
        }
    }
    // A plain object passes false for `withActive`, because its state was already given to
    // World::create. Instances and overrides pass true, since their object exists by then.
    if (withActive && holder.contains("active")) o.setActive(r.readBool(holder["active"], at(ptr, "active")));
}

void Build::readPersistent(Object& o, const Json& def, const std::string& ptr, const Scope& scope, bool sceneRoot) {
    if (!def.contains("persistent")) return;
    FieldMap none;
    FieldReader r(*this, FieldReader::Pass::Values, scope, "", none);
    bool on = r.readBool(def["persistent"], at(ptr, "persistent"));
    // Refused wherever the key appears on a non-root, even with the value false. The root of a
    // prefab file counts as a non-root too, so only the scene's own entry can ask for persistence.
    if (!sceneRoot) fail(scope, at(ptr, "persistent"), "only a scene's root objects can be persistent");
    if (on) persistent.push_back(&o);
}

Object& Build::object(const Json& def, const std::string& ptr, Object* parent, Scope& scope,
                      std::vector<Object*>* made, bool sceneRoot) {
    // Tested before contains() so that a number or string in a list of objects gets a message of
    // its own.
    if (!def.is_object()) fail(scope, ptr, "expected an object definition, got " + preview(def));
    if (def.contains("prefab")) return instance(def, ptr, parent, scope, made, sceneRoot);
    return plainObject(def, ptr, parent, scope, made, sceneRoot, "");
}

Object& Build::plainObject(const Json& def, const std::string& ptr, Object* parent, Scope& scope,
                           std::vector<Object*>* made, bool sceneRoot, const std::string& defaultName) {
    checkKeys(def, kObjectKeys, ptr, scope, "an object definition");
    FieldMap none;
    FieldReader r(*this, FieldReader::Pass::Values, scope, "", none);
    // `defaultName` is given only for the root of a prefab file, which is then named after the
    // prefab unless the file names it.
    std::string name = defaultName;
    if (def.contains("name")) name = r.readString(def["name"], at(ptr, "name"));
    // Names are what paths are made of, so an unnamed object could not be referred to. The message
    // points at "name" when it is there, otherwise at the object.
    if (name.empty()) fail(scope, def.contains("name") ? at(ptr, "name") : ptr, "an object needs a non-empty \"name\"");
    bool active = def.contains("active") ? r.readBool(def["active"], at(ptr, "active")) : true;

    Object& o = world_.create(name, parent, active);
    // Recorded right after creation, so any later failure in this object or its children still
    // lets discard() remove it.
    if (made) made->push_back(&o);
    // Must come before addComponent, which copies the scope into its job: a copy taken earlier
    // would hold a null `base` and "." could not be resolved.
    if (!defaultName.empty()) scope.base = &o;  // the root of a prefab file: "." from here on
    o.layer = 0;
    place(o, def, ptr, scope, false);
    readPersistent(o, def, ptr, scope, sceneRoot);

    if (def.contains("components")) {
        const std::string cptr = at(ptr, "components");
        const Json& list = def["components"];
        if (!list.is_array()) fail(scope, cptr, "expected an array of components, got " + preview(list));
        // Components come before children, so a parent's jobs stand ahead of those of its
        // children.
        for (std::size_t i = 0; i < list.size(); ++i) addComponent(o, list[i], at(cptr, i), scope);
    }
    if (def.contains("children")) {
        const std::string chptr = at(ptr, "children");
        const Json& list = def["children"];
        if (!list.is_array()) fail(scope, chptr, "expected an array of objects, got " + preview(list));
        // Children are not put in `made`: they hang under an object that is, and only top-level
        // objects are handed to the caller or discarded.
        for (std::size_t i = 0; i < list.size(); ++i) object(list[i], at(chptr, i), &o, scope, nullptr, false);
    }
    return o;
}

FieldMap Build::blockFields(const Json& block, const std::string& ptr, const Scope& scope, bool typeReserved) const {
    FieldMap m;
    auto add = [&](const std::string& name, const Json& value, std::string where) {
        // Catches a name given both directly and inside "fields", as in {"speed": 1, "fields":
        // {"speed": 2}}. The parse cannot see this, since the two keys lie in different objects.
        for (const auto& e : m)
            if (e.name == name) fail(scope, where, "field " + inQuotes(name) + " is given twice");
        m.push_back({name, &value, std::move(where)});
    };
    for (auto it = block.begin(); it != block.end(); ++it) {
        const std::string& k = it.key();
        // These keys are reserved only at the top level of the block. A component field that is
        // itself called "type" or "enabled" can still be set from inside "fields".
        if ((typeReserved && k == "type") || k == "enabled") continue;
        if (k == "fields") {
            const std::string fptr = at(ptr, "fields");
            if (!it.value().is_object()) fail(scope, fptr, "expected an object of fields, got " + preview(it.value()));
            for (auto f = it.value().begin(); f != it.value().end(); ++f) add(f.key(), f.value(), at(fptr, f.key()));
            continue;
        }
        add(k, it.value(), at(ptr, k));
    }
    return m;
}

void Build::addComponent(Object& o, const Json& block, const std::string& ptr, const Scope& scope) {
    if (!block.is_object()) fail(scope, ptr, "expected a component {\"type\": ...}, got " + preview(block));
    if (!block.contains("type")) fail(scope, ptr, "a component needs a \"type\"");
    const Json& t = block["type"];
    if (!t.is_string()) fail(scope, at(ptr, "type"), "expected a component type name, got " + preview(t));
    const std::string type = t.get<std::string>();
    // The component is owned here until attach(), so a failure while its values are read destroys
    // it without the object ever having held it.
    std::unique_ptr<Component> c = registry_.create(type);
    if (!c) fail(scope, at(ptr, "type"), "unknown component type " + inQuotes(type));

    FieldMap fields = blockFields(block, ptr, scope, true);
    FieldReader r(*this, FieldReader::Pass::Values, scope, type, fields);
    // Only false needs action, as a missing key or true leaves the component as it was created.
    if (block.contains("enabled") && !r.readBool(block["enabled"], at(ptr, "enabled"))) c->setEnabled(false);
    c->fields(r);
    // After fields(), which marks what the component knows, and before `fields` is moved into the
    // job, because the reader refers to that same map.
    r.finish();
    Component& attached = o.attach(std::move(c));
    // Plain fields travel along in the job too; the Refs pass skips them.
    jobs_.push_back({&attached, type, std::move(fields), scope});
}

const Source& Build::openPrefab(const std::string& name, const Scope* from, const std::string& ptr,
                                const std::string& trail) {
    // A file is parsed once per load, however many instances use it. A later Build reads it again.
    auto it = prefabs_.find(name);
    if (it != prefabs_.end()) return *it->second;
    const std::filesystem::path path = loader_.prefabPath(name);
    std::unique_ptr<Source> src = readSource(path, trail);
    if (!src) {
        // A missing prefab is blamed on the instance that names it. A template has no such place,
        // so the message names only the path.
        if (from) fail(*from, ptr, "no prefab " + inQuotes(name) + " (" + path.string() + " cannot be read)");
        throw SceneError(path.string() + ": cannot read the file");
    }
    return *(prefabs_[name] = std::move(src));
}

Object& Build::prefab(const std::string& name, const Scope* from, const std::string& ptr, Object* parent,
                      std::vector<Object*>* made) {
    const std::string pptr = at(ptr, "prefab");
    // Catches longer loops too: while A builds B, an instance of A inside B finds A still on the
    // stack. Without this the recursion would go on until the depth limit stopped it.
    if (from && std::find(prefabStack_.begin(), prefabStack_.end(), name) != prefabStack_.end())
        fail(*from, pptr, "prefab " + inQuotes(name) + " contains itself");
    // The size is tested before the push, so sixteen may be open at once and the seventeenth is
    // refused. A template being loaded counts as one of them.
    if (from && prefabStack_.size() >= kDeepestPrefabs)
        fail(*from, pptr, "prefab " + inQuotes(name) + " is an instance inside more than " +
                              std::to_string(kDeepestPrefabs) + " prefab instances");
    // Each level puts its own place in front of the outer one's, so the message leads from the
    // fault out to the scene, innermost instance first.
    const std::string trail = from ? " (in the instance at " + from->src->file + ": " + ptr + ")" + from->trail : "";
    const Source& src = openPrefab(name, from, pptr, trail);
    // Both pointers start null: `roots` stays so and marks a prefab file, while plainObject fills
    // in `base`.
    Scope inner{&src, nullptr, nullptr, trail};
    if (!src.doc.is_object()) fail(inner, "", "a prefab file holds one object definition, got " + preview(src.doc));
    if (src.doc.contains("prefab")) fail(inner, "/prefab", "a prefab's root is an object definition, not an instance");
    prefabStack_.push_back(name);
    Object& root = plainObject(src.doc, "", parent, inner, made, false, name);
    // Not reached when plainObject throws. That is harmless, as an exception ends the whole load
    // and its Build with it.
    prefabStack_.pop_back();
    return root;
}

Object& Build::instance(const Json& def, const std::string& ptr, Object* parent, Scope& scope,
                        std::vector<Object*>* made, bool sceneRoot) {
    checkKeys(def, kInstanceKeys, ptr, scope, "a prefab instance");
    const std::string pptr = at(ptr, "prefab");
    const Json& p = def["prefab"];
    // With separators refused, the name can only be that of a file directly in the prefabs folder.
    if (!p.is_string() || p.get<std::string>().empty() || p.get<std::string>().find_first_of("/\\") != std::string::npos)
        fail(scope, pptr, "expected a prefab name, got " + preview(p));
    const std::string name = p.get<std::string>();

    // The prefab is built complete with its own values first. The steps below then write over
    // them, so their order decides that the instance wins.
    Object& root = prefab(name, &scope, ptr, parent, made);
    if (def.contains("name")) {
        FieldMap none;
        FieldReader r(*this, FieldReader::Pass::Values, scope, "", none);
        // Renaming after the build does not disturb the prefab's own references, which start from
        // the root's address and not from its name.
        root.name = r.readString(def["name"], at(ptr, "name"));
        if (root.name.empty()) fail(scope, at(ptr, "name"), "an object needs a non-empty \"name\"");
    }
    place(root, def, ptr, scope, true);
    readPersistent(root, def, ptr, scope, sceneRoot);
    // Last, because the paths are looked up among the children that the prefab has just made.
    if (def.contains("overrides")) applyOverrides(root, def["overrides"], at(ptr, "overrides"), scope, name);
    return root;
}

void Build::applyOverrides(Object& root, const Json& overrides, const std::string& ptr, const Scope& scope,
                           const std::string& prefabName) {
    if (!overrides.is_object()) fail(scope, ptr, "expected an object of child paths, got " + preview(overrides));
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string optr = at(ptr, it.key());
        std::string_view path = it.key();
        // "." and "" both mean the prefab's root. Other paths are relative and have no "./", as in
        // "Arm/Hand".
        if (path == ".") path = "";
        Object& target = descend(scope, root, path, optr, "");
        const Json& block = it.value();
        if (!block.is_object()) fail(scope, optr, "expected an object of components, got " + preview(block));
        place(target, block, optr, scope, true);
        for (auto c = block.begin(); c != block.end(); ++c) {
            // place() has already used these keys. Anything else is taken as a component selector,
            // so a misspelt key fails as an unknown component type.
            if (oneOf(kPlacementKeys, c.key())) continue;
            const std::string cptr = at(optr, c.key());
            Component* comp = component(scope, target, c.key(), cptr);
            if (!comp)
                fail(scope, cptr, "no " + c.key() + " component on " + inQuotes(it.key().empty() ? "." : it.key()) +
                                      " of prefab " + inQuotes(prefabName));
            if (!c.value().is_object()) fail(scope, cptr, "expected an object of fields, got " + preview(c.value()));
            // "type" is not reserved here, because the component already exists and its type is
            // not given again.
            FieldMap fields = blockFields(c.value(), cptr, scope, false);
            const std::string owner = registry_.nameOf(*comp);
            FieldReader r(*this, FieldReader::Pass::Values, scope, owner, fields);
            if (c.value().contains("enabled")) comp->setEnabled(r.readBool(c.value()["enabled"], at(cptr, "enabled")));
            // The component has been through fields() once with the prefab's values. This second
            // run changes only the fields the override names.
            comp->fields(r);
            r.finish();
            // The override replaces these fields whole: the prefab's own references to them go.
            for (auto& job : jobs_)
                if (job.component == comp)
                    std::erase_if(job.fields, [&](const FieldEntry& e) {
                        // Matching is by field name alone, whatever the value. If the prefab has
                        // "target": "./A" and the override "target": null, the prefab's entry is
                        // removed and the field stays empty. Must run before `fields` is moved
                        // into the new job.
                        return std::any_of(fields.begin(), fields.end(), [&](const FieldEntry& f) { return f.name == e.name; });
                    });
            jobs_.push_back({comp, owner, std::move(fields), scope});
        }
    }
}

void Build::resolveReferences() {
    // In creation order: a prefab's own references first, then the overrides of its instance.
    for (auto& job : jobs_) {
        // A fresh reader over the job's own scope, so a path from a prefab starts at that
        // instance's root even when the file was instantiated many times.
        FieldReader r(*this, FieldReader::Pass::Refs, job.scope, job.owner, job.fields);
        job.component->fields(r);
    }
}

// Removes what a failed load built, before anything of it wakes.
void discard(World& world, const std::vector<Object*>& made) {
    // Only top-level objects are listed. The flush carries out the destruction at once, and both
    // callers reach it before they end the batch.
    for (Object* o : made) world.destroy(o);
    world.flushDestroys();
}

}  // namespace

// ---- the loader -------------------------------------------------------------------------------

SceneLoader::SceneLoader(World& world, const ComponentRegistry& registry, std::filesystem::path contentDir)
    : world_(world), registry_(registry), contentDir_(std::move(contentDir)) {}

// The name is joined as given, so "Level1" reads <contentDir>/scenes/Level1.json.
std::filesystem::path SceneLoader::scenePath(const std::string& name) const {
    return contentDir_ / "scenes" / (name + ".json");
}

std::filesystem::path SceneLoader::prefabPath(const std::string& name) const {
    return contentDir_ / "prefabs" / (name + ".json");
}

std::vector<Object*> SceneLoader::loadScene(const std::string& name) { return loadFile(scenePath(name)); }

std::vector<Object*> SceneLoader::loadFile(const std::filesystem::path& file) {
    // Read before the batch is opened, so a missing or malformed file throws with the world
    // untouched. `src` is declared before `build` because the build's jobs point into its
    // document.
    std::unique_ptr<Source> src = readSource(file, "");
    if (!src) throw SceneError(file.string() + ": cannot read the file");
    Build build(world_, registry_, *this);
    std::vector<Object*> roots;
    // `roots` is shared: it is the list returned to the caller and also where "/" paths look up
    // their first name. It is complete by the time references are resolved.
    Scope scope{src.get(), nullptr, &roots, ""};
    world_.beginBatch();
    try {
        const Json& doc = src->doc;
        if (!doc.is_object() || !doc.contains("objects"))
            build.fail(scope, "", "expected {\"objects\": [...]}, got " + preview(doc));
        // "objects" is known to be there, so this loop only looks for keys that do not belong.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects") build.fail(scope, at("", it.key()), "unknown key " + inQuotes(it.key()) + " in a scene (allowed: objects)");
        const Json& objects = doc["objects"];
        if (!objects.is_array()) build.fail(scope, "/objects", "expected an array of objects, got " + preview(objects));
        for (std::size_t i = 0; i < objects.size(); ++i)
            build.object(objects[i], at("/objects", i), nullptr, scope, &roots, true);
        // Only after the loop over all objects, so a path may name an object that comes later in
        // the file.
        build.resolveReferences();
        for (Object* o : build.persistent) world_.dontDestroyOnLoad(o);
        // The hook sees finished objects with their references set, still inside the batch. If it
        // throws, the load is discarded like any other failure.
        if (beforeWake) beforeWake(roots);
    } catch (...) {
        // Discard first and end the batch second, so the half-built objects are gone when the
        // batch closes. The batch must be ended on this path too, as beginBatch has already been
        // called.
        discard(world_, roots);
        world_.endBatch();
        throw;
    }
    world_.endBatch();
    return roots;
}

Object& SceneLoader::loadPrefabTemplate(const std::string& name) {
    auto it = templates_.find(name);
    // The entry is tested as well as found: one that no longer holds an object is built again and
    // overwritten below.
    if (it != templates_.end() && it->second) return *it->second;
    // Created inactive and shared by all templates, which are built as its children. It stays in
    // place when a load fails and is used again by the next.
    if (!templateRoot_) templateRoot_ = &world_.create("PrefabTemplates", nullptr, false);
    Build build(world_, registry_, *this);
    std::vector<Object*> made;
    world_.beginBatch();
    try {
        // A null `from` means that no file placed this prefab: messages get no "in the instance
        // at" part, and the cycle and depth tests begin with the instances inside it.
        build.prefab(name, nullptr, "", templateRoot_.get(), &made);
        build.resolveReferences();
    } catch (...) {
        discard(world_, made);
        world_.endBatch();
        throw;
    }
    world_.endBatch();
    // `made` holds just the prefab's root, since children are not recorded. Storing it only now
    // means that a failed load leaves no entry behind.
    templates_[name] = made.front();
    return *made.front();
}

}  // namespace eng
