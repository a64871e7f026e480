#include "platform/CImageCache.h"

#include <sys/stat.h>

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

std::shared_ptr<const CBitmapData> CImageCache::Load(const std::string& path, Kind kind, int width,
                                                     int height, const COLORREF* keep) {
    std::string key = path;
    key += kind == Kind::Bmp ? "|bmp|" : "|png|";
    if (kind == Kind::Bmp) {
        key += std::to_string(width) + "x" + std::to_string(height);
        if (keep) key += "|" + std::to_string(*keep);
    }
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_entries.find(key);
        if (it != m_entries.end() && now - it->second.checked < m_recheck) return it->second.data;
    }

    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    const std::int64_t mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    const auto fileSize = static_cast<std::uintmax_t>(st.st_size);

    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_entries.find(key);
        if (it != m_entries.end()) {
            if (it->second.fileSize == fileSize && it->second.mtime == mtime) {
                it->second.checked = now;
                return it->second.data;
            }
            m_bytes -= BytesOf(it->second.data);
            m_order.erase(it->second.age);
            m_entries.erase(it);
        }
    }

    // Decoded outside the lock; two threads may decode one file at once,
    // the second result then replaces the first.
    std::shared_ptr<const CBitmapData> data =
        kind == Kind::Bmp ? CImageFile::LoadBmp(path, width, height, keep) : CImageFile::LoadPng(path);

    std::lock_guard<std::mutex> lock(m_mutex);
    if (BytesOf(data) > kMaxBytes) return data;
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        m_bytes -= BytesOf(it->second.data);
        m_order.erase(it->second.age);
        m_entries.erase(it);
    }
    m_order.push_back(key);
    m_entries[key] = Entry{fileSize, mtime, now, data, std::prev(m_order.end())};
    m_bytes += BytesOf(data);
    Evict();
    return data;
}

void CImageCache::Evict() {
    while (!m_order.empty() && (m_entries.size() > kMaxEntries || m_bytes > kMaxBytes)) {
        auto it = m_entries.find(m_order.front());
        m_bytes -= BytesOf(it->second.data);
        m_entries.erase(it);
        m_order.pop_front();
    }
}

void CImageCache::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
    m_order.clear();
    m_bytes = 0;
}

void CImageCache::SetRecheckInterval(std::chrono::milliseconds interval) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_recheck = interval;
}

std::size_t CImageCache::Size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}
