#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace wf {
namespace {

// A temporary file that is still empty may belong to a writer that has just
// created it and not yet taken its lock; one older than this is abandoned.
constexpr time_t kFreshSeconds = 60;
// Characters of the random part of a temporary name.
constexpr size_t kRandomLength = 6;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    void Reset(int fd) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Writes all of data; the errno of the failure otherwise.
int WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

std::string RandomPart() {
    static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kRandomLength];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // Only uniqueness matters (creation is exclusive and retried).
        static std::atomic<std::uint64_t> counter{0};
        std::uint64_t seed = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
                             static_cast<std::uint64_t>(std::time(nullptr)) ^ (counter++ << 40);
        for (unsigned char& b : bytes) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            b = static_cast<unsigned char>(seed >> 56);
        }
    }
    std::string part;
    for (unsigned char b : bytes) part += kDigits[b % 36];
    return part;
}

const char* Kind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

struct Target {
    std::string path;
    std::string dir;   // the folder the temporary file is made in
    std::string name;  // the last component
};

bool Split(const std::string& path, Target& target) {
    target.path = path;
    const size_t slash = path.find_last_of('/');
    target.dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    target.name = slash == std::string::npos ? path : path.substr(slash + 1);
    return !target.name.empty() && target.name != "." && target.name != "..";
}

// How the target's name stands now: kWritten when it may be written (absent,
// a regular file or a link), with the permission bits to keep in *keep
// (none for a new file or a link, which get the usual ones).
WriteStatus Examine(const Target& target, bool replace, bool* keepMode, mode_t* keep,
                    std::string* error) {
    struct stat st {};
    *keepMode = false;
    if (::lstat(target.path.c_str(), &st) != 0) {
        if (errno == ENOENT) return WriteStatus::kWritten;
        const int err = errno;
        *error = "cannot examine " + target.path + ": " + SystemReason(err);
        return WriteStatus::kFailed;
    }
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        *error = target.path + " exists and is " + Kind(st.st_mode) + "; it is not replaced";
        return WriteStatus::kNotRegularFile;
    }
    if (!replace) {
        *error = target.path + " exists already";
        return WriteStatus::kExists;
    }
    if (S_ISREG(st.st_mode)) {
        *keepMode = true;
        *keep = st.st_mode & 0777;
    }
    return WriteStatus::kWritten;
}

// Removes the temporary files of the target's name that no writer holds:
// left by a write that was killed between naming and renaming its file.
void RemoveAbandonedTemporaries(const Target& target, const std::string& prefix) {
    DIR* dir = ::opendir(target.dir.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() != prefix.size() + kRandomLength + kTemporarySuffix.size() ||
            !name.starts_with(prefix) || !name.ends_with(kTemporarySuffix))
            continue;
        FileDescriptor fd(
            ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;  // a writer is at work on it
        if (st.st_size == 0 && now - st.st_ctime < kFreshSeconds) continue;
        struct stat named {};
        if (::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            named.st_ino != st.st_ino || named.st_dev != st.st_dev)
            continue;
        ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// Unnamed files are named through /proc (linking by descriptor alone needs a
// privilege); without it they cannot be named at all.
bool UnnamedFilesUsable() {
    static const bool usable = ::access("/proc/self/fd", X_OK) == 0;
    return usable;
}

// Gives name a fresh temporary name beside the target: creates the named file
// with mode (unnamedFd < 0) or links the unnamed file unnamedFd there. The errno of the failure, or
// 0.
int NameTemporary(const Target& target, const std::string& prefix, int unnamedFd, unsigned mode,
                  std::string& name, int& fd) {
    char proc[48];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", unnamedFd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target.dir + "/" + prefix + RandomPart() + std::string(kTemporarySuffix);
        if (unnamedFd < 0) {
            fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd >= 0) return 0;
        } else if (::linkat(AT_FDCWD, proc, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return 0;
        }
        if (errno != EEXIST) break;
    }
    const int err = errno;
    name.clear();
    return err;
}

}  // namespace

std::string SystemReason(int err) {
    std::string text = std::strerror(err);
    if (const char* name = strerrorname_np(err)) text += std::string(" (") + name + ")";
    return text;
}

std::string TemporaryPrefix(std::string_view targetName) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : targetName) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[32];
    std::snprintf(text, sizeof text, ".wf-%016llx-", static_cast<unsigned long long>(hash));
    return text;
}

WriteStatus WriteFile(const std::string& path, const ChunkProducer& produce,
                      const WriteOptions& options, std::string* error) {
    return WriteFileByDescriptor(
        path,
        [&produce](int fd) {
            int writeError = 0;
            const ChunkWrite write = [&](std::string_view chunk) {
                if (writeError == 0) writeError = WriteAll(fd, chunk);
                return writeError == 0;
            };
            const bool produced = produce(write);
            return writeError != 0 ? writeError : produced ? 0 : -1;
        },
        options, error);
}

WriteStatus WriteFileByDescriptor(const std::string& path, const DescriptorFill& fill,
                                  const WriteOptions& options, std::string* error) {
    std::string message;
    auto fail = [&](WriteStatus status, const std::string& text) {
        if (error) *error = text;
        return status;
    };
    Target target;
    if (!Split(path, target)) return fail(WriteStatus::kFailed, "\"" + path + "\" names no file");

    bool keepMode = false;
    mode_t keep = 0;
    if (WriteStatus status = Examine(target, options.replace, &keepMode, &keep, &message);
        status != WriteStatus::kWritten)
        return fail(status, message);

    const std::string prefix = TemporaryPrefix(target.name);
    RemoveAbandonedTemporaries(target, prefix);

    // The new file: its mode less the umask, unless it keeps the old file's bits.
    FileDescriptor fd;
    bool unnamed = false;
    std::string named;  // the temporary file's name, once it has one
    if (options.unnamedTemporary && UnnamedFilesUsable()) {
        fd.Reset(::open(target.dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, options.newFileMode));
        const int err = errno;
        unnamed = fd.Get() >= 0;
        if (!unnamed && err != EOPNOTSUPP && err != EISDIR && err != EINVAL) {
            return fail(WriteStatus::kFailed,
                        "cannot create a file in " + target.dir + ": " + SystemReason(err));
        }
    }
    if (!unnamed) {
        int created = -1;
        if (const int err = NameTemporary(target, prefix, -1, options.newFileMode, named, created);
            err != 0) {
            return fail(WriteStatus::kFailed,
                        "cannot create a file in " + target.dir + ": " + SystemReason(err));
        }
        fd.Reset(created);
    }
    // Held until the file is renamed or removed: tells other writers of the
    // same target that this temporary file is not abandoned.
    ::flock(fd.Get(), LOCK_EX);
    auto discard = [&](const std::string& text, int err) {
        if (!named.empty()) ::unlink(named.c_str());
        return fail(WriteStatus::kFailed, err != 0 ? text + ": " + SystemReason(err) : text);
    };
    if (keepMode && ::fchmod(fd.Get(), keep) != 0) {
        const int err = errno;
        return discard("cannot set the mode of the new file", err);
    }

    int filled = 0;
    try {
        filled = fill(fd.Get());
    } catch (...) {
        if (!named.empty()) ::unlink(named.c_str());
        throw;
    }
    if (filled > 0) return discard("writing " + path + " failed", filled);
    if (filled < 0) return discard("the content of " + path + " could not be produced", 0);
    if (::fsync(fd.Get()) != 0) {
        const int err = errno;
        return discard("flushing " + path + " to disk failed", err);
    }

    if (unnamed && !options.replace) {
        // Named at the target itself: linking never replaces a name.
        char proc[48];
        std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd.Get());
        if (::linkat(AT_FDCWD, proc, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return WriteStatus::kWritten;
        const int err = errno;
        if (err == EEXIST) return fail(WriteStatus::kExists, path + " exists already");
        return fail(WriteStatus::kFailed, "cannot create " + path + ": " + SystemReason(err));
    }
    if (unnamed) {
        int unused = -1;
        if (const int err = NameTemporary(target, prefix, fd.Get(), 0, named, unused); err != 0) {
            return fail(WriteStatus::kFailed,
                        "cannot name a new file in " + target.dir + ": " + SystemReason(err));
        }
    }
    if (!options.replace) {
        const int linked = ::link(named.c_str(), path.c_str());
        const int err = errno;
        ::unlink(named.c_str());
        if (linked == 0) return WriteStatus::kWritten;
        if (err == EEXIST) return fail(WriteStatus::kExists, path + " exists already");
        return fail(WriteStatus::kFailed, "cannot create " + path + ": " + SystemReason(err));
    }
    // Looked at once more: something other than a file put there meanwhile
    // is not replaced either.
    if (WriteStatus status = Examine(target, true, &keepMode, &keep, &message);
        status != WriteStatus::kWritten) {
        ::unlink(named.c_str());
        return fail(status, message);
    }
    if (::rename(named.c_str(), path.c_str()) != 0) {
        const int err = errno;
        return discard("rename onto " + path + " failed", err);
    }
    return WriteStatus::kWritten;
}

bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error) {
    return WriteFileAtomically(
        path, [data](const ChunkWrite& write) { return write(data); }, error);
}

bool WriteFileAtomically(const std::string& path, const ChunkProducer& produce,
                         std::string* error) {
    return WriteFile(path, produce, WriteOptions{}, error) == WriteStatus::kWritten;
}

}  // namespace wf
