#pragma once
// The broad phase of TriggerContacts: a dynamic bounding-box tree that knows the layers of
// what it holds, so that a search for the pairs of one entry skips every branch holding no
// layer the entry meets.
//
// Why not Box2D's own b2BroadPhase: its tree cannot skip by layer. On a crowded road most
// boxes near an enemy are other enemies, which never meet it; Box2D reports every one of
// those pairs and the caller throws them away, which was the largest part of a crowded
// step. Every node here also keeps the union of the layer bits (category and touch mask) of
// the leaves below it.
//
// The order of the pairs decides play (a tower aims at the enemy that entered its range
// first, and same-step enters are delivered in the order their pairs were found), so this
// tree is built exactly as Box2D 2.4's b2DynamicTree builds its own, step for step: the
// same node pool and free list (so the same proxy ids), the same fat margin
// (b2_aabbExtension) and motion prediction (b2_aabbMultiplier), the same test for a moved
// box to stay put, the same choice of sibling when a leaf goes in, the same rotations, the
// same child order and the same depth-first walk (second child first). The pairs are found
// as b2BroadPhase::UpdatePairs finds them: every proxy created, moved out of its fat box or
// touched since the last search is searched for, in that order (a proxy listed twice is
// searched twice), and a pair of two such proxies is reported by the search of the one with
// the higher id only. The pairs of entries whose layers meet thus come in Box2D's order;
// pairs that cannot meet are simply not reported. tests/engine/physics checks the sameness
// against b2BroadPhase on random sequences.
//
// Everything is in world units, like Box2D's.

#include <box2d/b2_collision.h>

#include <cstdint>
#include <vector>

namespace engine {

/// The layers of one entry of LayeredBroadPhase: two entries may pair only when each one's
/// mask holds the other's category.
struct BroadPhaseLayers {
    std::uint16_t category = 0; ///< the entry's layer bit
    std::uint16_t mask = 0;     ///< the layer bits it meets
};

class LayeredBroadPhase {
public:
    static constexpr int kNullProxy = -1;

    LayeredBroadPhase();
    LayeredBroadPhase(const LayeredBroadPhase&) = delete;
    LayeredBroadPhase& operator=(const LayeredBroadPhase&) = delete;

    /// A proxy for the tight box `aabb`, fattened by Box2D's margin; searched for at the
    /// next updatePairs. `userData` is handed back with its pairs.
    int createProxy(const b2AABB& aabb, BroadPhaseLayers layers, int userData);
    /// Takes the proxy out; it is not searched for any more. Its id is reused.
    void destroyProxy(int proxy);
    /// The proxy's tight box is now `aabb`, after a move of `displacement`. Outside its fat
    /// box (or far inside it) it gets a new fat box, stretched along the move, and is
    /// searched for at the next updatePairs.
    void moveProxy(int proxy, const b2AABB& aabb, const b2Vec2& displacement);
    /// The proxy is searched for at the next updatePairs.
    void touchProxy(int proxy);
    /// New layers for the proxy; call touchProxy for the pairs they now allow.
    void setLayers(int proxy, BroadPhaseLayers layers);

    const b2AABB& fatAABB(int proxy) const { return nodes_[std::size_t(proxy)].aabb; }
    int userData(int proxy) const { return nodes_[std::size_t(proxy)].userData; }
    int proxyCount() const { return proxyCount_; }

    /// Reports every pair of proxies whose fat boxes overlap and whose layers meet, one of
    /// them searched for, as addPair(userDataA, userDataB) (A the lower proxy id). May report
    /// a pair more than once, as Box2D does; the caller keeps the pairs it already has.
    template <class AddPair> void updatePairs(AddPair&& addPair);

    // The tree's shape, as b2DynamicTree reports its own.
    int height() const;
    int maxBalance() const;
    float areaRatio() const;

private:
    struct Node {
        b2AABB aabb;             ///< a leaf's fat box; the union of the children's boxes
        int parent = kNullProxy; ///< the next free node while the node is free
        int child1 = kNullProxy; ///< kNullProxy for a leaf
        int child2 = kNullProxy;
        int height = -1; ///< 0 for a leaf, -1 while free
        int userData = 0;
        BroadPhaseLayers layers; ///< a leaf's own; the union of the leaves below
        bool moved = false;      ///< reinserted since the last updatePairs
        bool buffered = false;   ///< stands in moveBuffer_ (maybe more than once)
        bool isLeaf() const { return child1 == kNullProxy; }
    };

    int allocateNode();
    void freeNode(int node);
    void insertLeaf(int leaf);
    void removeLeaf(int leaf);
    int balance(int a);
    /// A parent's box, height and layers from its two children.
    void refit(Node& n);
    void bufferMove(int proxy);

    std::vector<Node> nodes_;
    int root_ = kNullProxy;
    int nodeCount_ = 0;
    int freeList_ = kNullProxy;
    int proxyCount_ = 0;
    std::vector<int> moveBuffer_; ///< proxies to search for; kNullProxy where destroyed
    std::vector<int> stack_;      ///< the search's nodes to visit
};

template <class AddPair> void LayeredBroadPhase::updatePairs(AddPair&& addPair) {
    for (const int query : moveBuffer_) {
        if (query == kNullProxy)
            continue;
        const Node& q = nodes_[std::size_t(query)];
        const b2AABB box = q.aabb;
        const BroadPhaseLayers ql = q.layers;
        if (ql.category == 0 || ql.mask == 0)
            continue; // meets nothing
        stack_.clear();
        stack_.push_back(root_);
        while (!stack_.empty()) {
            const int id = stack_.back();
            stack_.pop_back();
            if (id == kNullProxy)
                continue;
            const Node& n = nodes_[std::size_t(id)];
            // A branch whose leaves hold no layer the entry meets holds no pair of it.
            if ((n.layers.category & ql.mask) == 0 || (n.layers.mask & ql.category) == 0)
                continue;
            if (!b2TestOverlap(n.aabb, box))
                continue;
            if (!n.isLeaf()) {
                stack_.push_back(n.child1);
                stack_.push_back(n.child2);
                continue;
            }
            // Not with itself; a pair of two searched-for proxies once, from the higher id.
            if (id == query || (n.moved && id > query))
                continue;
            if (id < query)
                addPair(n.userData, q.userData);
            else
                addPair(q.userData, n.userData);
        }
    }
    for (const int proxy : moveBuffer_)
        if (proxy != kNullProxy) {
            nodes_[std::size_t(proxy)].moved = false;
            nodes_[std::size_t(proxy)].buffered = false;
        }
    moveBuffer_.clear();
}

} // namespace engine
