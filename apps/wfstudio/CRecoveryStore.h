#pragma once
// The recovery copies of wfstudio's windows, in one folder: each window
// owns a file of its own ("recovery-<time>-<process>-<n>.json"), held by a
// lock on its sibling ".lock" file while the window lives. The system
// drops a lock when its process ends, however it ends, so a copy whose
// lock is free belongs to a window that is gone: only such a copy is
// offered when a window starts, and a window removes only its own copy.
//
// The copy is composed and written by a worker thread of the store: the
// window captures the records (CWfDraft::Capture), which is all it waits
// for. Each write or removal replaces one asked for before that has not
// started, since each fixes the whole file; they are done in the order
// asked.
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "adapters/CWfDraft.h"
#include "foundation/CFileLock.h"

class QObject;

class CRecoveryStore {
public:
    // folder is made when missing.
    explicit CRecoveryStore(const QString& folder);
    // Waits for the worker. The copy stays when it was not removed (the
    // next window offers it); the lock file goes with a removed copy.
    ~CRecoveryStore();
    CRecoveryStore(const CRecoveryStore&) = delete;
    CRecoveryStore& operator=(const CRecoveryStore&) = delete;

    const QString& Folder() const { return m_folder; }
    const QString& Path() const { return m_path; }
    // Whether this store holds its file's lock (it cannot when the folder
    // is not writable; the copies are then not written either).
    bool IsHeld() const { return m_lock.IsHeld(); }

    // The copy: root's members, the records and the draft mark
    // (CWfDraft::Compose), written atomically by the worker.
    void Write(std::string root, CWfDraft::Records records, bool draft);
    void Remove();
    // Until the worker has done everything asked so far.
    void Wait();
    // Whether it has, without waiting.
    bool Idle();

    // Called on the thread that made the store with the reason a write failed.
    std::function<void(const QString&)> onFailed;

    // A copy whose window is gone; its lock is held until the orphan is
    // destroyed, so two windows starting together never take up one copy.
    struct Orphan {
        QString path;
        CFileLock lock;
    };
    // The copies left by windows that are gone, the newest first.
    std::vector<std::unique_ptr<Orphan>> Orphans() const;
    // Renames an orphan's copy aside ("<copy>.<time>.bak") and drops its
    // lock file; returns the new name.
    static QString KeepAside(Orphan& orphan);

private:
    using Job = std::function<std::string()>;  // returns "" or why it failed
    void Post(Job job);
    void Run();

    QString m_folder;
    QString m_path;
    CFileLock m_lock;
    // Where a failure is reported from the worker, on the store's thread.
    std::unique_ptr<QObject> m_receiver;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    Job m_pending;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_worker;
};
