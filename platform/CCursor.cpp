/*
 * Hands out cursor handles that are plain numbers cast to a pointer type, and keeps the pictures
 * of resource and run-time cursors in one mutex-guarded table. The numeric range tells the two
 * apart: resource ids lie below kFirstRuntimeCursor, run-time numbers start there. System cursors
 * have no picture here and are recognised by id alone.
 */
#include "platform/CCursor.h"

#include <cstdint>
#include <map>
#include <mutex>

#include "platform/WindowMessages.h"

namespace {

constexpr std::uintptr_t kFirstRuntimeCursor = 0x10000;

struct CursorTable {
    std::mutex mutex;
    std::map<std::uintptr_t, CursorImage> images;  // resource and run-time cursors
    std::uintptr_t next = kFirstRuntimeCursor;
};

CursorTable& Table() {
    static CursorTable table;
    return table;
}

bool IsSystemId(std::uintptr_t id) {
    switch (id) {
    case IDC_ARROW:
    case IDC_IBEAM:
    case IDC_WAIT:
    case IDC_CROSS:
    case IDC_SIZEALL:
    case IDC_HAND: return true;
    default: return false;
    }
}

bool ValidImage(const CBitmap& image, CPoint hot) {
    // PtInRect excludes the right and bottom edges, so a 32 by 32 picture accepts (31, 31) but not
    // (32, 32).
    return !image.IsEmpty() && CRect(0, 0, image.GetWidth(), image.GetHeight()).PtInRect(hot);
}

HCURSOR ToHandle(std::uintptr_t n) { return reinterpret_cast<HCURSOR>(n); }

}  // namespace

HCURSOR LoadStandardCursor(UINT idc) { return IsSystemId(idc) ? ToHandle(idc) : nullptr; }

HCURSOR LoadCursorResource(UINT id) {
    CursorTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    return id < kFirstRuntimeCursor && t.images.count(id) ? ToHandle(id) : nullptr;
}

bool RegisterCursorResource(UINT id, const CBitmap& image, CPoint hotSpot) {
    // Id 0 is refused because its handle would equal null, the failure value of the loaders.
    if (id == 0 || id >= kFirstRuntimeCursor || IsSystemId(id) || !ValidImage(image, hotSpot))
        return false;
    CursorTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.images[id] = {image, hotSpot};
    return true;
}

HCURSOR CreateCursorFromImage(const CBitmap& image, CPoint hotSpot) {
    if (!ValidImage(image, hotSpot)) return nullptr;
    CursorTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    // Numbers only count up, so a destroyed cursor's handle does not come to name a newer one.
    const std::uintptr_t n = t.next++;
    t.images[n] = {image, hotSpot};
    return ToHandle(n);
}

bool DestroyCursor(HCURSOR cursor) {
    const auto n = reinterpret_cast<std::uintptr_t>(cursor);
    // Keeps shared cursors in place, and rejects null as well.
    if (n < kFirstRuntimeCursor) return false;
    CursorTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.images.erase(n) != 0;
}

UINT GetSystemCursorId(HCURSOR cursor) {
    const auto n = reinterpret_cast<std::uintptr_t>(cursor);
    return IsSystemId(n) ? static_cast<UINT>(n) : 0;
}

bool GetCursorImage(HCURSOR cursor, CursorImage* image) {
    CursorTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    const auto it = t.images.find(reinterpret_cast<std::uintptr_t>(cursor));
    if (it == t.images.end()) return false;
    // Copied while the lock is held, since another thread could erase the entry afterwards. A null
    // image pointer just tests for existence.
    if (image) *image = it->second;
    return true;
}
