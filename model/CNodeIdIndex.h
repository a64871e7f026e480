#pragma once
// The work nodes of a load by identifier, so that each line finds its ends
// in constant time. An identifier maps to the node added last with it (a
// walk over all loaded nodes would end there too). Identifiers are the UTF-8
// text of the records' "id" strings as they were when the node was added; a
// record without a string "id" has the identifier "". The index keeps its
// own copy of the texts, side by side, so that a lookup reads no record.
//
// Identifiers are the decimal text of numbers the designer hands out one
// after another, so those in the plain form of such a number (no sign, no
// leading zero) are filed in a table indexed by the number: the lines of a
// route, which name nodes in about the order they were made, then read that
// table from front to back. Other texts, and numbers far beyond the count of
// nodes, go to a hash table. A text and the number it spells stand for each
// other one to one, so the texts still compare exactly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/CJsonObject.h"

class CDrawWorkNode;

class CNodeIdIndex {
public:
    // Makes room for n nodes, so that adding them does not grow the table.
    void Reserve(size_t n);
    void Add(CDrawWorkNode* node);
    // The same with the node's "id" value looked up already (null: none).
    void Add(CDrawWorkNode* node, const GenericValue2* id);
    // The node added last with that identifier, or null.
    CDrawWorkNode* Find(std::string_view id) const;
    size_t Size() const { return m_size; }

    // The identifier the index files a record under: the record's "id"
    // string, or "" (never a null view).
    static std::string_view IdOf(const CDrawWorkNode& node);
    static std::string_view IdOf(const GenericValue2* id);

    // The number an identifier in plain decimal form spells (below 10^9), or
    // kNotNumbered.
    static std::uint32_t NumberOf(std::string_view id);
    static constexpr std::uint32_t kNotNumbered = ~std::uint32_t(0);

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t offset = 0;  // of the identifier in m_text
        std::uint32_t length = 0;
        CDrawWorkNode* node = nullptr;
    };
    std::string_view TextOf(const Slot& s) const {
        return std::string_view(m_text).substr(s.offset, s.length);
    }
    static std::uint64_t Hash(std::string_view id);
    // Whether number is filed by number: not beyond a few times the nodes.
    bool FilesByNumber(std::uint32_t number) const {
        return number < 4 * std::max(m_size, m_reserved) + 1024;
    }
    CDrawWorkNode* FindHashed(std::string_view id) const;
    // The slot holding that identifier, or the empty slot where it belongs.
    size_t SlotFor(std::string_view id, std::uint64_t hash) const;
    void Grow(size_t capacity);

    std::vector<Slot> m_slots;  // a power of two in size, at most 3/4 full
    std::string m_text;
    // By number: the node, or null. A number filed here after it was hashed
    // (the count of nodes grew meanwhile) is the later node, so this table
    // is asked first.
    std::vector<CDrawWorkNode*> m_byNumber;
    size_t m_size = 0;  // identifiers filed
    size_t m_hashed = 0;  // of those, in the hash table
    size_t m_reserved = 0;
};
