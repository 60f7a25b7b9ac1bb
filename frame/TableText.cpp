/*
 * Cuts table text into cells, trims, parses and quotes them, and finds the folder that holds the
 * tables.
 */
#include "frame/TableText.h"

#include <charconv>

#include "engine/Engine.h"
#include "engine/SceneLoader.h"
#include "engine/SceneManager.h"

namespace fp {

// The pieces are views into the text, so its characters must outlive them. "a,,b" gives "a", ""
// and "b"; an empty text gives one empty piece.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(sep, from);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(from));
            return out;
        }
        out.push_back(text.substr(from, at - from));
        from = at + 1;
    }
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::optional<int> parseInt(std::string_view s) {
    s = trimBlanks(s);
    // std::from_chars reads a minus sign but no plus, so the plus is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end check rejects "12x", where from_chars alone would stop after 12 and report success.
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back('"');
    out.append(s);
    out.push_back('"');
    return out;
}

std::filesystem::path contentFolder(eng::Engine& engine) {
    if (!engine.config().contentDir.empty()) return engine.config().contentDir;
    return engine.scenes().loader().contentDir();
}

}  // namespace fp
