#pragma once
// The work nodes of a load by identifier, so that each line finds its ends
// in constant time. An identifier maps to the node added last with it (a
// walk over all loaded nodes would end there too). Identifiers are the UTF-8
// text of the records' "id" strings as they were when the node was added; a
// record without a string "id" has the identifier "". The index keeps its
// own copy of the texts, side by side, so that a lookup reads no record.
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
    // The slot holding that identifier, or the empty slot where it belongs.
    size_t SlotFor(std::string_view id, std::uint64_t hash) const;
    void Grow(size_t capacity);

    std::vector<Slot> m_slots;  // a power of two in size, at most 3/4 full
    std::string m_text;
    size_t m_size = 0;
};
