/*
 * Builds compact JSON by appending to one string, with a stack of open scopes and two flags
 * deciding the punctuation. Values pass through beforeValue(), which places the comma, while key()
 * places its own comma and colon and marks that a value is due. Closing a scope restores the comma
 * state of the one around it. The number and string formatters also work without a writer.
 */
#include "engine/JsonText.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/NumberText.h"

namespace eng {

namespace {

// Shortest round-trip text, plus ".0" on a whole value.
template <class F>
std::string formatShortest(F value) {
    if (std::isnan(value)) return "0.0";
    // Clamped before formatting, because writeShortest's text for an infinity would not be a JSON
    // number.
    if (std::isinf(value)) value = value > 0 ? std::numeric_limits<F>::max() : std::numeric_limits<F>::lowest();
    char buf[kShortestTextMax];
    std::string out(buf, writeShortest(buf, value));
    // 3 becomes "3.0", while "2.5" and "1e-07" already show that they are not integers and stay as
    // they are.
    if (out.find_first_of(".e") == std::string::npos) out += ".0";
    return out;
}

}  // namespace

std::string formatFloat(float value) { return formatShortest(value); }

std::string formatDouble(double value) { return formatShortest(value); }

std::string quoteJsonString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char ch : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and pass the c < 0x20
        // test below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
    return out;
}

void JsonWriter::beforeValue() {
    // key() has already written the comma and set needComma_ for the next member, so a value after
    // a key only clears the wait.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // At the top level a value is accepted only while the text is empty, so one writer holds one
    // root value until take().
    assert((scopes_.empty() ? out_.empty() : scopes_.back() == Scope::Array) &&
           "JsonWriter: a value inside an object needs a key first");
    if (needComma_) out_ += ',';
    needComma_ = true;
}

JsonWriter& JsonWriter::beginObject() {
    beforeValue();
    out_ += '{';
    scopes_.push_back(Scope::Object);
    // The new scope has no elements yet. The parent's need for a comma is not stored, since
    // endObject() can simply set it again.
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    assert(!scopes_.empty() && scopes_.back() == Scope::Object && !afterKey_);
    out_ += '}';
    scopes_.pop_back();
    // The closed object is itself an element of the scope around it, so whatever follows there
    // needs a comma.
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue();
    out_ += '[';
    scopes_.push_back(Scope::Array);
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    assert(!scopes_.empty() && scopes_.back() == Scope::Array);
    out_ += ']';
    scopes_.pop_back();
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    assert(!scopes_.empty() && scopes_.back() == Scope::Object && !afterKey_ &&
           "JsonWriter: a key belongs directly inside an object");
    if (needComma_) out_ += ',';
    needComma_ = true;
    out_ += quoteJsonString(name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(bool v) {
    beforeValue();
    out_ += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::integer(std::int64_t v) {
    beforeValue();
    char buf[24];
    // The longest value, -9223372036854775808, takes 20 characters. to_chars writes no terminator,
    // so the returned end pointer gives the length.
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    return *this;
}

JsonWriter& JsonWriter::unsignedInteger(std::uint64_t v) {
    beforeValue();
    char buf[24];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    return *this;
}

JsonWriter& JsonWriter::value(float v) {
    beforeValue();
    out_ += formatFloat(v);
    return *this;
}

JsonWriter& JsonWriter::value(double v) {
    beforeValue();
    out_ += formatDouble(v);
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view v) {
    beforeValue();
    out_ += quoteJsonString(v);
    return *this;
}

JsonWriter& JsonWriter::null() {
    beforeValue();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::raw(std::string_view json) {
    beforeValue();
    out_ += json;
    return *this;
}

std::string JsonWriter::take() {
    std::string result = std::move(out_);
    // A moved-from string has an unspecified value, so it is cleared explicitly before the writer
    // is used again.
    out_.clear();
    scopes_.clear();
    needComma_ = false;
    afterKey_ = false;
    return result;
}

bool JsonWriter::complete() const { return scopes_.empty() && !afterKey_ && !out_.empty(); }

}  // namespace eng
