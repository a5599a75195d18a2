/*
 * Exercises the display tree: ownership, transforms, bounds, hit tests, masks, events and tweens.
 * A parent owns its children, so the references returned when a child is added are good only while
 * that node lives. Transforms and bounds are cached, so the cache tests read a value, change a
 * node or one of its ancestors, and read again. Events climb from the dispatching node to the
 * root, and async work is tied to a node's lifetime so that it ends with the node.
 */
#include "engine/core/Affine.h"
#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"

#include <random>
#include <type_traits>

#include <gtest/gtest.h>

namespace engine {
namespace {

// The value types must copy freely and move without throwing; std::vector, for one, moves copyable
// elements when it grows only if their move cannot throw.
static_assert(std::is_nothrow_move_constructible_v<Vec2> && std::is_copy_constructible_v<Vec2>);
static_assert(std::is_nothrow_move_constructible_v<Rect> && std::is_copy_constructible_v<Rect>);
static_assert(std::is_nothrow_move_constructible_v<Color> && std::is_copy_constructible_v<Color>);
static_assert(std::is_nothrow_move_constructible_v<Affine> && std::is_copy_constructible_v<Affine>);
// A node owns its children and is referred to by address, so copying one must not compile.
static_assert(!std::is_copy_constructible_v<Node>);

void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-3) << "y";
}

TEST(NodeTree, ChildOrderIsDrawOrderAndReparentingMovesOwnership) {
    Node root;
    Node& a = root.emplaceChild<Node>("a");
    Node& b = root.emplaceChild<Node>("b");
    root.addChildAt(std::make_unique<Node>("first"), 0);
    ASSERT_EQ(root.numChildren(), 3u);
    EXPECT_EQ(root.childAt(0).name(), "first");
    // The order goes from first, a, b to b, first, a, which leaves a at index 2.
    root.setChildIndex(b, 0);
    EXPECT_EQ(root.childAt(0).name(), "b");
    EXPECT_EQ(root.childIndex(a), 2u);

    // Ownership passes to the caller here, and dropping the pointer would destroy the node. The
    // object itself does not move in memory, so only its parent changes when it is added to b.
    std::unique_ptr<Node> taken = root.removeChild(a);
    EXPECT_EQ(taken->parent(), nullptr);
    Node& moved = b.addChild(std::move(taken));
    EXPECT_EQ(moved.parent(), &b);
    EXPECT_EQ(root.findByName("a"), &moved);
    EXPECT_TRUE(root.isAncestorOf(moved));
    EXPECT_EQ(&moved.root(), &root);
}

TEST(NodeTree, RemovalLaterWaitsForTheFlushAndHidesTheNodeMeanwhile) {
    Node root;
    auto& quad = root.emplaceChild<Quad>(10.0f, 10.0f, Color{}, "quad");
    // Taken before the removal, because the quad itself must not be touched once the flush has
    // destroyed it.
    WeakLifetime alive = quad.lifetime().weak();
    // This only marks the node. It still counts as a child and the reference stays valid until
    // flushPendingRemovals(), but hit tests and bounds already pass over it.
    quad.removeFromParentLater();
    EXPECT_EQ(root.numChildren(), 1u);
    EXPECT_EQ(root.hitTest({5, 5}), nullptr);
    EXPECT_TRUE(root.bounds(nullptr).isEmpty());
    root.flushPendingRemovals();
    EXPECT_EQ(root.numChildren(), 0u);
    EXPECT_FALSE(alive.isAlive());
}

TEST(NodeTransform, LocalAndGlobalConvertBothWays) {
    Node root;
    Node& parent = root.emplaceChild<Node>();
    parent.setPosition(100, 50);
    parent.setScale(2);
    Node& child = parent.emplaceChild<Node>();
    child.setPivot(10, 0);
    child.setPosition(10, 0);
    // The point (11, 0) lies one unit past the pivot, so it turns to (10, 1) in the parent. Scaled
    // by 2 and moved by (100, 50), that is (120, 52).
    child.setRotation(90);
    // The pivot sits at the child's position: the pivot's point maps to parent (10, 0).
    expectNear(child.localToGlobal({10, 0}), {120, 50});
    // Rotated 90 degrees clockwise (y down): local +x points to global +y.
    expectNear(child.localToGlobal({11, 0}), {120, 52});
    Vec2 p{3.5f, -7.25f};
    expectNear(child.globalToLocal(child.localToGlobal(p)), p);
}

TEST(NodeTransform, BoundsFollowRotationAndScaleInAnySpace) {
    Node root;
    auto& holder = root.emplaceChild<Node>();
    holder.setPosition(10, 20);
    auto& quad = holder.emplaceChild<Quad>(40.0f, 20.0f, Color{});
    quad.setRotation(90);
    // Turned 90 degrees about its origin, the 40x20 quad covers x from -20 to 0 and y from 0 to
    // 40. The holder's position (10, 20) then shifts this to (-10, 20) on the stage.
    Rect inHolder = quad.bounds(&holder);
    EXPECT_NEAR(inHolder.x, -20, 1e-3);
    EXPECT_NEAR(inHolder.y, 0, 1e-3);
    EXPECT_NEAR(inHolder.width, 20, 1e-3);
    EXPECT_NEAR(inHolder.height, 40, 1e-3);
    Rect global = holder.bounds(nullptr);
    EXPECT_NEAR(global.x, -10, 1e-3);
    EXPECT_NEAR(global.y, 20, 1e-3);
    // width() measures the quad as it lies after rotation, so it is 20 and not the 40 it was
    // created with.
    EXPECT_NEAR(quad.width(), 20, 1e-3);
}

TEST(NodeCache, GlobalTransformFollowsAMovedOrChangedAncestor) {
    Node root;
    Node& parent = root.emplaceChild<Node>();
    Node& child = parent.emplaceChild<Node>();
    child.setPosition(5, 0);
    expectNear(child.localToGlobal({0, 0}), {5, 0}); // cached from here on
    parent.setPosition(100, 0);
    expectNear(child.localToGlobal({0, 0}), {105, 0});
    root.setScale(2);
    expectNear(child.localToGlobal({0, 0}), {210, 0});
    parent.setRotation(90);
    // The child's (5, 0) turns to (0, 5) in the rotated parent, giving (100, 5) in the root, which
    // the root's scale doubles.
    expectNear(child.localToGlobal({0, 0}), {200, 10});

    // Moving to another parent takes that parent's place.
    Node& other = root.emplaceChild<Node>();
    other.setY(50);
    other.addChild(parent.removeChild(child));
    // Under the new parent the child sits at (5, 50), doubled by the root to (10, 100). A value
    // cached under the old parent would still say (200, 10).
    expectNear(child.localToGlobal({0, 0}), {10, 100});
    EXPECT_EQ(child.transformTo(&other).tx, 5.0f);
}

// What bounds() must answer, measured afresh by walking the tree.
Rect walkedBounds(const Node& node, const Affine& toTarget) {
    // toTarget maps the node's own space to the space being measured; the identity gives local
    // bounds. The starting node's own visibility is not looked at, only that of its descendants.
    Rect result;
    // A node that draws nothing must not add an empty rectangle at its origin, which could stretch
    // the union.
    if (Rect own = node.contentBounds(); !own.isEmpty())
        result = toTarget.applyToRect(own);
    for (const auto& child : node.children()) {
        if (!child->isVisible() || child->isRemovalPending())
            continue;
        // The child's transform stands on the right because it applies first, before the step from
        // this node to the target.
        Rect b = walkedBounds(*child, toTarget * child->localTransform());
        // The clip cuts the children only, not the node's own content. Under rotation it is the
        // upright box around the turned clip that is intersected.
        if (node.clipRect())
            b = b.intersection(toTarget.applyToRect(*node.clipRect()));
        result = result.united(b);
    }
    // Unlike the clip, the mask cuts the node's own content as well. It is placed in the node's
    // space, so it needs the node's transform and then its own.
    if (node.mask())
        result = result.intersection(walkedBounds(*node.mask(), toTarget * node.mask()->localTransform()));
    // All empty results become the same zero Rect, so two empty answers compare equal wherever
    // they were found.
    return result.isEmpty() ? Rect{} : result;
}

TEST(NodeCache, BoundsStayTrueThroughRandomChanges) {
    // A tree of quads changed at random; after every change each node's cached bounds, in its own
    // space, its parent's and the stage's, must equal a fresh walk.
    std::mt19937 random(7);
    // Returns 0 to n - 1, so n must be positive. The fixed seed makes a failing step come up again
    // when the test is rerun.
    auto pick = [&](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
    };
    Node root;
    std::vector<Node*> nodes{&root};
    std::vector<Quad*> quads;
    for (int i = 0; i < 24; ++i) {
        // The parent may be any node made so far, so the tree gets both depth and breadth; the
        // first quad can only go under the root.
        Node& parent = *nodes[static_cast<std::size_t>(pick(static_cast<int>(nodes.size())))];
        auto& quad = parent.emplaceChild<Quad>(10.0f + pick(30), 5.0f + pick(30), Color{});
        quad.setPosition(static_cast<float>(pick(200) - 100), static_cast<float>(pick(200) - 100));
        nodes.push_back(&quad);
        quads.push_back(&quad);
    }
    for (int step = 0; step < 400; ++step) {
        Quad& quad = *quads[static_cast<std::size_t>(pick(static_cast<int>(quads.size())))];
        switch (pick(8)) {
        case 0:
            quad.setPosition(static_cast<float>(pick(300) - 150), static_cast<float>(pick(300) - 150));
            break;
        case 1:
            // A size of 0 can come up, which also covers nodes whose own content is empty.
            quad.setSize(static_cast<float>(pick(50)), static_cast<float>(pick(50)));
            break;
        case 2:
            quad.setVisible(!quad.isVisible());
            break;
        case 3:
            quad.setRotation(static_cast<float>(pick(360)));
            break;
        case 4:
            // Scales run from 0.5 to 2.0 in steps of 0.5 and never reach 0, which would flatten
            // the node.
            quad.setScale(0.5f + pick(4) * 0.5f);
            break;
        case 5:
            quad.setClipRect(pick(2) ? std::optional<Rect>{}
                                     : Rect{0, 0, 20.0f + pick(40), 20.0f + pick(40)});
            break;
        case 6:
            quad.setPivot(static_cast<float>(pick(20)), static_cast<float>(pick(20)));
            break;
        case 7:
            if (pick(2)) {
                // setMask() takes ownership and returns a pointer to the mask now in place, so the
                // mask can still be positioned afterwards.
                auto& mask = *quad.setMask(std::make_unique<Circle>(5.0f + pick(30)));
                mask.setPosition(static_cast<float>(pick(40)), static_cast<float>(pick(40)));
            } else {
                quad.setMask(nullptr);
            }
            break;
        }
        // Every node is checked, not just the changed one, because a change also affects the
        // bounds of ancestors and the global transforms of descendants. These reads fill the
        // caches again, so the next change meets stored values.
        for (const Node* n : nodes) {
            SCOPED_TRACE("step " + std::to_string(step));
            auto expectSame = [](Rect got, Rect want) {
                EXPECT_NEAR(got.x, want.x, 1e-2);
                EXPECT_NEAR(got.y, want.y, 1e-2);
                EXPECT_NEAR(got.width, want.width, 1e-2);
                EXPECT_NEAR(got.height, want.height, 1e-2);
            };
            expectSame(n->localBounds(), walkedBounds(*n, Affine{}));
            // The walk starts from the node's own globalTransform(), so this compares bounds only;
            // a stale global transform is the concern of the test above.
            expectSame(n->bounds(nullptr), walkedBounds(*n, n->globalTransform()));
            if (n->parent())
                expectSame(n->bounds(n->parent()), walkedBounds(*n, n->localTransform()));
        }
        // Stops at the first bad step, since one stale value could repeat its failure in every
        // later step.
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(NodeMask, CutsBoundsAndTouchesToItsShape) {
    Node root;
    auto& picture = root.emplaceChild<Quad>(100.0f, 100.0f, Color{});
    picture.setPosition(10, 10);
    Node* mask = picture.setMask(std::make_unique<Circle>(20.0f));
    // The circle is centred on its position, which is in the picture's space: (50, 30) is (60, 40)
    // on the stage. With radius 20 it covers x 40 to 80 and y 20 to 60.
    mask->setPosition(50, 30);
    EXPECT_TRUE(mask->isMask());
    EXPECT_EQ(mask->parent(), &picture);
    EXPECT_EQ(picture.numChildren(), 0u); // not a child
    Rect b = picture.bounds(nullptr);
    EXPECT_NEAR(b.x, 40, 1e-3);
    EXPECT_NEAR(b.y, 20, 1e-3);
    EXPECT_NEAR(b.width, 40, 1e-3);
    EXPECT_EQ(root.hitTest({60, 40}), &picture);
    EXPECT_EQ(root.hitTest({15, 15}), nullptr); // on the picture, outside the circle
    // The point is 17 units from the centre on both axes, about 24 in a straight line and so
    // beyond the radius of 20.
    EXPECT_EQ(root.hitTest({77, 57}), nullptr); // inside the circle's box, outside the circle
    mask->setY(90);                             // moving the mask moves what shows
    EXPECT_EQ(root.hitTest({60, 100}), &picture);
    EXPECT_EQ(picture.setMask(nullptr), nullptr);
    EXPECT_EQ(root.hitTest({15, 15}), &picture);
    EXPECT_NEAR(picture.width(), 100, 1e-3);
}

TEST(NodeProperties, AlphaClampsAndRotationWraps) {
    struct Case {
        float in;
        float alpha;
        float rotation;
    };
    // Each input goes to both setters. Alpha is held to 0..1, while rotation wraps into 0 up to
    // but not including 360: -0.5 becomes 359.5, and -360 becomes 0.
    const Case cases[] = {{-0.5f, 0.0f, 359.5f},
                          {1.5f, 1.0f, 1.5f},
                          {720.0f, 1.0f, 0.0f},
                          {-360.0f, 0.0f, 0.0f},
                          {540.0f, 1.0f, 180.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        Node n;
        n.setAlpha(c.in);
        n.setRotation(c.in);
        EXPECT_FLOAT_EQ(n.alpha(), c.alpha);
        EXPECT_NEAR(n.rotation(), c.rotation, 1e-4);
    }
}

TEST(NodeEvents, BubbleWithPayloadUntilStopped) {
    Node root;
    Node& screen = root.emplaceChild<Node>("screen");
    Node& button = screen.emplaceChild<Node>("button");
    std::vector<std::string> heard;
    root.addEventListener("showStudyView", [&](Event& e) { heard.push_back("root"); });
    screen.addEventListener("showStudyView", [&](Event& e) {
        ASSERT_NE(e.payloadAs<int>(), nullptr);
        heard.push_back("screen " + std::to_string(*e.payloadAs<int>()));
        EXPECT_EQ(e.target, &button);
        EXPECT_EQ(e.currentTarget, &screen);
    });
    button.dispatchEvent(Event{"showStudyView", 7});
    EXPECT_EQ(heard, (std::vector<std::string>{"screen 7", "root"}));

    heard.clear();
    // The earlier listener on the same node still runs and records "screen 8"; stopping keeps the
    // event from reaching the root.
    screen.addEventListener("showStudyView", [](Event& e) { e.stopPropagation(); });
    button.dispatchEvent(Event{"showStudyView", 8});
    EXPECT_EQ(heard, (std::vector<std::string>{"screen 8"}));

    heard.clear();
    // The button has no listener of its own, so an event that does not bubble is heard by nobody.
    button.dispatchEvent(Event{"showStudyView", 9, Bubbles::No});
    EXPECT_TRUE(heard.empty());
}

TEST(NodeEvents, ListenerMayDestroyTheDispatcherAndItsParent) {
    Node root;
    Node& screen = root.emplaceChild<Node>("screen");
    Node& button = screen.emplaceChild<Node>("button");
    bool rootHeard = false;
    // The returned owner is discarded, so the screen and the button are destroyed in the middle of
    // the dispatch. The remaining listeners of both must be skipped, yet the event must still
    // reach the root, which is alive.
    button.addEventListener("complete", [&](Event&) { (void)root.removeChild(screen); });
    button.addEventListener("complete", [&](Event&) { ADD_FAILURE() << "ran on a destroyed node"; });
    screen.addEventListener("complete", [&](Event&) { ADD_FAILURE() << "ran on a destroyed node"; });
    root.addEventListener("complete", [&](Event&) { rootHeard = true; });
    button.dispatchEvent("complete");
    EXPECT_EQ(root.numChildren(), 0u);
    EXPECT_TRUE(rootHeard);
}

TEST(LifetimeGuard, AsyncWorkOnADestroyedNodeDoesNothing) {
    Animator animator;
    auto node = std::make_unique<Node>();
    int calls = 0;
    auto guarded = node->lifetime().guard([&] { ++calls; });
    tweenNode(animator, *node, Seconds{1.0}).to(NodeProperty::X, 100.0f);
    // Due at 0.5 s, but the node dies at 0.25 s, so the only counted call is the guarded one made
    // while it lived.
    delayedCall(animator, *node, Seconds{0.5}, [&] { ++calls; });
    animator.advance(Seconds{0.25});
    EXPECT_NEAR(node->x(), 25.0f, 1e-3);
    guarded();
    EXPECT_EQ(calls, 1);
    node.reset();
    guarded();
    animator.advance(Seconds{1.0}); // the tween and the delayed call must not touch the dead node
    EXPECT_EQ(calls, 1);
}

TEST(NodeTweens, KilledByNodeAndChainedOnProperties) {
    Animator animator;
    Node node;
    node.setAlpha(0.0f);
    tweenNode(animator, node, Seconds{1.0}, {.delay = Seconds{0.5}})
        .to(NodeProperty::Alpha, 1.0f)
        .to(NodeProperty::Scale, 2.0f);
    // After the 0.5 s delay the tween is halfway: alpha from 0 to 1 stands at 0.5, and scale from
    // 1 to 2 at 1.5.
    animator.advance(Seconds{1.0});
    EXPECT_NEAR(node.alpha(), 0.5f, 1e-3);
    EXPECT_NEAR(node.scaleY(), 1.5f, 1e-3);
    // Killing a tween leaves the properties where they are; they neither jump to the end nor go
    // back.
    killTweensOf(animator, node);
    animator.advance(Seconds{1.0});
    EXPECT_NEAR(node.alpha(), 0.5f, 1e-3);
    EXPECT_FALSE(animator.isTweening(&node));
}

} // namespace
} // namespace engine
