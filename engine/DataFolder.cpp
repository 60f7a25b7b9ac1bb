/*
 * Finds the game's data folder, holds it for one process with a lock and does its file work
 * through POSIX calls. Replacing a file writes a ".tmp" sibling, renames it into place, syncs the
 * folder and then calls one process-wide hook. Reading opens first and inspects the open
 * descriptor, so the type and size checked belong to the very file that is read. The public file
 * operations report failure by their result and, if the caller passed a string, by a text that
 * names the path.
 */
#include "engine/DataFolder.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>
#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string describe(const fs::path& file, const char* action, int err) {
    return file.string() + ": cannot " + action + ": " + std::strerror(err);
}

// A variable that is set but empty counts as unset, so callers need just one null test.
const char* nonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

fs::path homeFolder() {
    if (const char* home = nonEmptyEnv("HOME")) return home;
    // No $HOME (a stripped service environment): ask the password database.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return fs::current_path();
}

// write may take fewer bytes than asked, so the pointer and the count move on by what was taken
// until nothing is left. With 10 bytes and a first write of 4, the next call starts at byte 4 with
// 6 to go. On false, errno is still that of the failed write.
bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a finished rename survive a power cut; failure here is not reported, the data is in place.
void syncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// rename that fails with EEXIST instead of replacing an existing target.
int renameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL and ENOSYS mean that the file system or the kernel lacks this kind of rename, so the
    // next way is tried. Other errors, EEXIST included, are final and stay in errno for the
    // caller.
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    // The file system cannot refuse a replacing rename: a hard link can (it fails on an existing name).
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno != ENOSYS && errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) return -1;
    // Neither (a browser's in-memory file system): only this game's one thread touches the
    // folder there, so looking first and then renaming cannot race.
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link also counts as a taken name.
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

void (*dataWrittenHook)() = nullptr;

}  // namespace

void setDataWrittenHook(void (*hook)()) { dataWrittenHook = hook; }

void notifyDataWritten() {
    if (dataWrittenHook) dataWrittenHook();
}

fs::path resolveDataFolder(const std::optional<std::string>& dataDirOption, std::string* error) {
    fs::path folder;
    if (dataDirOption && !dataDirOption->empty()) {
        folder = *dataDirOption;
    } else if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        folder = fs::path(xdg) / "floatpark";
    } else {
        folder = homeFolder() / ".local" / "share" / "floatpark";
    }
    std::error_code ec;
    // Makes missing parent folders too, and a folder that is already there is no error.
    fs::create_directories(folder, ec);
    if (ec && error) *error = folder.string() + ": cannot create the data folder: " + ec.message();
    else if (!ec && !fs::is_directory(folder, ec) && error)
        *error = folder.string() + ": the data folder exists but is not a folder";
    return folder;
}

int lockDataFolder(const fs::path& folder, std::string* error) {
#ifdef __EMSCRIPTEN__
    (void)folder;
    (void)error;
    return 0;
#else
    const fs::path file = folder / "floatpark.lock";
    // Close-on-exec keeps a program started from here from inheriting the descriptor and holding
    // the lock on. The file stays behind after a run: the flock on it marks the folder as held,
    // not its existence.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (error) *error = describe(file, "open the lock of the data folder", errno);
        return -1;
    }
    // LOCK_NB reports a held lock at once as EWOULDBLOCK instead of waiting for the other game to
    // end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (error) {
            *error = err == EWOULDBLOCK
                         ? folder.string() + ": another game is running on this data folder (" + file.string() +
                               " is held); close it first, or give this one its own --data-dir"
                         : describe(file, "lock the data folder", err);
        }
        return -1;
    }
    return fd;
#endif
}

void unlockDataFolder(int lock) {
    // 0 is the browser's result and -1 a failed lock; neither stands for a descriptor to close.
    if (lock > 0) ::close(lock);  // closing drops the flock
}

bool writeFileAtomically(const fs::path& file, std::string_view bytes, std::string* error) {
    fs::path tmp = file;
    // A sibling in the same folder lets rename replace the target in one step. O_TRUNC below drops
    // whatever an interrupted write left under this name.
    tmp += ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = describe(tmp, "create", errno);
        return false;
    }
    // Names the first step that failed, null while all is well. Its errno is copied at once,
    // because close and unlink may set their own.
    const char* failed = nullptr;
    int err = 0;
    // The flush has to come before the rename, or a power cut could leave the final name on data
    // that never reached the disk.
    if (!writeAll(fd, bytes)) failed = "write";
    else if (::fsync(fd) != 0) failed = "flush to disk";
    if (failed) err = errno;
    // The descriptor is closed after a failed write as well, but an error from close counts only
    // if the earlier steps went well.
    if (::close(fd) != 0 && !failed) {
        failed = "close";
        err = errno;
    }
    if (failed) {
        if (error) *error = describe(tmp, failed, err);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        if (error) *error = file.string() + ": cannot replace with " + tmp.filename().string() + ": " +
                            std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    syncFolder(file.parent_path());
    // Comes after the rename, so a host that copies the folder from the hook finds the new
    // content.
    notifyDataWritten();
    return true;
}

std::optional<std::string> readFile(const fs::path& file, std::string* error, std::size_t maxBytes) {
    // Non-blocking, so that opening a FIFO with no writer returns at once instead of waiting.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (error) *error = describe(file, "open", errno);
        return std::nullopt;
    }
    // The way out for failures after the open: it closes the descriptor, which an early return
    // would leak.
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = file.string() + ": cannot read: " + why;
        ::close(fd);
        return std::nullopt;
    };
    struct stat st;
    if (::fstat(fd, &st) != 0) return refuse(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refuse(S_ISDIR(st.st_mode) ? "it is a folder" : "not a regular file");
    // Refuses by the reported size before any memory is reserved; the loop below checks again by
    // the bytes that really arrive.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return refuse("larger than " + std::to_string(maxBytes) + " bytes (" + std::to_string(st.st_size) + ")");
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse(std::strerror(errno));
        }
        // A file growing while it is read stops at the limit all the same.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            return refuse("larger than " + std::to_string(maxBytes) + " bytes");
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool usableDataFile(const fs::path& file, std::string* error) {
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) {
        // A missing file counts as usable, since a later write creates it.
        if (errno == ENOENT) return true;
        if (error) *error = describe(file, "look at", errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error) *error = file.string() + ": not a regular file";
        return false;
    }
    // The owner's write bit counts even where this process could write regardless (root): a file
    // someone protected is meant to stay as it is.
    if ((st.st_mode & S_IWUSR) == 0 || ::access(file.c_str(), W_OK) != 0) {
        if (error) *error = file.string() + ": the file is write-protected";
        return false;
    }
    return true;
}

fs::path moveAside(const fs::path& file, std::string* error) {
    for (int n = 1; n < 100000; ++n) {
        fs::path target = file;
        target += ".damaged-" + std::to_string(n);
        std::error_code ec;
        // This look merely skips taken numbers; renameNoReplace is what prevents overwriting. With
        // .damaged-1 and .damaged-2 present, the first try is .damaged-3.
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        if (renameNoReplace(file, target) == 0) return target;
        if (errno == EEXIST) continue;  // taken between the look and the rename
        if (error) *error = describe(file, "move aside", errno);
        return {};
    }
    if (error) *error = file.string() + ": cannot move aside: every .damaged-N name is taken";
    return {};
}

}  // namespace eng
