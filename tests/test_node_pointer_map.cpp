#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "adapters/CNodePointerMap.h"
#include "adapters/CNodeSet.h"
#include "adapters/CSerialOrderWalk.h"
#include "model/CDrawWorkNode.h"

namespace {

// Keys that are not elements are only compared and hashed, never
// followed, so any non-null address will do.
using Address = const char*;
Address At(std::uintptr_t address) { return reinterpret_cast<Address>(address); }

// Addresses as the heap hands them out (dense, 16 apart) and as widely
// spaced records give them (a page apart, so all low bits agree).
std::vector<Address> Keys(size_t count, std::uintptr_t stride) {
    std::vector<Address> keys;
    for (size_t i = 0; i < count; ++i) keys.push_back(At(0x7f0000001000 + i * stride));
    std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    return keys;
}

// Real elements, for the sets, which order by creation; created in the
// order of the vector, whatever their addresses.
std::vector<std::unique_ptr<CDrawWorkNode>> Created(size_t count) {
    std::vector<std::unique_ptr<CDrawWorkNode>> nodes;
    for (size_t i = 0; i < count; ++i) nodes.push_back(std::make_unique<CDrawWorkNode>());
    return nodes;
}

std::vector<CDrawObject*> PointersTo(const std::vector<std::unique_ptr<CDrawWorkNode>>& nodes) {
    std::vector<CDrawObject*> keys;
    for (const auto& n : nodes) keys.push_back(n.get());
    return keys;
}

// Elements whose addresses run against the order of their creation: made
// one after another from the end of one block towards its start.
class CReversedNodes {
public:
    static constexpr size_t kCount = 9;
    CReversedNodes() {
        for (size_t i = 0; i < kCount; ++i)
            m_nodes[i] = new (m_block[kCount - 1 - i].bytes) CDrawWorkNode();
    }
    ~CReversedNodes() {
        for (CDrawWorkNode* n : m_nodes) n->~CDrawWorkNode();
    }
    CReversedNodes(const CReversedNodes&) = delete;
    CReversedNodes& operator=(const CReversedNodes&) = delete;
    CDrawObject* operator[](size_t i) const { return m_nodes[i]; }

private:
    struct Slot {
        alignas(CDrawWorkNode) unsigned char bytes[sizeof(CDrawWorkNode)];
    };
    Slot m_block[kCount];
    CDrawWorkNode* m_nodes[kCount];
};

}  // namespace

// Filled in the order of keys, every key twice, the map holds what an
// ordered map holds, through rehashing: found, iterated once each, and
// nothing else found.
template <class Key>
void ExpectAgreesWithAnOrderedMap(const std::vector<Key>& keys, const std::vector<Key>& absent) {
    CNodePointerMap<Key, int> map;
    std::map<Key, int> reference;
    for (size_t i = 0; i < keys.size(); ++i) {
        // try_emplace keeps the first value, [] reaches it.
        EXPECT_TRUE(map.try_emplace(keys[i], static_cast<int>(i)).second);
        EXPECT_FALSE(map.try_emplace(keys[i], -1).second);
        map[keys[i]] += 1;
        reference[keys[i]] = static_cast<int>(i) + 1;
    }
    ASSERT_EQ(map.size(), reference.size());
    EXPECT_GE(map.capacity() * 4, map.size() * 5);  // at most 4/5 full
    for (const auto& [key, value] : reference) {
        const int* found = map.find(key);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, value);
    }
    std::map<Key, int> visited;
    for (const auto& [key, value] : map) EXPECT_TRUE(visited.emplace(key, value).second);
    EXPECT_EQ(visited, reference);
    for (Key k : absent) EXPECT_EQ(map.count(k), 0u);
    EXPECT_EQ(map.count(nullptr), 0u);
}

TEST(NodePointerMap, ElementsAgreeWithAnOrderedMapHomedByNumberOrByAddress) {
    // Homed by creation number in the end: nodes in creation order, and
    // shuffled (homed by address until the table grows past their span).
    // Homed by address: every seventh and every 64th with one early node,
    // whose numbers span more than the table has slots; and a table that
    // starts numbered and outgrows its span as far nodes come in.
    const auto nodes = Created(4000);
    const std::vector<CDrawObject*> all = PointersTo(nodes);
    std::vector<CDrawObject*> shuffled = all;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
    auto every = [&all](size_t step, size_t from, size_t to) {
        std::vector<CDrawObject*> picked;
        for (size_t i = from; i < to; i += step) picked.push_back(all[i]);
        return picked;
    };
    std::vector<CDrawObject*> spread = every(64, 64, 4000);
    spread.push_back(all[1]);
    std::vector<CDrawObject*> outgrown = every(1, 100, 200);
    for (CDrawObject* far : every(97, 300, 4000)) outgrown.push_back(far);
    const std::vector<std::vector<CDrawObject*>> cases = {
        every(1, 0, 3000), shuffled, every(7, 0, 4000), spread, outgrown};
    for (const auto& keys : cases) {
        SCOPED_TRACE(keys.size());
        std::vector<CDrawObject*> absent;
        for (CDrawObject* n : all) {
            if (std::find(keys.begin(), keys.end(), n) == keys.end()) absent.push_back(n);
        }
        ExpectAgreesWithAnOrderedMap(keys, absent);
    }
}

TEST(NodePointerMap, NodesMadeOneAfterAnotherSitInCreationOrder) {
    // What a walk along a loaded route relies on: it reads the table from
    // front to back (here from the slot of the first node, around the end).
    const auto nodes = Created(1000);
    CNodePointerMap<const CDrawObject*, int> map;
    map.reserve(nodes.size());
    for (size_t i = nodes.size(); i-- > 0;) map[nodes[i].get()] = static_cast<int>(i);
    std::vector<int> order;
    for (const auto& entry : map) order.push_back(entry.second);
    ASSERT_EQ(order.size(), nodes.size());
    std::rotate(order.begin(), std::find(order.begin(), order.end(), 0), order.end());
    std::vector<int> created(nodes.size());
    for (size_t i = 0; i < created.size(); ++i) created[i] = static_cast<int>(i);
    EXPECT_EQ(order, created);
}

TEST(NodePointerMap, AddressesAgreeWithAnOrderedMapThroughRehashing) {
    for (std::uintptr_t stride : {16u, 4096u}) {
        SCOPED_TRACE(stride);
        const std::vector<Address> keys = Keys(20000, stride);
        ExpectAgreesWithAnOrderedMap(keys, {At(0x10), At(0x7f0000001000 + keys.size() * stride)});
    }
}

TEST(NodePointerMap, ReserveClearReleaseAndCopies) {
    const auto nodes = Created(1000);
    const std::vector<CDrawObject*> keys = PointersTo(nodes);
    auto valueOf = [](const CDrawObject* k) { return static_cast<long>(k->GetCreationSeq() % 977); };
    CNodePointerMap<const CDrawObject*, long> map;
    EXPECT_EQ(map.find(keys[0]), nullptr);  // no table yet
    map.reserve(keys.size());
    const size_t reserved = map.capacity();
    for (CDrawObject* k : keys) map[k] = valueOf(k);
    EXPECT_EQ(map.capacity(), reserved);  // no rehash up to the reserved count

    CNodePointerMap<const CDrawObject*, long> copy(map);
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.capacity(), reserved);
    EXPECT_EQ(map.begin(), map.end());
    EXPECT_EQ(map.count(keys[0]), 0u);
    // Reused after clear: old entries stay gone, new ones are found.
    map[keys[1]] = 5;
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(*map.find(keys[1]), 5);
    EXPECT_EQ(map.find(keys[2]), nullptr);

    ASSERT_EQ(copy.size(), keys.size());
    for (CDrawObject* k : keys)
        EXPECT_EQ(*copy.find(k), valueOf(k));

    // Shrinking gives back what a reserve left unused and keeps every entry;
    // a table that fits its entries stays as it is.
    CNodePointerMap<const CDrawObject*, long> loose;
    loose.reserve(100000);
    for (size_t i = 0; i < 10; ++i) loose[keys[i]] = static_cast<long>(i);
    loose.shrink_to_fit();
    EXPECT_LT(loose.capacity(), 100u);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(*loose.find(keys[i]), static_cast<long>(i));
    EXPECT_EQ(loose.find(keys[10]), nullptr);
    copy.shrink_to_fit();
    EXPECT_EQ(copy.capacity(), reserved);

    CNodePointerMap<const CDrawObject*, long> moved(std::move(copy));
    EXPECT_EQ(moved.size(), keys.size());
    EXPECT_TRUE(copy.empty());
    moved.release();
    EXPECT_EQ(moved.capacity(), 0u);
    EXPECT_EQ(moved.find(keys[0]), nullptr);
    moved[keys[3]] = 1;
    EXPECT_EQ(moved.size(), 1u);
}

TEST(NodeSet, KeepsCreationOrderAndGrowsPastTwoInline) {
    const CReversedNodes created;
    std::vector<CDrawObject*> nodes;
    for (size_t i = 0; i < CReversedNodes::kCount; ++i) nodes.push_back(created[i]);
    ASSERT_GT(nodes.front(), nodes.back());
    // Inserted in a shuffled order, the set keeps the order of creation,
    // which here is the reverse of the order of addresses.
    std::vector<CDrawObject*> inserted = nodes;
    std::shuffle(inserted.begin(), inserted.end(), std::mt19937(3));

    CNodeSet set;
    for (size_t i = 0; i < inserted.size(); ++i) {
        EXPECT_TRUE(set.Insert(inserted[i]));
        EXPECT_FALSE(set.Insert(inserted[i]));
        EXPECT_EQ(set.IsInline(), i < 2) << i;
        std::vector<CDrawObject*> expected;
        for (CDrawObject* n : nodes) {
            if (std::find(inserted.begin(), inserted.begin() + i + 1, n) !=
                inserted.begin() + i + 1)
                expected.push_back(n);
        }
        ASSERT_EQ(std::vector<CDrawObject*>(set.begin(), set.end()), expected) << i;
        EXPECT_EQ(set.front(), expected.front());
    }

    // Copies and moves of the inline and of the spilled form.
    CNodeSet two;
    two.Insert(nodes[5]);
    two.Insert(nodes[1]);
    for (const CNodeSet* source : {&set, &two}) {
        const std::vector<CDrawObject*> content(source->begin(), source->end());
        CNodeSet copy(*source);
        EXPECT_EQ(std::vector<CDrawObject*>(copy.begin(), copy.end()), content);
        CNodeSet assigned;
        assigned.Insert(nodes[0]);
        assigned = copy;
        CNodeSet moved(std::move(copy));
        EXPECT_TRUE(copy.empty());
        EXPECT_EQ(std::vector<CDrawObject*>(moved.begin(), moved.end()), content);
        EXPECT_EQ(std::vector<CDrawObject*>(assigned.begin(), assigned.end()), content);
        copy.Insert(nodes[8]);  // a moved-from set is usable
        EXPECT_EQ(copy.size(), 1u);
    }
}

TEST(NodeSet, RelationMapsHoldSpilledSetsAcrossRehashAndClear) {
    CNodeRelationMap map;
    const auto nodes = Created(500);
    std::vector<CDrawObject*> keys = PointersTo(nodes);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(11));
    const auto related = Created(5);
    for (size_t i = 0; i < keys.size(); ++i) {
        for (size_t j = 0; j <= i % 5; ++j) map[keys[i]].Insert(related[4 - j].get());
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        const CNodeSet* set = map.find(keys[i]);
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->size(), i % 5 + 1);
        EXPECT_TRUE(std::is_sorted(set->begin(), set->end(), wfwalk::CreatedBefore));
    }
    map.clear();
    EXPECT_TRUE(map[keys[0]].empty());  // a cleared slot holds a fresh set
}

TEST(NodeMarks, SmallAndLargeFormsAgree) {
    const auto nodes = Created(101);
    std::vector<CDrawObject*> keys = PointersTo(nodes);
    CDrawObject* const other = keys.back();
    keys.pop_back();
    std::shuffle(keys.begin(), keys.end(), std::mt19937(13));
    CNodeMarks marks(keys.begin(), keys.begin() + 10);
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(marks.Contains(keys[i]), i < 10) << i;
        EXPECT_EQ(marks.Insert(keys[i]), i >= 10) << i;
        EXPECT_FALSE(marks.Insert(keys[i]));
    }
    for (CDrawObject* k : keys) EXPECT_TRUE(marks.Contains(k));
    EXPECT_FALSE(marks.Contains(other));

    // Reused for a small set after the large form: only the new nodes count.
    marks.Assign(keys.begin() + 50, keys.begin() + 53);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(marks.Contains(keys[i]), i >= 50 && i < 53) << i;
    EXPECT_TRUE(marks.Insert(keys[0]));
}
