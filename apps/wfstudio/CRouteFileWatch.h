#pragma once
// Whether the route file on disk is still the one the window opened or
// last wrote. A file is known by its identity: device, inode, size and
// modification time to the nanosecond (an atomic replace gives a new inode
// even when size and time agree). A save compares before it overwrites;
// while the window is idle, a change that another program makes is told
// once, a moment after it happened (a writer may take several steps).
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class QWidget;

class CRouteFileWatch : public QObject {
    Q_OBJECT
public:
    struct Identity {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 seconds = 0;
        qint64 nanoseconds = 0;
        bool operator==(const Identity&) const = default;
    };
    static Identity Of(const QString& path);

    // The planner's questions about a changed file, as Qt's message boxes:
    // before a save over it, CStudioPrompts' kOverwrite, kSaveElsewhere or
    // kCancel; while idle, whether to load it again.
    static int AskBeforeOverwrite(QWidget* parent, const QString& text);
    static bool AskReload(QWidget* parent, const QString& text);

    explicit CRouteFileWatch(QObject* parent = nullptr);

    // Watches path, taking what it is now as known; "" watches nothing.
    void Watch(const QString& path);
    // Watches path, taking known (what the file was when the window read
    // it) as known: a change made since is told a moment later, as one made
    // while watching would be.
    void Watch(const QString& path, const Identity& known);
    const QString& Path() const { return m_path; }
    // The file is no longer the one known (changed, replaced or removed).
    bool ChangedOnDisk() const;
    const Identity& Known() const { return m_known; }

signals:
    // The file changed on disk into something neither known nor told yet.
    void changed();

private:
    void Check();

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_path;
    Identity m_known;
    Identity m_told;
};
