#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "adapters/CSerialOrderWalk.h"
#include "model/CDrawWorkNode.h"

namespace {

// Trees of nodes as a validated route holds them: every node has one
// successor at most. The walk on them is compared with the general walk,
// which gathers each visit's siblings afresh and is taken whenever out is
// not empty: a node out of the relations in out makes no difference to the
// order, so the two must agree node for node.
struct Forest {
    std::vector<std::unique_ptr<CDrawWorkNode>> nodes;
    CNodeRelationMap prev, next;

    void Link(size_t from, size_t to) {
        prev[nodes[to].get()].Insert(nodes[from].get());
        next[nodes[from].get()].Insert(nodes[to].get());
    }
    CNodeVector Walk(CNodeVector starts, bool general) const {
        CSerialOrderWalk walk(prev, next);
        CDrawWorkNode outsider;
        CNodeVector out;
        if (general) out.push_back(&outsider);
        walk.SerialNodes(starts, out);
        if (general) out.erase(out.begin());
        return out;
    }
};

// size nodes of two object types created in a random order, numbered with
// repeats or not at all; node i leads into a later node, or into one of a
// few join nodes when joins is set, or nowhere.
Forest RandomForest(std::mt19937& rng, size_t size, bool joins) {
    auto pick = [&rng](size_t lo, size_t hi) {
        return std::uniform_int_distribution<size_t>(lo, hi)(rng);
    };
    Forest f;
    std::vector<size_t> creation(size);
    for (size_t i = 0; i < size; ++i) creation[i] = i;
    std::shuffle(creation.begin(), creation.end(), rng);
    f.nodes.resize(size);
    for (size_t i : creation) {
        f.nodes[i] = std::make_unique<CDrawWorkNode>();
        f.nodes[i]->SetObjectType(pick(0, 3) == 0 ? 1 : 0);
        if (pick(0, 4) > 0) f.nodes[i]->SetLongValue(u"SerialNo", static_cast<LONG>(pick(0, 6)));
    }
    const size_t hubs[] = {size - 1, size / 2, size / 3 + 1};
    for (size_t i = 0; i + 1 < size; ++i) {
        if (pick(0, 9) == 0) continue;
        size_t to = pick(i + 1, size - 1);
        if (joins && pick(0, 2) > 0) {
            for (size_t h : hubs) {
                if (h > i) {
                    to = h;
                    break;
                }
            }
        }
        f.Link(i, to);
    }
    return f;
}

}  // namespace

TEST(SerialOrderWalk, TreeWalkAgreesWithTheGeneralWalk) {
    std::mt19937 rng(15);
    for (int round = 0; round < 1500; ++round) {
        const bool joins = round % 2 == 1;
        const size_t size = std::uniform_int_distribution<size_t>(2, round < 1400 ? 40 : 600)(rng);
        const Forest f = RandomForest(rng, size, joins);
        // The starts of a route (nodes without a predecessor of their type),
        // then any nodes at all, repeats and inner nodes included.
        CNodeVector starts;
        for (const auto& n : f.nodes) {
            bool sameBefore = false;
            if (const CNodeSet* preds = f.prev.find(n.get())) {
                for (CDrawObject* p : *preds)
                    sameBefore = sameBefore || p->GetObjectType() == n->GetObjectType();
            }
            if (!sameBefore) starts.push_back(n.get());
        }
        ASSERT_EQ(f.Walk(starts, false), f.Walk(starts, true)) << "round " << round;
        CNodeVector any;
        for (size_t i = std::uniform_int_distribution<size_t>(1, 6)(rng); i-- > 0;) {
            any.push_back(f.nodes[std::uniform_int_distribution<size_t>(0, size - 1)(rng)].get());
        }
        ASSERT_EQ(f.Walk(any, false), f.Walk(any, true)) << "round " << round;
    }
}

TEST(SerialOrderWalk, OneWalkObjectServesManyWalks) {
    // The walk keeps sorted joins and first starts between walks; a second
    // walk over the same join must start from a clean placement.
    std::mt19937 rng(3);
    Forest f = RandomForest(rng, 200, true);
    CSerialOrderWalk walk(f.prev, f.next);
    CNodeVector starts;
    for (const auto& n : f.nodes) starts.push_back(n.get());
    CNodeVector first, second;
    CNodeVector copy = starts;
    walk.SerialNodes(copy, first);
    copy = starts;
    walk.SerialNodes(copy, second);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, f.Walk(starts, true));
}
