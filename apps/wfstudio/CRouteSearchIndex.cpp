/*
 * Keeps one entry of folded text per element, where an entry's position in the vector is the
 * element's place in the container. Rebuild reads the whole route and clears the stale flag; after
 * that Apply patches the entries from each edit's records, and Find scans them. When a description
 * does not fit, Apply sets the stale flag and the entries must not be used until the next Rebuild.
 * Captions are folded into the entries as these are read, so they have to be set before Rebuild.
 */
#include "CRouteSearchIndex.h"

#include <algorithm>
#include <utility>

#include "designer/CWfEditChange.h"
#include "foundation/CJsonObject.h"
#include "items/CWFStationItemHelper.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"

namespace {

char16_t FoldUnit(char16_t c) {
    // Width goes before case, so that a full-width capital passes through both steps: U+FF21 less
    // 0xFEE0 is U+0041, which the next test lowers to U+0061.
    if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<char16_t>(c - 0xFEE0);
    else if (c == 0x3000) c = u' ';
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
    if (c < 0xC0) return c;
    // Latin-1 capitals (not the multiplication sign), Greek and Cyrillic.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return static_cast<char16_t>(c + 0x20);
    // These Cyrillic capitals lie 0x50 below their small letters, not 0x20: U+0401 becomes U+0451.
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
    return c;
}

using Record = CWfEditChange::Record;

}  // namespace

std::u16string CRouteSearchIndex::Fold(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& c : folded) c = FoldUnit(c);
    return folded;
}

CRouteSearchIndex::Captions CRouteSearchIndex::CaptionsOf(CWFStationItemHelper& catalogue) {
    Captions captions;
    // The stations handed out are deleted here, once their two strings are read. When an
    // identifier occurs twice, emplace keeps the first caption.
    for (CJsonObject* station : catalogue.GetAllStations()) {
        captions.emplace(station->GetStringValue(u"ID"), station->GetStringValue(u"Caption"));
        delete station;
    }
    return captions;
}

CRouteSearchIndex::Kind CRouteSearchIndex::KindOf(const CDrawObject& element) {
    if (AsLine(&element)) return Kind::Line;
    return element.GetObjectType() == 1 ? Kind::Step : Kind::Operation;
}

// Both Rebuild and Apply make their entries here, so a patched entry equals a freshly read one.
// With id "A1", name "Weld", station "S2" and caption "Bay", the folded text is a1, weld, s2 and
// bay, each after a separator. An empty part still gets its separator; a station without a caption
// adds nothing more.
CRouteSearchIndex::Entry CRouteSearchIndex::EntryOf(const CJsonObject& record, bool line) const {
    Entry e;
    e.id = record.GetStringValue(u"id");
    e.name = record.GetStringValue(u"name");
    const std::u16string station = record.GetStringValue(u"station_id");
    e.kind = line ? Kind::Line : record.GetLongValue(u"__objecttype__") == 1 ? Kind::Step
                                                                              : Kind::Operation;
    e.serial = line ? 0 : record.GetLongValue(u"SerialNo");
    std::u16string text;
    text.reserve(e.id.size() + e.name.size() + station.size() + 16);
    for (const std::u16string* part : {&std::as_const(e.id), &std::as_const(e.name), &station}) {
        text += kSeparator;
        text += *part;
    }
    if (!station.empty())
        if (auto it = m_captions.find(station); it != m_captions.end()) {
            text += kSeparator;
            text += it->second;
        }
    e.folded = Fold(text);
    return e;
}

void CRouteSearchIndex::Rebuild(const CDrawProcess& process) {
    m_entries.clear();
    m_entries.reserve(process.GetAllElements().size());
    for (const CDrawObject* element : process.GetAllElements())
        m_entries.push_back(EntryOf(*element, AsLine(element) != nullptr));
    m_stale = false;
}

// Checks the identifiers at the places the edit names before it replaces or drops an entry. A
// failure part of the way through can leave entries half changed, which is why each one goes
// through fail and marks the index stale.
bool CRouteSearchIndex::Apply(const CWfEditChange& change, bool undo) {
    if (m_stale) return false;
    if (change.kind == CWfEditChange::Kind::Replace) {
        m_stale = true;
        return false;
    }
    // Taken back, what the edit added goes and what it removed comes, at
    // the same places.
    const std::vector<Record>& gone = undo ? change.added : change.removed;
    const std::vector<Record>& came = undo ? change.removed : change.added;
    const std::vector<Record>& old = undo ? change.after : change.before;
    const std::vector<Record>& now = undo ? change.before : change.after;
    auto read = [this](const Record& r) {
        CJsonObject record;
        record.CreateFromUtf8(r.text);
        return EntryOf(record, r.line);
    };
    auto fail = [this] {
        m_stale = true;
        return false;
    };
    // The two lists are paired by position: old[i] and now[i] are the same element before and
    // after the edit.
    if (old.size() != now.size()) return fail();

    // Most edits change elements where they are: each entry is read again in place.
    bool inPlace = gone.empty() && came.empty();
    for (std::size_t i = 0; inPlace && i < old.size(); ++i) inPlace = old[i].at == now[i].at;
    if (inPlace) {
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i].at >= m_entries.size() || m_entries[now[i].at].id != old[i].id)
                return fail();
            m_entries[now[i].at] = read(now[i]);
        }
        return true;
    }

    // Otherwise one merge: places before the edit leave, places after it
    // come, changed elements doing both (they may have moved in the order).
    std::vector<std::pair<std::size_t, const Record*>> leaving, coming;
    // The lists hold pointers to the change's own records, so that a record is parsed only when
    // its entry is merged in.
    for (const auto* list : {&gone, &old})
        for (const Record& r : *list) leaving.emplace_back(r.at, &r);
    for (const auto* list : {&came, &now})
        for (const Record& r : *list) coming.emplace_back(r.at, &r);
    // Ascending places let each list be used up in one walk. Leaving places count in the order
    // before the edit, coming places in the order after it.
    std::sort(leaving.begin(), leaving.end());
    std::sort(coming.begin(), coming.end());
    std::vector<Entry> survivors;
    survivors.reserve(m_entries.size());
    std::size_t next = 0;
    for (std::size_t place = 0; place < m_entries.size(); ++place) {
        if (next < leaving.size() && leaving[next].first == place) {
            if (m_entries[place].id != leaving[next].second->id) return fail();
            ++next;
            continue;
        }
        survivors.push_back(std::move(m_entries[place]));
    }
    // A place past the end, or the same place listed twice, is never reached by the walk and
    // leaves next short of the end.
    if (next != leaving.size()) return fail();
    std::vector<Entry> merged;
    merged.reserve(survivors.size() + coming.size());
    std::size_t survivor = 0, arrival = 0;
    // The size of merged is the place being filled. From A B C, with B leaving place 1 and X and B
    // coming to places 0 and 2, the survivors are A and C: X fills 0, A fills 1, B fills 2 and C
    // fills 3.
    while (survivor < survivors.size() || arrival < coming.size()) {
        if (arrival < coming.size() && coming[arrival].first == merged.size())
            merged.push_back(read(*coming[arrival++].second));
        else if (survivor < survivors.size())
            merged.push_back(std::move(survivors[survivor++]));
        else
            return fail();  // a place beyond the end of the route
    }
    m_entries = std::move(merged);
    return true;
}

std::vector<std::size_t> CRouteSearchIndex::Find(std::u16string_view query) const {
    std::vector<std::size_t> found;
    std::u16string folded = Fold(query);
    // The separator is taken out of the query so that a match cannot run from one part of an entry
    // into the next. Spaces are kept and have to match.
    std::erase(folded, kSeparator);
    if (folded.empty()) return found;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].folded.find(folded) != std::u16string::npos) found.push_back(i);
    return found;
}
