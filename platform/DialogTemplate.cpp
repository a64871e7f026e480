/*
 * Scales dialog units to pixels and keeps one process-wide table of templates. Registration and
 * lookup both hold the table's mutex, and lookup assigns the template out under that lock, so no
 * caller keeps a reference into the map.
 */
#include "platform/DialogTemplate.h"

#include <map>
#include <mutex>

namespace {

std::int32_t Scale(std::int32_t units, int base, int divisor) {
    const long long n = static_cast<long long>(units) * base;
    // Integer division truncates toward zero, so half the divisor is first added with the sign of
    // n: 3 units at base 6 over 4 give (18 + 2) / 4 = 5, and -3 give -5.
    const long long q = (n >= 0 ? n + divisor / 2 : n - divisor / 2) / divisor;
    return static_cast<std::int32_t>(q);
}

struct Registry {
    std::mutex mutex;
    std::map<UINT, DialogTemplate> templates;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

CPoint DialogUnitsToPixels(CPoint u) {
    return {Scale(u.x, kDialogBaseUnitX, 4), Scale(u.y, kDialogBaseUnitY, 8)};
}

CSize DialogUnitsToPixels(CSize u) {
    return {Scale(u.cx, kDialogBaseUnitX, 4), Scale(u.cy, kDialogBaseUnitY, 8)};
}

CRect DialogUnitsToPixels(const CRect& u) {
    const CPoint tl = DialogUnitsToPixels(u.TopLeft());
    const CPoint br = DialogUnitsToPixels(u.BottomRight());
    return {tl.x, tl.y, br.x, br.y};
}

bool RegisterDialogTemplate(const DialogTemplate& t) {
    if (t.id == 0) return false;
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.templates[t.id] = t;
    return true;
}

bool FindDialogTemplate(UINT id, DialogTemplate* t) {
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto it = r.templates.find(id);
    if (it == r.templates.end()) return false;
    // A null t makes the call a plain existence test.
    if (t) *t = it->second;
    return true;
}
