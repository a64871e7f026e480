#include "model/CNodeIdIndex.h"

#include <bit>

#include "model/CDrawWorkNode.h"

std::string_view CNodeIdIndex::IdOf(const CDrawWorkNode& node) {
    return IdOf(node.FindMemberValue("id"));
}

std::string_view CNodeIdIndex::IdOf(const GenericValue2* id) {
    if (!id || !id->IsString()) return std::string_view("");  // not null, so the text can be copied
    return {id->GetString(), id->GetStringLength()};
}

std::uint64_t CNodeIdIndex::Hash(std::string_view id) {
    // FNV-1a, then a final mix so that the low bits used for the slot depend
    // on every byte.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : id) h = (h ^ c) * 0x100000001b3ull;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 32);
}

std::uint32_t CNodeIdIndex::NumberOf(std::string_view id) {
    if (id.empty() || id.size() > 9 || (id[0] == '0' && id.size() > 1)) return kNotNumbered;
    std::uint32_t number = 0;
    for (char c : id) {
        if (c < '0' || c > '9') return kNotNumbered;
        number = number * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return number;
}

void CNodeIdIndex::Reserve(size_t n) {
    // The hash table is made when a text first needs it: a route of numbered
    // nodes never does.
    m_reserved = std::max(m_reserved, n);
    m_byNumber.reserve(n + 1);
}

size_t CNodeIdIndex::SlotFor(std::string_view id, std::uint64_t hash) const {
    const size_t mask = m_slots.size() - 1;
    // Ends only because the load limit guarantees an empty slot.
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = m_slots[i];
        if (!s.node || (s.hash == hash && TextOf(s) == id)) return i;
    }
}

void CNodeIdIndex::Grow(size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& s : old) {
        if (!s.node) continue;
        // Stored identifiers are distinct, so only a free slot is sought.
        size_t i = s.hash & mask;
        while (m_slots[i].node) i = (i + 1) & mask;
        m_slots[i] = s;
    }
}

void CNodeIdIndex::Add(CDrawWorkNode* node) {
    if (node) Add(node, node->FindMemberValue("id"));
}

void CNodeIdIndex::Add(CDrawWorkNode* node, const GenericValue2* idValue) {
    if (!node) return;
    const std::string_view id = IdOf(idValue);
    const std::uint32_t number = NumberOf(id);
    if (number != kNotNumbered && FilesByNumber(number)) {
        if (number >= m_byNumber.size()) m_byNumber.resize(number + 1);
        CDrawWorkNode*& filed = m_byNumber[number];
        if (!filed && !FindHashed(id)) ++m_size;
        filed = node;
        return;
    }
    if ((m_hashed + 1) * 4 > m_slots.size() * 3) Grow(m_slots.empty() ? 16 : m_slots.size() * 2);
    const std::uint64_t hash = Hash(id);
    Slot& s = m_slots[SlotFor(id, hash)];
    if (s.node) {
        s.node = node;
        return;
    }
    // Offsets are 32-bit: route files are at most 1 GiB.
    s = Slot{hash, static_cast<std::uint32_t>(m_text.size()), static_cast<std::uint32_t>(id.size()),
             node};
    m_text.append(id);
    ++m_size;
    ++m_hashed;
}

CDrawWorkNode* CNodeIdIndex::Find(std::string_view id) const {
    const std::uint32_t number = NumberOf(id);
    if (number < m_byNumber.size() && m_byNumber[number]) return m_byNumber[number];
    return FindHashed(id);
}

CDrawWorkNode* CNodeIdIndex::FindHashed(std::string_view id) const {
    if (m_slots.empty()) return nullptr;
    return m_slots[SlotFor(id, Hash(id))].node;
}
