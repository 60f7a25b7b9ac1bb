#pragma once
// The persistent data folder (preference store, save file, event log) and the file operations
// that keep what is in it whole: a write either lands completely or leaves the old file, and a
// damaged file is set aside under a fresh name rather than lost.
#include <cstddef>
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

// Holds the data folder for this process: an exclusive lock (flock) on "<folder>/floatpark.lock",
// kept until the returned descriptor is closed or the process ends, however it ends (a kill
// included). -1, with `error` saying so, when another game holds it or the lock cannot be made.
// Where the platform has no locks (a browser) it returns 0 and holds nothing.
int lockDataFolder(const std::filesystem::path& folder, std::string* error);
void unlockDataFolder(int lock);

// Replaces `file` with `bytes`: writes "<file>.tmp", flushes it to the disk, then renames it over
// `file`, so a crash leaves either the old content or the new one, never a part. false, with
// `error` naming the file and the cause, when any step fails (the old file is then untouched).
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// Where the data folder is only a copy of lasting storage (a browser's), the host copies it back
// after each write that must outlast the game: every replaced file and every committed batch of
// preferences call the hook set here. Native builds set none.
void setDataWrittenHook(void (*hook)());
void notifyDataWritten();

// The most readFile takes by default: the largest scene is well under 1 MB, a save file a few kB.
inline constexpr std::size_t kMaxReadBytes = 16u << 20;

// The whole content of `file`, byte for byte (no line-end conversion); nullopt, with `error`
// naming the file and the cause, when it cannot be read (missing included). Only a regular file
// is read (a FIFO, a device or a folder is refused without waiting on it), and only up to
// `maxBytes`: a larger file is refused rather than read into memory.
std::optional<std::string> readFile(const std::filesystem::path& file, std::string* error,
                                    std::size_t maxBytes = kMaxReadBytes);

// Whether a file the game keeps in the data folder can be used as it is: absent, or a regular file
// that is not write-protected (no write permission for its owner, or none for this process). false,
// with `error` naming the file and what is wrong, otherwise.
bool usableDataFile(const std::filesystem::path& file, std::string* error);

// Renames `file` to "<file>.damaged-<N>" with the smallest N >= 1 not yet taken (an existing
// file is never overwritten) and returns the new path; an empty path, with `error`, on failure.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace eng
