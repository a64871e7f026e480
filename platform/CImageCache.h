#pragma once
// Decoded pictures shared between everything that shows the same file at
// the same size: a hundred nodes made from one file hold one pixel buffer.
// Failed decodings are remembered too, so a bad file is not decoded again
// and again.
//
// Every load looks at the file (one stat) and uses the entry only while
// what identifies the file's content is unchanged: its size, modification
// and change times to the nanosecond, device and inode. A picture edited or
// replaced on disk is therefore read again at the next load, even when the
// new file has the old size and modification time: writing it moves the
// change time, and replacing it brings a new inode.
//
// Loads made together (the nodes of one route) share one look per file
// through a Batch: a route of 100,000 nodes then costs one stat per picture
// file, not one per node, and its nodes all show the same state of a file.
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/CBitmap.h"
#include "platform/Types.h"

class CImageCache {
public:
    enum class Kind { Bmp, Png };

    // Bounds of what the cache holds; the oldest entries go first.
    static constexpr std::size_t kMaxEntries = 1024;
    static constexpr std::size_t kMaxBytes = 64u * 1024 * 1024;

    static CImageCache& Instance();

    // The picture of the file (see CImageFile for the kinds, sizes and
    // keep colour), null when the file is missing or cannot be decoded.
    std::shared_ptr<const CBitmapData> Load(const std::string& path, Kind kind, int width = 0,
                                            int height = 0, const COLORREF* keep = nullptr);
    void Clear();
    std::size_t Size() const;

    // While a batch lives, loads on its thread look at each file once, at
    // the first load of its path; the next load after the batch looks
    // again. Batches nest: the outermost one holds what was seen.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        bool m_outermost;
    };

private:
    // What a file's status says about its content.
    struct FileStamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t mtime = 0;  // nanoseconds
        std::int64_t ctime = 0;  // nanoseconds
        bool operator==(const FileStamp&) const = default;
    };
    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const CBitmapData> data;
        std::list<std::string>::iterator age;
    };
    struct BatchStamps;
    static BatchStamps*& CurrentBatch();  // of this thread; null outside a batch
    // The stamp of a regular file at path; false when there is none.
    static bool LookAt(const std::string& path, FileStamp& stamp);
    void Forget(std::unordered_map<std::string, Entry>::iterator it);  // m_mutex held
    void Evict();

    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
    std::list<std::string> m_order;  // oldest first
    std::size_t m_bytes = 0;
};
