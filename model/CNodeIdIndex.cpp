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

void CNodeIdIndex::Reserve(size_t n) {
    const size_t wanted = std::bit_ceil(n + n / 3 + 1);
    if (wanted > m_slots.size()) Grow(wanted);
    m_text.reserve(n * 8);
}

size_t CNodeIdIndex::SlotFor(std::string_view id, std::uint64_t hash) const {
    const size_t mask = m_slots.size() - 1;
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
    if ((m_size + 1) * 4 > m_slots.size() * 3) Grow(m_slots.empty() ? 16 : m_slots.size() * 2);
    const std::string_view id = IdOf(idValue);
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
}

CDrawWorkNode* CNodeIdIndex::Find(std::string_view id) const {
    if (m_slots.empty()) return nullptr;
    return m_slots[SlotFor(id, Hash(id))].node;
}
