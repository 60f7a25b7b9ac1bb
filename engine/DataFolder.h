#pragma once
// The persistent data folder (preference store, save file, event log) and the file operations
// that keep what is in it whole: a write either lands completely or leaves the old file, and a
// damaged file is set aside under a fresh name rather than lost.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The folder named by `--data-dir`, else $XDG_DATA_HOME/floatpark, else $HOME/.local/share/floatpark
// (an empty or relative $XDG_DATA_HOME is ignored, as the XDG rules say; an empty option counts as
// absent). The folder is created if missing; when that fails the path is still returned and
// `error` (if given) says why.
std::filesystem::path resolveDataFolder(const std::optional<std::string>& dataDirOption,
                                        std::string* error = nullptr);

// Replaces `file` with `bytes`: writes "<file>.tmp", flushes it to the disk, then renames it over
// `file`, so a crash leaves either the old content or the new one, never a part. false, with
// `error` naming the file and the cause, when any step fails (the old file is then untouched).
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// Where the data folder is only a copy of lasting storage (a browser's), the host copies it back
// after each write that must outlast the game: every replaced file and every committed batch of
// preferences call the hook set here. Native builds set none.
void setDataWrittenHook(void (*hook)());
void notifyDataWritten();

// The whole content of `file`, byte for byte (no line-end conversion); nullopt, with `error`
// naming the file and the cause, when it cannot be read (missing included).
std::optional<std::string> readFile(const std::filesystem::path& file, std::string* error);

// Renames `file` to "<file>.damaged-<N>" with the smallest N >= 1 not yet taken (an existing
// file is never overwritten) and returns the new path; an empty path, with `error`, on failure.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace eng
