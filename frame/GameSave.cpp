/*
 * Turns a GameSave into JSON text and back. Writing puts out each member under a fixed name.
 * Reading is forgiving: the text must parse as a JSON object, but below that a missing or
 * ill-typed member keeps its default, and the fault is noted in an optional list of problems.
 * Names appear once in toJson and once in parseGameSave and must agree, or a value is written and
 * then not read back.
 */
#include "frame/GameSave.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/JsonText.h"

namespace fp {

// ---- writing ----------------------------------------------------------------------------------

namespace {

// An empty list still writes its name with an empty array, which the reader tells apart from a
// missing member.
template <class T, class F>
void writeArray(eng::JsonWriter& w, std::string_view name, const std::vector<T>& list, F&& element) {
    w.key(name).beginArray();
    for (const T& e : list) element(e);
    w.endArray();
}

void writeSkins(eng::JsonWriter& w, std::string_view name, const std::vector<SkinData>& list) {
    // Each skin is an object rather than a bare value, as readSkins expects; an element that is
    // not an object would be read as a default skin.
    writeArray(w, name, list, [&](const SkinData& s) { w.beginObject().member("skinType", s.skinType).endObject(); });
}

}  // namespace

std::string toJson(const GameSave& s) {
    eng::JsonWriter w;
    w.beginObject();
    w.member("isGameSaved", s.isGameSaved);
    writeArray(w, "rewardedData", s.rewardedData, [&](const RewardedData& r) {
        // Enum states are stored as their numbers, so renumbering the enumerators would change the
        // meaning of existing saves.
        w.beginObject().member("day", r.day).member("rewardState", static_cast<int>(r.rewardState)).endObject();
    });
    writeArray(w, "progressGiftData", s.progressGiftData, [&](const ProgressGiftData& p) {
        w.beginObject().member("progressID", p.progressID).member("state", static_cast<int>(p.state)).endObject();
    });
    writeSkins(w, "playerSkins", s.playerSkins);
    writeSkins(w, "floatSkins", s.floatSkins);
    writeSkins(w, "skateSkins", s.skateSkins);
    writeSkins(w, "pumperSkins", s.pumperSkins);
    writeSkins(w, "carrierSkins", s.carrierSkins);
    writeSkins(w, "cashierSkins", s.cashierSkins);
    writeArray(w, "deletableItems", s.deletableItems, [&](const std::string& k) { w.value(k); });
    writeArray(w, "dailyRewards", s.dailyRewards, [&](const DailyReward& d) {
        w.beginObject()
            .member("day", d.day)
            .member("headerText", d.headerText)
            .member("rewardDescription", d.rewardDescription)
            .member("time", d.time)
            .member("rewardedImage", d.rewardedImage)
            .member("state", static_cast<int>(d.state))
            .endObject();
    });
    const LastRewardedDayData& l = s.lastRewardedDayData;
    w.key("lastRewardedDayData")
        .beginObject()
        .member("lastClaimTime", l.lastClaimTime)
        .member("claimedDay", l.claimedDay)
        .member("rewardCountdown", l.rewardCountdown)
        .member("endOfRewardedDay", l.endOfRewardedDay)
        .endObject();
    w.endObject();
    return w.take();
}

// ---- reading ----------------------------------------------------------------------------------

namespace {

using Json = nlohmann::json;

// Reads members into a record, keeping defaults for what is missing or of the wrong type.
class Reader {
public:
    // The list may be null, in which case problems are dropped; otherwise it must outlive the
    // reader.
    explicit Reader(std::vector<std::string>* problems) : problems_(problems) {}

    // The read overloads share one pattern: the target already holds its default and is written
    // only when the member has a usable value. The path is that of the enclosing object, "" for
    // the root, so problems name places such as "/rewardedData/2/day".
    void read(const Json& obj, const std::string& path, const char* name, bool& v) {
        const Json* m = member(obj, name);
        if (!m) return;
        if (m->is_boolean()) v = m->get<bool>();
        else wrong(path, name, "true or false", *m);
    }
    void read(const Json& obj, const std::string& path, const char* name, int& v) {
        const Json* m = member(obj, name);
        if (!m) return;
        // A whole number beyond int's range reads as the nearest end (a wallet or counter that
        // grew too far), and says so.
        auto clamp = [&](bool high) {
            v = high ? INT32_MAX : INT32_MIN;
            std::string shown = m->dump();
            // Cuts a long value to 40 characters, 37 of its own and three dots, to keep the
            // message short.
            if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
            problem(path + "/" + name, shown + " is beyond the range of an integer; read as " + std::to_string(v));
        };
        // Unsigned is tested first because the library also answers yes to is_number_integer for
        // unsigned values, and one above the signed 64-bit range would turn negative when read as
        // signed. 3000000000 arrives here and becomes 2147483647.
        if (m->is_number_unsigned()) {
            if (m->get<std::uint64_t>() <= std::uint64_t(INT32_MAX)) v = static_cast<int>(m->get<std::uint64_t>());
            else clamp(true);
        } else if (m->is_number_integer()) {
            const std::int64_t i = m->get<std::int64_t>();
            if (i >= INT32_MIN && i <= INT32_MAX) v = static_cast<int>(i);
            else clamp(i > 0);
        } else if (m->is_number_float() && std::isfinite(m->get<double>()) && std::trunc(m->get<double>()) == m->get<double>()) {
            // Whole numbers written with a fraction or exponent, and integers too long for 64
            // bits, arrive as floating point. 7.0 reads as 7, 7.5 is refused as not whole, and
            // 1e20 is clamped to 2147483647. The range test comes before the cast because casting
            // a double outside int's range is undefined.
            const double d = m->get<double>();
            if (std::fabs(d) <= 2147483647.0) v = static_cast<int>(d);
            else clamp(d > 0);
        } else {
            wrong(path, name, "a whole number", *m);
        }
    }
    template <class E>
        requires std::is_enum_v<E>
    void read(const Json& obj, const std::string& path, const char* name, E& v) {
        // Starts from the current value, so a missing or ill-typed member leaves the enum as it
        // was. The number is cast without comparing it to the enumerators, so code that switches
        // on the result must cope with other values.
        int i = static_cast<int>(v);
        read(obj, path, name, i);
        v = static_cast<E>(i);
    }
    void read(const Json& obj, const std::string& path, const char* name, float& v) {
        const Json* m = member(obj, name);
        if (!m) return;
        // Accepts integers as well as fractions, so 5 and 5.0 read alike.
        if (m->is_number()) v = static_cast<float>(m->get<double>());
        else wrong(path, name, "a number", *m);
    }
    void read(const Json& obj, const std::string& path, const char* name, std::string& v) {
        const Json* m = member(obj, name);
        if (!m) return;
        if (m->is_string()) v = m->get<std::string>();
        else wrong(path, name, "a string", *m);
    }

    // A list of records: `element(json, path, record)` fills one element; a non-object element
    // stays a default record so that positions are kept.
    template <class T, class F>
    bool readList(const Json& obj, const std::string& path, const char* name, std::vector<T>& list, F&& element) {
        const Json* m = member(obj, name);
        if (!m) return false;
        if (!m->is_array()) {
            wrong(path, name, "an array", *m);
            return false;
        }
        // Filled aside and moved in at the end; the caller's list stays as it was when the member
        // is missing or not an array. Elements begin as default records, so members the callback
        // does not find keep their defaults.
        std::vector<T> out(m->size());
        for (std::size_t i = 0; i < m->size(); ++i) {
            const std::string p = path + "/" + name + "/" + std::to_string(i);
            const Json& e = (*m)[i];
            if (!e.is_object()) {
                problem(p, "expected an object, got " + e.dump() + "; the default is used");
                continue;
            }
            element(e, p, out[i]);
        }
        list = std::move(out);
        // True also for an empty array: the result says that the list was present, not that it
        // holds anything.
        return true;
    }
    void readStrings(const Json& obj, const std::string& path, const char* name, std::vector<std::string>& list) {
        const Json* m = member(obj, name);
        if (!m) return;
        if (!m->is_array()) {
            wrong(path, name, "an array", *m);
            return;
        }
        // Unlike readList, bad elements are dropped and later ones move up, since a default string
        // would be no useful entry: ["a", 5, "b"] gives "a" and "b" and one problem at index 1.
        std::vector<std::string> out;
        out.reserve(m->size());
        for (std::size_t i = 0; i < m->size(); ++i) {
            const Json& e = (*m)[i];
            if (e.is_string()) out.push_back(e.get<std::string>());
            else problem(path + "/" + name + "/" + std::to_string(i), "expected a string, got " + e.dump() + "; it is left out");
        }
        list = std::move(out);
    }
    const Json* object(const Json& obj, const std::string& path, const char* name) {
        const Json* m = member(obj, name);
        if (!m) return nullptr;
        if (!m->is_object()) {
            wrong(path, name, "an object", *m);
            return nullptr;
        }
        // Points into the parsed document, so it is valid only while that document lives
        // unchanged.
        return m;
    }

private:
    static const Json* member(const Json& obj, const char* name) {
        auto it = obj.find(name);
        // An explicit null counts as missing, so it keeps the default without a problem being
        // noted. The object must really be a JSON object, which the callers check before
        // descending.
        return it == obj.end() || it->is_null() ? nullptr : &*it;
    }
    void wrong(const std::string& path, const char* name, const char* expected, const Json& got) {
        std::string shown = got.dump();
        if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
        problem(path + "/" + name, std::string("expected ") + expected + ", got " + shown + "; the default is used");
    }
    void problem(const std::string& where, const std::string& what) {
        if (problems_) problems_->push_back(where + ": " + what);
    }
    std::vector<std::string>* problems_;
};

void readSkins(Reader& r, const Json& root, const char* name, std::vector<SkinData>& list, bool* present = nullptr) {
    // The empty path stands for the root, where the skin lists are.
    const bool had = r.readList(root, "", name, list, [&](const Json& e, const std::string& p, SkinData& s) {
        r.read(e, p, "skinType", s.skinType);
    });
    if (present) *present = had;
}

}  // namespace

// Returns false, leaving `out` untouched, when the text does not parse or its root is not an
// object. Past that point it returns true however many members were unusable, so a caller who
// cares has to look at `problems`.
bool parseGameSave(std::string_view text, LoadedSave& out, std::string* error, std::vector<std::string>* problems) {
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    if (!root.is_object()) {
        if (error) *error = "expected a JSON object, got " + std::string(root.type_name());
        return false;
    }
    Reader r(problems);
    // Resets the whole record first, so nothing from an earlier load shows through where this text
    // lacks a member.
    out = LoadedSave{};
    GameSave& s = out.save;
    r.read(root, "", "isGameSaved", s.isGameSaved);
    r.readList(root, "", "rewardedData", s.rewardedData, [&](const Json& e, const std::string& p, RewardedData& d) {
        r.read(e, p, "day", d.day);
        r.read(e, p, "rewardState", d.rewardState);
    });
    r.readList(root, "", "progressGiftData", s.progressGiftData,
               [&](const Json& e, const std::string& p, ProgressGiftData& d) {
                   r.read(e, p, "progressID", d.progressID);
                   r.read(e, p, "state", d.state);
               });
    readSkins(r, root, "playerSkins", s.playerSkins);
    readSkins(r, root, "floatSkins", s.floatSkins);
    readSkins(r, root, "skateSkins", s.skateSkins);
    // For these three lists the caller also learns whether the text had them, so that a save
    // without the list can be told from one whose list is empty.
    readSkins(r, root, "pumperSkins", s.pumperSkins, &out.hasPumperSkins);
    readSkins(r, root, "carrierSkins", s.carrierSkins, &out.hasCarrierSkins);
    readSkins(r, root, "cashierSkins", s.cashierSkins, &out.hasCashierSkins);
    r.readStrings(root, "", "deletableItems", s.deletableItems);
    r.readList(root, "", "dailyRewards", s.dailyRewards, [&](const Json& e, const std::string& p, DailyReward& d) {
        r.read(e, p, "day", d.day);
        r.read(e, p, "headerText", d.headerText);
        r.read(e, p, "rewardDescription", d.rewardDescription);
        r.read(e, p, "time", d.time);
        r.read(e, p, "rewardedImage", d.rewardedImage);
        r.read(e, p, "state", d.state);
    });
    // When the object is missing or of another type the whole record keeps its defaults; otherwise
    // each member falls back on its own.
    if (const Json* l = r.object(root, "", "lastRewardedDayData")) {
        LastRewardedDayData& d = s.lastRewardedDayData;
        const std::string p = "/lastRewardedDayData";
        r.read(*l, p, "lastClaimTime", d.lastClaimTime);
        r.read(*l, p, "claimedDay", d.claimedDay);
        r.read(*l, p, "rewardCountdown", d.rewardCountdown);
        r.read(*l, p, "endOfRewardedDay", d.endOfRewardedDay);
    }
    return true;
}

}  // namespace fp
