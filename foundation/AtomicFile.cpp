/*
 * Streams content into a temporary file beside the target, flushes it, sets its mode and renames
 * it over the path. The string_view overload passes a producer that makes a single write, so both
 * overloads share one route. The flush comes before the rename so that the path does not come to
 * name bytes that are still unwritten.
 */
#include "foundation/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace wf {
namespace {

std::string Describe(const char* what, int err) {
    return std::string(what) + ": " + std::strerror(err);
}

// Writes all of data; the errno of the failure otherwise.
int WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        // write may accept only part of the data: if it takes 4 of 10 bytes, the next pass starts
        // at p + 4 with 6 left.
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

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error) {
    return WriteFileAtomically(path, [data](const ChunkWrite& write) { return write(data); }, error);
}

bool WriteFileAtomically(const std::string& path, const std::function<bool(const ChunkWrite& write)>& produce,
                         std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    if (path.empty()) return fail("empty path");

    // mkstemp overwrites the six X's in place, hence the writable, null-terminated copy. Staying
    // in the target's directory keeps the rename within one file system.
    std::string tmpl = path + ".tmp.XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return fail(Describe("cannot create temporary file", errno));

    int writeError = 0;
    const ChunkWrite write = [&](std::string_view chunk) {
        // The first error sticks and later chunks are skipped, so a producer that ignores a false
        // result still cannot get a file with a gap accepted.
        if (writeError == 0) writeError = WriteAll(fd, chunk);
        return writeError == 0;
    };
    bool produced = false;
    try {
        produced = produce(write);
    } catch (...) {
        ::close(fd);
        ::unlink(name.data());
        throw;
    }
    if (writeError != 0 || !produced) {
        ::close(fd);
        ::unlink(name.data());
        return writeError != 0 ? fail(Describe("write failed", writeError)) : fail("the content could not be produced");
    }
    if (::fsync(fd) != 0) {
        // Saved first, since close and unlink may overwrite errno.
        const int err = errno;
        ::close(fd);
        ::unlink(name.data());
        return fail(Describe("flush failed", err));
    }
    // mkstemp creates the file readable by the owner only; a saved document
    // gets the usual permissions.
    ::fchmod(fd, 0644);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(name.data());
        return fail(Describe("close failed", err));
    }
    if (::rename(name.data(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(name.data());
        return fail(Describe("rename failed", err));
    }
    return true;
}

}  // namespace wf
