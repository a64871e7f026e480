/*
 * Takes an exclusive flock on a descriptor that stays open for as long as the lock is held.
 * Acquire and TryAcquire share Lock and differ only in LOCK_NB and the busy result.
 */
#include "foundation/CFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/AtomicFile.h"

bool CFileLock::Acquire(const std::string& path, std::string* error) {
    return Lock(path, true, nullptr, error);
}

bool CFileLock::TryAcquire(const std::string& path, bool* busy, std::string* error) {
    if (busy) *busy = false;
    return Lock(path, false, busy, error);
}

bool CFileLock::Lock(const std::string& path, bool wait, bool* busy, std::string* error) {
    // A lock already held is given up first, even if taking the new one then fails.
    Release();
    auto fail = [&](const char* what) {
        const int err = errno;
        if (error) *error = std::string(what) + " " + path + ": " + wf::SystemReason(err);
        return false;
    };
    // Read-only is enough for flock, and lets every user who may read the
    // lock file take turns with its owner.
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return fail("cannot open the lock file");
    int locked;
    // A signal can interrupt the wait, which is then simply resumed.
    do {
        locked = ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int err = errno;
        // Only a lock held elsewhere counts as busy; after any other failure *busy stays false.
        if (busy) *busy = err == EWOULDBLOCK;
        ::close(fd);
        // fail reads errno, which close may have changed.
        errno = err;
        return fail("cannot lock");
    }
    m_fd = fd;
    return true;
}

void CFileLock::Release() {
    if (m_fd < 0) return;
    ::close(m_fd);  // releases the lock
    m_fd = -1;
}
