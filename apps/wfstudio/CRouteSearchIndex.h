#pragma once
// The texts the search bar looks in, one entry per element of the route in
// container order: the identifier, the name, the station identifier and
// the station's caption from the catalogue, folded once so that a query is
// a plain substring test per element. The entries follow the route through
// the designer's descriptions of its edits (added, removed and changed
// records with their places), so a large route is read whole only when it
// is replaced.
//
// Folding maps the full-width forms U+FF01..U+FF5E to their ASCII
// counterparts and the ideographic space U+3000 to a space, then letters to
// lower case (ASCII, Latin-1, Greek and Cyrillic capitals), one code unit
// for one, on the texts and on the query alike.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CDrawObject;
class CDrawProcess;
class CJsonObject;
class CWfEditChange;
class CWFStationItemHelper;

class CRouteSearchIndex {
public:
    enum class Kind { Operation, Step, Line };
    struct Entry {
        std::u16string id;
        std::u16string name;
        long serial = 0;  // "SerialNo" of a node; lines have none (0)
        Kind kind = Kind::Operation;
        // id, name, station and caption, folded, each after a separator
        // no query holds, so that a match never spans two of them.
        std::u16string folded;
    };
    // Station identifier to its caption.
    using Captions = std::unordered_map<std::u16string, std::u16string>;

    // The catalogue's "Caption" of each station by its "ID".
    static Captions CaptionsOf(CWFStationItemHelper& catalogue);
    static Kind KindOf(const CDrawObject& element);

    void SetCaptions(Captions captions) { m_captions = std::move(captions); }
    // Every element read again (a replaced route, a description that did not fit).
    void Rebuild(const CDrawProcess& process);
    // One edit as the designer described it, or taken back (undo) or done
    // again. False when the description does not fit the entries (the
    // index was not built on the route it was made on): the index is then
    // stale and must be rebuilt.
    bool Apply(const CWfEditChange& change, bool undo);
    // A replaced route: the entries no longer describe it.
    void MarkStale() { m_stale = true; }
    bool IsStale() const { return m_stale; }

    // The places of the entries whose texts hold the query, ascending; none
    // for an empty query.
    std::vector<std::size_t> Find(std::u16string_view query) const;
    const Entry& At(std::size_t place) const { return m_entries[place]; }
    std::size_t Size() const { return m_entries.size(); }

    static std::u16string Fold(std::u16string_view text);
    static constexpr char16_t kSeparator = u'\x1f';

private:
    Entry EntryOf(const CJsonObject& record, bool line) const;

    std::vector<Entry> m_entries;
    Captions m_captions;
    bool m_stale = true;
};
