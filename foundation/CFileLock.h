#pragma once
// An advisory lock on a lock file (flock, exclusive), for serialising the
// read-modify-write of a file between processes. Every cooperating process
// locks the same lock file; the file itself is left in place afterwards
// (removing it would let two processes lock two different files).
#include <string>

class CFileLock {
public:
    CFileLock() = default;
    ~CFileLock() { Release(); }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // Opens the lock file (created 0666 less the umask; a link there is not
    // followed) and waits until no other process holds its lock. False, with
    // the system's reason in *error, when the file cannot be opened or locked.
    bool Acquire(const std::string& path, std::string* error = nullptr);
    // The same without waiting: false at once when another holder has the
    // lock (then *busy is true). A holder that ends, however it ends,
    // leaves the lock free, since the system drops the locks of a closed
    // file.
    bool TryAcquire(const std::string& path, bool* busy = nullptr, std::string* error = nullptr);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    bool Lock(const std::string& path, bool wait, bool* busy, std::string* error);

    int m_fd = -1;
};
