#pragma once
// The exact text of the save file and other compact JSON the game writes: members in the order
// written, no white space, floats in their shortest form that reads back as the same float.
//
// Numbers follow what the usual C# serializers print, so files read the same as on the phone:
// the shortest round-trip digits, with ".0" kept on whole values so that a float member still
// reads as a float (1.0f -> "1.0", 0.1f -> "0.1", 2.5f -> "2.5", 1e-7f -> "1e-07").
// JSON has no NaN or infinity: NaN is written as 0.0 and infinities as the largest finite value
// of their sign, so a file stays readable whatever a bug put into a field.
#include <concepts>
#include <type_traits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

std::string formatFloat(float value);    // shortest round-trip decimal, as described above
std::string formatDouble(double value);  // the same for doubles
// `text` in double quotes with \" \\ \n \r \t \b \f and \u00xx for the other control characters;
// every other byte (UTF-8 included) is copied as it is.
std::string quoteJsonString(std::string_view text);

// Builds one compact JSON text. Commas and colons are placed for the caller:
//   JsonWriter w; w.beginObject().member("level", 3).key("pile").beginArray().value(1).endArray().endObject();
//   w.text() == R"({"level":3,"pile":[1]})"
// Misuse (a value where a key is due, an unbalanced end) is a programming error and asserts.
class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);  // the next value is this member's

    JsonWriter& value(bool v);
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    JsonWriter& value(T v) {
        if constexpr (std::is_signed_v<T>) return integer(static_cast<std::int64_t>(v));
        else return unsignedInteger(static_cast<std::uint64_t>(v));
    }
    JsonWriter& value(float v);
    JsonWriter& value(double v);
    JsonWriter& value(std::string_view v);
    JsonWriter& value(const char* v) { return value(std::string_view(v)); }
    JsonWriter& value(const std::string& v) { return value(std::string_view(v)); }
    JsonWriter& null();
    JsonWriter& raw(std::string_view json);  // an already formed JSON value, copied as it is

    template <class T>
    JsonWriter& member(std::string_view name, const T& v) {
        key(name);
        return value(v);
    }

    const std::string& text() const { return out_; }
    std::string take();        // the text; the writer starts over empty
    bool complete() const;     // one whole value written and every object and array closed

private:
    JsonWriter& integer(std::int64_t v);
    JsonWriter& unsignedInteger(std::uint64_t v);
    void beforeValue();

    enum class Scope : std::uint8_t { Object, Array };
    std::string out_;
    std::vector<Scope> scopes_;
    bool needComma_ = false;  // the current object or array already holds an element
    bool afterKey_ = false;   // a key was written and waits for its value
};

}  // namespace eng
