#pragma once
// Decoded pictures shared between everything that shows the same file at
// the same size: a hundred nodes made from one file hold one pixel buffer.
// An entry is used only while the file's size and modification time are
// unchanged, so an edited picture is read again. Failed decodings are
// remembered the same way, so a bad file is not decoded again and again.
//
// The file is looked at again when its entry was last checked longer ago
// than the recheck interval (250 ms by default): loading a route of 100,000
// nodes then costs one file status per picture and interval, not one per
// node. An interval of zero checks on every load.
#include <chrono>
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
    void SetRecheckInterval(std::chrono::milliseconds interval);

private:
    struct Entry {
        std::uintmax_t fileSize = 0;
        std::int64_t mtime = 0;
        std::chrono::steady_clock::time_point checked;
        std::shared_ptr<const CBitmapData> data;
        std::list<std::string>::iterator age;
    };
    void Evict();

    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
    std::list<std::string> m_order;  // oldest first
    std::size_t m_bytes = 0;
    std::chrono::steady_clock::duration m_recheck = std::chrono::milliseconds(250);
};
