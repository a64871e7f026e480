/*
 * Shares decoded pictures, stored by path and load options and checked against the file's status.
 * Load gets a stamp from LookAt, then returns the entry with that stamp or decodes the file and
 * stores the result. The entries, their age list and the byte count describe one set and must
 * change together under m_mutex. The stamps of a Batch belong to one thread and need no lock.
 */
#include "platform/CImageCache.h"

#include <sys/stat.h>

#include <optional>

#include "platform/CImageFile.h"

namespace {

std::size_t BytesOf(const std::shared_ptr<const CBitmapData>& data) {
    return data ? data->pixels.size() * sizeof(std::uint32_t) : 0;
}

}  // namespace

CImageCache& CImageCache::Instance() {
    static CImageCache cache;
    return cache;
}

// What the batch of this thread has seen: a stamp per path, none for a
// path that names no regular file.
struct CImageCache::BatchStamps {
    std::unordered_map<std::string, std::optional<FileStamp>> byPath;
};

// Returns a reference so that Batch can set and clear the thread's pointer through the call.
CImageCache::BatchStamps*& CImageCache::CurrentBatch() {
    thread_local BatchStamps* batch = nullptr;
    return batch;
}

CImageCache::Batch::Batch() : m_outermost(CurrentBatch() == nullptr) {
    if (m_outermost) CurrentBatch() = new BatchStamps();
}

CImageCache::Batch::~Batch() {
    // An inner batch leaves the stamps to the outermost one, so batches must end on their own
    // thread and in reverse order.
    if (!m_outermost) return;
    delete CurrentBatch();
    CurrentBatch() = nullptr;
}

bool CImageCache::LookAt(const std::string& path, FileStamp& stamp) {
    BatchStamps* batch = CurrentBatch();
    if (batch) {
        if (const auto seen = batch->byPath.find(path); seen != batch->byPath.end()) {
            // A path already seen without a regular file returns false here, with no second stat
            // and stamp left untouched.
            if (seen->second) stamp = *seen->second;
            return seen->second.has_value();
        }
    }
    struct stat st {};
    std::optional<FileStamp> found;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        auto nanoseconds = [](const timespec& t) {
            return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
        };
        found =
            FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                      static_cast<std::int64_t>(st.st_size), nanoseconds(st.st_mtim),
                      nanoseconds(st.st_ctim)};
        stamp = *found;
    }
    if (batch) batch->byPath.emplace(path, found);
    return found.has_value();
}

std::shared_ptr<const CBitmapData> CImageCache::Load(const std::string& path, Kind kind, int width,
                                                     int height, const COLORREF* keep) {
    FileStamp stamp;
    if (!LookAt(path, stamp)) return nullptr;

    std::string key = path;
    key += kind == Kind::Bmp ? "|bmp|" : "|png|";
    // A bitmap's pixels depend on the size and keep colour asked for, so both join the key:
    // "a.bmp" at 32 by 16 with keep 255 gives "a.bmp|bmp|32x16|255". A PNG is loaded without them.
    if (kind == Kind::Bmp) {
        key += std::to_string(width) + "x" + std::to_string(height);
        if (keep) key += "|" + std::to_string(*keep);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_entries.find(key);
        if (it != m_entries.end()) {
            // For a remembered failure the data is null, and that null is returned without
            // decoding again.
            if (it->second.stamp == stamp) return it->second.data;
            Forget(it);
        }
    }

    // Decoded outside the lock; two threads may decode one file at once,
    // the second result then replaces the first. The file is looked at
    // before it is read, so a change during the read is seen at the next
    // load.
    std::shared_ptr<const CBitmapData> data = kind == Kind::Bmp
                                                  ? CImageFile::LoadBmp(path, width, height, keep)
                                                  : CImageFile::LoadPng(path);

    std::lock_guard<std::mutex> lock(m_mutex);
    // A picture above the whole byte bound would make Evict drop every entry, itself included, so
    // the caller gets it uncached.
    if (BytesOf(data) > kMaxBytes) return data;
    // Searched again because another thread may have stored this key while the lock was released.
    auto it = m_entries.find(key);
    if (it != m_entries.end()) Forget(it);
    m_order.push_back(key);
    // The entry keeps its place in the age list, which lets Forget remove it without a search;
    // list iterators stay valid while other elements come and go.
    m_entries[key] = Entry{stamp, data, std::prev(m_order.end())};
    m_bytes += BytesOf(data);
    Evict();
    return data;
}

void CImageCache::Forget(std::unordered_map<std::string, Entry>::iterator it) {
    m_bytes -= BytesOf(it->second.data);
    m_order.erase(it->second.age);
    // Must come last, since it invalidates the iterator that the two lines above read.
    m_entries.erase(it);
}

void CImageCache::Evict() {
    // Age counts from storing, as a hit does not move an entry. Failures weigh 0 bytes, so
    // kMaxEntries is what bounds them.
    while (!m_order.empty() && (m_entries.size() > kMaxEntries || m_bytes > kMaxBytes))
        Forget(m_entries.find(m_order.front()));
}

void CImageCache::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Pictures already handed out live on through their shared pointers.
    m_entries.clear();
    m_order.clear();
    m_bytes = 0;
}

std::size_t CImageCache::Size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}
