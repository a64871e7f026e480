/*
 * Tells when a file on disk stops being the one last taken as known. Watcher events do not report
 * a change themselves: they start a short timer, and Check then compares the file's present
 * identity with the known one and the one last told. Check never moves the known identity, so
 * ChangedOnDisk stays true for a changed file until Watch is called again.
 */
#include "CRouteFileWatch.h"

#include <sys/stat.h>

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "CStudioPrompts.h"

namespace {

// How long a file must stay as it is before its change is told.
constexpr int kSettleMs = 200;

}  // namespace

CRouteFileWatch::Identity CRouteFileWatch::Of(const QString& path) {
    struct stat st {};
    Identity id;
    // An empty path and a failed stat both give the default identity, so a file that stays missing
    // compares equal to itself and a removal counts as a change.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return id;
    id.exists = true;
    id.device = static_cast<quint64>(st.st_dev);
    id.inode = static_cast<quint64>(st.st_ino);
    id.size = static_cast<qint64>(st.st_size);
    id.seconds = static_cast<qint64>(st.st_mtim.tv_sec);
    id.nanoseconds = static_cast<qint64>(st.st_mtim.tv_nsec);
    return id;
}

int CRouteFileWatch::AskBeforeOverwrite(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, tr("文件已在磁盘上被修改"), text, QMessageBox::NoButton,
                    parent);
    QPushButton* overwrite = box.addButton(tr("覆盖"), QMessageBox::DestructiveRole);
    QPushButton* elsewhere = box.addButton(tr("另存为…"), QMessageBox::AcceptRole);
    // Cancel is the default and the only reject button, so Enter or Escape overwrites nothing.
    box.setDefaultButton(box.addButton(tr("取消"), QMessageBox::RejectRole));
    box.exec();
    if (box.clickedButton() == overwrite) return CStudioPrompts::kOverwrite;
    if (box.clickedButton() == elsewhere) return CStudioPrompts::kSaveElsewhere;
    return CStudioPrompts::kCancel;
}

bool CRouteFileWatch::AskReload(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, tr("重新载入"), text) == QMessageBox::Yes;
}

CRouteFileWatch::CRouteFileWatch(QObject* parent) : QObject(parent) {
    // Each start begins the wait again: events at 0 and 150 ms lead to one check at 350 ms.
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] { Check(); });
    // A file replaced by a rename loses its watch, and a removed one comes
    // back only in its folder: both are watched, and the file again after
    // each change.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_settle.start(); });
    // The folder also reports changes to its other files, so the timer starts only when this file
    // differs from the known one.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (Of(m_path) != m_known) m_settle.start();
    });
}

void CRouteFileWatch::Watch(const QString& path) {
    if (!m_watcher.files().isEmpty()) m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty()) m_watcher.removePaths(m_watcher.directories());
    // A check still waiting for the former path must not run against the new one.
    m_settle.stop();
    m_path = path;
    m_known = m_told = Of(path);
    if (path.isEmpty()) return;
    m_watcher.addPath(QFileInfo(path).absolutePath());
    if (m_known.exists) m_watcher.addPath(path);
}

void CRouteFileWatch::Watch(const QString& path, const Identity& known) {
    Watch(path);
    if (path.isEmpty() || m_known == known) return;
    // Told is set back as well, so Check finds the present file different from both and reports
    // it.
    m_known = m_told = known;
    m_settle.start();
}

bool CRouteFileWatch::ChangedOnDisk() const { return !m_path.isEmpty() && Of(m_path) != m_known; }

void CRouteFileWatch::Check() {
    const Identity now = Of(m_path);
    if (now.exists && !m_watcher.files().contains(m_path)) m_watcher.addPath(m_path);
    if (now == m_known || now == m_told) return;
    m_told = now;
    emit changed();
}
