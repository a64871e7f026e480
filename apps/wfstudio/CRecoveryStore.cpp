#include "CRecoveryStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <atomic>

#include "platform/AtomicFile.h"
#include "foundation/CVantorException.h"

namespace {

const QString kLockEnd = QStringLiteral(".lock");

QString Stamp() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
}

}  // namespace

CRecoveryStore::CRecoveryStore(const QString& folder)
    : m_folder(QDir(folder).absolutePath()), m_receiver(std::make_unique<QObject>()) {
    QDir().mkpath(m_folder);
    // Unique among the windows of this process and of every other: the time,
    // the process and a count.
    static std::atomic<int> count{0};
    m_path = QDir(m_folder).filePath(QStringLiteral("recovery-%1-%2-%3.json")
                                         .arg(Stamp())
                                         .arg(QCoreApplication::applicationPid())
                                         .arg(++count));
    m_lock.TryAcquire((m_path + kLockEnd).toStdString());
    m_worker = std::thread([this] { Run(); });
}

CRecoveryStore::~CRecoveryStore() {
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        m_done.wait(hold, [this] { return !m_pending && !m_busy; });
        m_stop = true;
    }
    m_wake.notify_all();
    m_worker.join();
    // The lock file is removed while it is still locked, so no window
    // starting now finds it free with a copy beside it.
    if (m_lock.IsHeld() && !QFileInfo::exists(m_path)) QFile::remove(m_path + kLockEnd);
    m_lock.Release();
}

void CRecoveryStore::Write(std::string root, CWfDraft::Records records, bool draft) {
    if (!IsHeld()) return;
    // The job owns what it writes: the window goes on editing meanwhile.
    auto data = std::make_shared<CWfDraft::Records>(std::move(records));
    Post([path = m_path.toStdString(), root = std::move(root), data, draft]() -> std::string {
        std::string error;
        try {
            if (wf::WriteFileAtomically(path, [&](const wf::ChunkWrite& write) {
                    return CWfDraft::Compose(root, *data, draft, write);
                }, &error))
                return {};
        } catch (const CVantorException& e) {
            error = e.what();
        }
        return error.empty() ? std::string("?") : error;
    });
}

void CRecoveryStore::Remove() {
    if (!IsHeld()) return;
    Post([path = m_path]() -> std::string {
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return QCoreApplication::translate("CRecoveryStore", "无法删除 %1")
                .arg(path)
                .toStdString();
        return {};
    });
}

void CRecoveryStore::Wait() {
    std::unique_lock<std::mutex> hold(m_mutex);
    m_done.wait(hold, [this] { return !m_pending && !m_busy; });
}

bool CRecoveryStore::Idle() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return !m_pending && !m_busy;
}

void CRecoveryStore::Post(Job job) {
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_pending = std::move(job);
    }
    m_wake.notify_one();
}

void CRecoveryStore::Run() {
    std::unique_lock<std::mutex> hold(m_mutex);
    for (;;) {
        m_wake.wait(hold, [this] { return m_stop || m_pending; });
        if (!m_pending) return;  // stopping, with nothing left to do
        Job job = std::move(m_pending);
        m_pending = nullptr;
        m_busy = true;
        hold.unlock();
        const std::string error = job();
        if (!error.empty()) {
            // Queued to the store's thread; dropped with the receiver when
            // the store is gone first.
            QMetaObject::invokeMethod(
                m_receiver.get(),
                [this, why = QString::fromStdString(error)] {
                    if (onFailed) onFailed(why);
                },
                Qt::QueuedConnection);
        }
        hold.lock();
        m_busy = false;
        m_done.notify_all();
    }
}

std::vector<std::unique_ptr<CRecoveryStore::Orphan>> CRecoveryStore::Orphans() const {
    std::vector<std::unique_ptr<Orphan>> found;
    const QFileInfoList copies =
        QDir(m_folder).entryInfoList({QStringLiteral("recovery-*.json")}, QDir::Files, QDir::Time);
    for (const QFileInfo& copy : copies) {
        const QString path = copy.absoluteFilePath();
        if (path == m_path) continue;
        auto orphan = std::make_unique<Orphan>();
        orphan->path = path;
        // A lock held elsewhere is a live window's; a copy gone by the time
        // the lock is had was its window's last act.
        if (!orphan->lock.TryAcquire((path + kLockEnd).toStdString())) continue;
        if (!QFileInfo(path).isFile()) {
            QFile::remove(path + kLockEnd);
            continue;
        }
        found.push_back(std::move(orphan));
    }
    return found;
}

QString CRecoveryStore::KeepAside(Orphan& orphan) {
    const QString kept = orphan.path + QStringLiteral(".") + Stamp() + QStringLiteral(".bak");
    QFile::rename(orphan.path, kept);
    QFile::remove(orphan.path + kLockEnd);
    orphan.lock.Release();
    return kept;
}
