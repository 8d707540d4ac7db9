#include "engine/physics/LayeredBroadPhase.h"

#include <box2d/b2_common.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace engine {

namespace {
/// Nodes of a new tree; the pool doubles when it is full (Box2D's sizes, so that proxy ids
/// come out the same).
constexpr int kFirstNodes = 16;
/// A moved box whose fat box is wider than its new fat box by more than this many margins
/// on a side gets a new one.
constexpr float kHugeMargins = 4.0f;

BroadPhaseLayers unite(BroadPhaseLayers a, BroadPhaseLayers b) {
    return {std::uint16_t(a.category | b.category), std::uint16_t(a.mask | b.mask)};
}
} // namespace

LayeredBroadPhase::LayeredBroadPhase() {
    nodes_.resize(kFirstNodes);
    for (int i = 0; i < kFirstNodes; ++i)
        nodes_[std::size_t(i)].parent = i + 1 < kFirstNodes ? i + 1 : kNullProxy;
    freeList_ = 0;
}

// ---- Node pool ---------------------------------------------------------------------------

int LayeredBroadPhase::allocateNode() {
    if (freeList_ == kNullProxy) {
        // Every node is taken: the pool doubles and its new half is the free list, in order.
        assert(nodeCount_ == int(nodes_.size()));
        const int old = int(nodes_.size());
        nodes_.resize(std::size_t(old) * 2);
        for (int i = old; i < int(nodes_.size()); ++i) {
            nodes_[std::size_t(i)].parent = i + 1 < int(nodes_.size()) ? i + 1 : kNullProxy;
            nodes_[std::size_t(i)].height = -1;
        }
        freeList_ = old;
    }
    const int id = freeList_;
    Node& n = nodes_[std::size_t(id)];
    freeList_ = n.parent;
    n.parent = kNullProxy;
    n.child1 = kNullProxy;
    n.child2 = kNullProxy;
    n.height = 0;
    n.userData = 0;
    n.layers = {};
    n.moved = false;
    n.buffered = false;
    ++nodeCount_;
    return id;
}

void LayeredBroadPhase::freeNode(int id) {
    Node& n = nodes_[std::size_t(id)];
    n.parent = freeList_;
    n.height = -1;
    freeList_ = id;
    --nodeCount_;
}

// ---- Proxies -----------------------------------------------------------------------------

int LayeredBroadPhase::createProxy(const b2AABB& aabb, BroadPhaseLayers layers, int userData) {
    const int id = allocateNode();
    Node& n = nodes_[std::size_t(id)];
    const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    n.aabb.lowerBound = aabb.lowerBound - r;
    n.aabb.upperBound = aabb.upperBound + r;
    n.userData = userData;
    n.layers = layers;
    n.height = 0;
    n.moved = true;
    insertLeaf(id);
    ++proxyCount_;
    bufferMove(id);
    return id;
}

void LayeredBroadPhase::destroyProxy(int proxy) {
    Node& n = nodes_[std::size_t(proxy)];
    assert(n.isLeaf() && n.height == 0);
    if (n.buffered)
        std::replace(moveBuffer_.begin(), moveBuffer_.end(), proxy, int(kNullProxy));
    --proxyCount_;
    removeLeaf(proxy);
    freeNode(proxy);
}

void LayeredBroadPhase::moveProxy(int proxy, const b2AABB& aabb, const b2Vec2& displacement) {
    const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    b2AABB fat;
    fat.lowerBound = aabb.lowerBound - r;
    fat.upperBound = aabb.upperBound + r;
    // Stretched along the motion, as far as it would go in a few more such steps.
    const b2Vec2 d = b2_aabbMultiplier * displacement;
    if (d.x < 0.0f)
        fat.lowerBound.x += d.x;
    else
        fat.upperBound.x += d.x;
    if (d.y < 0.0f)
        fat.lowerBound.y += d.y;
    else
        fat.upperBound.y += d.y;

    const b2AABB& kept = nodes_[std::size_t(proxy)].aabb;
    if (kept.Contains(aabb)) {
        // Still inside its fat box: kept unless that box has become far too large (a fast
        // move that stopped).
        b2AABB huge;
        huge.lowerBound = fat.lowerBound - kHugeMargins * r;
        huge.upperBound = fat.upperBound + kHugeMargins * r;
        if (huge.Contains(kept))
            return;
    }
    removeLeaf(proxy);
    nodes_[std::size_t(proxy)].aabb = fat;
    insertLeaf(proxy);
    nodes_[std::size_t(proxy)].moved = true;
    bufferMove(proxy);
}

void LayeredBroadPhase::touchProxy(int proxy) {
    bufferMove(proxy);
}

void LayeredBroadPhase::bufferMove(int proxy) {
    moveBuffer_.push_back(proxy);
    nodes_[std::size_t(proxy)].buffered = true;
}

void LayeredBroadPhase::setLayers(int proxy, BroadPhaseLayers layers) {
    nodes_[std::size_t(proxy)].layers = layers;
    for (int i = nodes_[std::size_t(proxy)].parent; i != kNullProxy;
         i = nodes_[std::size_t(i)].parent) {
        Node& n = nodes_[std::size_t(i)];
        n.layers =
            unite(nodes_[std::size_t(n.child1)].layers, nodes_[std::size_t(n.child2)].layers);
    }
}

// ---- Tree --------------------------------------------------------------------------------

void LayeredBroadPhase::refit(Node& n) {
    const Node& c1 = nodes_[std::size_t(n.child1)];
    const Node& c2 = nodes_[std::size_t(n.child2)];
    n.height = 1 + std::max(c1.height, c2.height);
    n.aabb.Combine(c1.aabb, c2.aabb);
    n.layers = unite(c1.layers, c2.layers);
}

void LayeredBroadPhase::insertLeaf(int leaf) {
    if (root_ == kNullProxy) {
        root_ = leaf;
        nodes_[std::size_t(leaf)].parent = kNullProxy;
        return;
    }

    // The sibling: down from the root while a child costs less than a new parent here (the
    // surface area heuristic, with perimeters in 2D).
    const b2AABB leafAABB = nodes_[std::size_t(leaf)].aabb;
    int index = root_;
    while (!nodes_[std::size_t(index)].isLeaf()) {
        const Node& n = nodes_[std::size_t(index)];
        const int child1 = n.child1;
        const int child2 = n.child2;
        const float area = n.aabb.GetPerimeter();
        b2AABB combinedAABB;
        combinedAABB.Combine(n.aabb, leafAABB);
        const float combinedArea = combinedAABB.GetPerimeter();
        // A new parent for this node and the leaf.
        const float cost = 2.0f * combinedArea;
        // The least that going further down adds to the ancestors.
        const float inheritanceCost = 2.0f * (combinedArea - area);
        auto descendCost = [&](int child) {
            const Node& c = nodes_[std::size_t(child)];
            b2AABB aabb;
            aabb.Combine(leafAABB, c.aabb);
            if (c.isLeaf())
                return aabb.GetPerimeter() + inheritanceCost;
            const float oldArea = c.aabb.GetPerimeter();
            const float newArea = aabb.GetPerimeter();
            return (newArea - oldArea) + inheritanceCost;
        };
        const float cost1 = descendCost(child1);
        const float cost2 = descendCost(child2);
        if (cost < cost1 && cost < cost2)
            break;
        index = cost1 < cost2 ? child1 : child2;
    }
    const int sibling = index;

    // A new parent of the sibling (first child) and the leaf (second).
    const int oldParent = nodes_[std::size_t(sibling)].parent;
    const int newParent = allocateNode(); // may move the pool: no references across it
    {
        Node& p = nodes_[std::size_t(newParent)];
        Node& s = nodes_[std::size_t(sibling)];
        p.parent = oldParent;
        p.userData = 0;
        p.aabb.Combine(leafAABB, s.aabb);
        p.height = s.height + 1;
        p.layers = unite(nodes_[std::size_t(leaf)].layers, s.layers);
        p.child1 = sibling;
        p.child2 = leaf;
        s.parent = newParent;
        nodes_[std::size_t(leaf)].parent = newParent;
    }
    if (oldParent != kNullProxy) {
        Node& o = nodes_[std::size_t(oldParent)];
        (o.child1 == sibling ? o.child1 : o.child2) = newParent;
    } else {
        root_ = newParent;
    }

    // Back up to the root: rotations, heights, boxes and layers.
    for (index = nodes_[std::size_t(leaf)].parent; index != kNullProxy;) {
        index = balance(index);
        Node& n = nodes_[std::size_t(index)];
        refit(n);
        index = n.parent;
    }
}

void LayeredBroadPhase::removeLeaf(int leaf) {
    if (leaf == root_) {
        root_ = kNullProxy;
        return;
    }
    const int parent = nodes_[std::size_t(leaf)].parent;
    const int grandParent = nodes_[std::size_t(parent)].parent;
    const Node& p = nodes_[std::size_t(parent)];
    const int sibling = p.child1 == leaf ? p.child2 : p.child1;

    if (grandParent == kNullProxy) {
        root_ = sibling;
        nodes_[std::size_t(sibling)].parent = kNullProxy;
        freeNode(parent);
        return;
    }
    // The parent goes; the sibling takes its place under the grandparent.
    Node& g = nodes_[std::size_t(grandParent)];
    (g.child1 == parent ? g.child1 : g.child2) = sibling;
    nodes_[std::size_t(sibling)].parent = grandParent;
    freeNode(parent);
    for (int index = grandParent; index != kNullProxy;) {
        index = balance(index);
        Node& n = nodes_[std::size_t(index)];
        refit(n);
        index = n.parent;
    }
}

// A left or right rotation when node A's children differ in height by more than one;
// returns the node now in A's place.
int LayeredBroadPhase::balance(int iA) {
    Node* A = &nodes_[std::size_t(iA)];
    if (A->isLeaf() || A->height < 2)
        return iA;
    const int iB = A->child1;
    const int iC = A->child2;
    Node* B = &nodes_[std::size_t(iB)];
    Node* C = &nodes_[std::size_t(iC)];
    const int lean = C->height - B->height;

    // The higher child X (C, or B) takes A's place; A keeps the other child and takes the
    // lower of X's children, X keeps its higher one as second child.
    auto rotateUp = [&](int iX, Node* X, Node* other, bool xWasSecond) {
        const int iF = X->child1;
        const int iG = X->child2;
        Node* F = &nodes_[std::size_t(iF)];
        Node* G = &nodes_[std::size_t(iG)];
        X->child1 = iA;
        X->parent = A->parent;
        A->parent = iX;
        if (X->parent != kNullProxy) {
            Node& up = nodes_[std::size_t(X->parent)];
            (up.child1 == iA ? up.child1 : up.child2) = iX;
        } else {
            root_ = iX;
        }
        const bool keepFirst = F->height > G->height;
        const int iHigh = keepFirst ? iF : iG;
        const int iLow = keepFirst ? iG : iF;
        Node* high = keepFirst ? F : G;
        Node* low = keepFirst ? G : F;
        X->child2 = iHigh;
        (xWasSecond ? A->child2 : A->child1) = iLow;
        low->parent = iA;
        A->aabb.Combine(other->aabb, low->aabb);
        X->aabb.Combine(A->aabb, high->aabb);
        A->height = 1 + std::max(other->height, low->height);
        X->height = 1 + std::max(A->height, high->height);
        A->layers = unite(other->layers, low->layers);
        X->layers = unite(A->layers, high->layers);
        return iX;
    };
    if (lean > 1)
        return rotateUp(iC, C, B, true);
    if (lean < -1)
        return rotateUp(iB, B, C, false);
    return iA;
}

// ---- Shape -------------------------------------------------------------------------------

int LayeredBroadPhase::height() const {
    return root_ == kNullProxy ? 0 : nodes_[std::size_t(root_)].height;
}

int LayeredBroadPhase::maxBalance() const {
    int most = 0;
    for (const Node& n : nodes_) {
        if (n.height <= 1)
            continue;
        most = std::max(most, std::abs(nodes_[std::size_t(n.child2)].height -
                                       nodes_[std::size_t(n.child1)].height));
    }
    return most;
}

float LayeredBroadPhase::areaRatio() const {
    if (root_ == kNullProxy)
        return 0.0f;
    const float rootArea = nodes_[std::size_t(root_)].aabb.GetPerimeter();
    float total = 0.0f;
    for (const Node& n : nodes_)
        if (n.height >= 0)
            total += n.aabb.GetPerimeter();
    return total / rootArea;
}

} // namespace engine
