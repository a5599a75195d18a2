/*
 * Keeps the display tree and answers where a node lies, how large it is, which node a point hits
 * and who hears an event. Setters only raise dirty flags, world transforms downwards and bounds
 * upwards, and the const getters rebuild cached values on demand. Both walks stop at a node
 * already dirty, so globalTransform() and localBounds() must update what they depend on before
 * clearing their own flag. Resize notices climb at once through childChanged(), while deferred
 * removals leave marks for flushPendingRemovals() to follow down. A mask points to its owner
 * through _parent but is not among _children.
 */
#include "engine/display/Node.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace engine {

Node::~Node() {
    // Children go first so that their destructors still see a valid parent.
    while (!_children.empty()) {
        // The link is cut before pop_back() destroys the child, so parent() is already null in the
        // child's destructor and an event sent from there cannot climb into this node.
        _children.back()->_parent = nullptr;
        _children.pop_back();
    }
}

Node& Node::addChild(std::unique_ptr<Node> child) {
    return addChildAt(std::move(child), _children.size());
}

// Takes ownership. An index beyond the end is clamped, so it appends.
Node& Node::addChildAt(std::unique_ptr<Node> child, std::size_t index) {
    ENGINE_ASSERT(child, "addChild with a null node");
    ENGINE_ASSERT(!child->_parent, "addChild of a node that has a parent: removeChild it first");
    // isAncestorOf() counts the node itself, so adding a node to itself is caught here too.
    ENGINE_ASSERT(!child->isAncestorOf(*this), "addChild would make a cycle");
    child->_parent = this;
    // Removals queued while the subtree was detached left marks only up to its old top. They are
    // continued from here, or a flush from the root would not descend to them.
    if (child->_removalPending || child->_pendingBelow)
        markPendingUp();
    child->invalidateWorldDown();
    Node& ref = *child;
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(std::min(index, _children.size())),
                     std::move(child));
    // Marked before the notice goes out, so a childChanged() override that measures this node gets
    // fresh bounds.
    invalidateBounds();
    childChanged(ref, ChildChange::Added);
    return ref;
}

std::unique_ptr<Node> Node::removeChild(Node& child) {
    auto it =
        std::find_if(_children.begin(), _children.end(), [&](const auto& c) { return c.get() == &child; });
    ENGINE_ASSERT(it != _children.end(), "removeChild of a node that is not a child");
    // Moved out before the erase, which would otherwise destroy the child. The caller then decides
    // how long it lives.
    std::unique_ptr<Node> owned = std::move(*it);
    _children.erase(it);
    owned->_parent = nullptr;
    // Leaving the parent settles a queued removal. If the flag stayed set, the next flush would
    // take the node out of its new parent.
    owned->_removalPending = false;
    owned->invalidateWorldDown();
    invalidateBounds();
    childChanged(*owned, ChildChange::Removed);
    return owned;
}

// Works from the last child to the first. Each one gets its own Removed notice and is destroyed
// before the next is detached.
void Node::removeAllChildren() {
    while (!_children.empty())
        (void)removeChild(*_children.back());
}

// Does nothing for a node without a parent or one already queued. The parent's bounds drop the
// node at once, but childChanged() runs only when the flush detaches it.
void Node::removeFromParentLater() {
    ENGINE_ASSERT(!_isMask, "removeFromParentLater on a mask: use setMask(nullptr) on its owner");
    if (!_parent || _removalPending)
        return;
    _removalPending = true;
    _parent->markPendingUp();
    _parent->invalidateBounds(); // a pending node no longer counts
}

// A marked node's ancestors are marked too, so the climb can end at the first mark it meets.
void Node::markPendingUp() {
    for (Node* n = this; n && !n->_pendingBelow; n = n->_parent)
        n->_pendingBelow = true;
}

void Node::flushPendingRemovals() {
    if (!_pendingBelow)
        return;
    // Cleared before the walk: a removal queued by code that runs during it can then mark this
    // node again and is found by a later flush.
    _pendingBelow = false;
    // Taken out first: destroying a child may run code that queues more removals.
    std::vector<std::unique_ptr<Node>> doomed;
    // The size is read on each pass because childChanged() may alter the list. After a removal `i`
    // stays put, as the next child has moved into its slot: with A, B, C and B pending, C is at
    // index 1 once B is out.
    for (std::size_t i = 0; i < _children.size();) {
        if (_children[i]->_removalPending) {
            doomed.push_back(removeChild(*_children[i]));
            continue;
        }
        _children[i]->flushPendingRemovals();
        ++i;
    }
    doomed.clear();
}

// The index counts positions after the child has been taken out: moving A to 2 in A, B, C gives B,
// C, A. The parent hears a Removed and then an Added notice.
void Node::setChildIndex(Node& child, std::size_t index) {
    auto owned = removeChild(child);
    addChildAt(std::move(owned), index);
}

// Returns the number of children when `child` is not one of them, so callers must compare before
// using the result.
std::size_t Node::childIndex(const Node& child) const {
    for (std::size_t i = 0; i < _children.size(); ++i)
        if (_children[i].get() == &child)
            return i;
    return _children.size();
}

Node* Node::childByName(std::string_view name) const {
    for (const auto& child : _children)
        if (child->_name == name)
            return child.get();
    return nullptr;
}

// Of several nodes with the same name the first in draw order wins, a parent before its children.
// Masks are not searched.
Node* Node::findByName(std::string_view name) {
    if (_name == name)
        return this;
    for (const auto& child : _children)
        if (Node* found = child->findByName(name))
            return found;
    return nullptr;
}

void Node::childChanged(Node&, ChildChange) {
    notifyResized();
}

void Node::notifyResized() {
    invalidateBounds();
    // A hidden or pending node takes no room in its parent, and a mask is not laid out, so the
    // notice stops there.
    if (_parent && _visible && !_removalPending && !_isMask)
        _parent->childChanged(*this, ChildChange::Resized);
}

void Node::invalidateBounds() {
    // Stopping early is right only while a dirty node's ancestors are dirty as well. Code that
    // clears a flag must have measured the visible children first.
    for (Node* n = this; n && !n->_boundsDirty; n = n->_parent)
        n->_boundsDirty = true;
}

// This node's own _bounds stay valid, since they are in its local space. Only the parent's box
// depends on where the node sits.
void Node::invalidateTransform() {
    _transformDirty = true;
    invalidateWorldDown();
    if (_parent)
        _parent->invalidateBounds();
}

void Node::invalidateWorldDown() {
    // Descendants of a dirty node are already dirty, because globalTransform() cannot clean a node
    // without cleaning its parent first.
    if (_worldDirty)
        return;
    _worldDirty = true;
    for (const auto& child : _children)
        child->invalidateWorldDown();
    // The mask lives in this node's space, so its world transform goes stale with it although it
    // is not in _children.
    if (_mask)
        _mask->invalidateWorldDown();
}

void Node::setClipRect(std::optional<Rect> rect) {
    if (rect == _clipRect)
        return;
    _clipRect = rect;
    invalidateBounds();
}

// The previous mask is destroyed by the assignment, so a pointer returned by an earlier call must
// not be used afterwards. No childChanged() notice is sent.
Node* Node::setMask(std::unique_ptr<Node> mask) {
    ENGINE_ASSERT(!mask || !mask->_parent, "setMask with a node that has a parent: removeChild it first");
    ENGINE_ASSERT(!mask || !mask->isAncestorOf(*this), "setMask would make a cycle");
    if (_mask) {
        _mask->_parent = nullptr;
        _mask->_isMask = false;
    }
    _mask = std::move(mask);
    if (_mask) {
        _mask->_parent = this;
        _mask->_isMask = true;
        _mask->invalidateWorldDown();
    }
    invalidateBounds();
    return _mask.get();
}

Node& Node::root() {
    Node* n = this;
    while (n->_parent)
        n = n->_parent;
    return *n;
}

bool Node::isAncestorOf(const Node& other) const {
    for (const Node* n = &other; n; n = n->_parent)
        if (n == this)
            return true;
    return false;
}

void Node::setX(float x) {
    if (x == _x)
        return;
    _x = x;
    invalidateTransform();
}

void Node::setY(float y) {
    if (y == _y)
        return;
    _y = y;
    invalidateTransform();
}

void Node::setPosition(float x, float y) {
    setX(x);
    setY(y);
}

void Node::setPivot(float x, float y) {
    if (x == _pivotX && y == _pivotY)
        return;
    _pivotX = x;
    _pivotY = y;
    invalidateTransform();
}

// Bounds from x = 10 with width 40 give a pivot x of 30. The position is left alone, so the
// content shifts until its centre lies at (x, y).
void Node::centrePivot() {
    Rect b = localBounds();
    setPivot(b.x + b.width / 2, b.y + b.height / 2);
}

void Node::setScaleX(float s) {
    if (s == _scaleX)
        return;
    _scaleX = s;
    invalidateTransform();
}

void Node::setScaleY(float s) {
    if (s == _scaleY)
        return;
    _scaleY = s;
    invalidateTransform();
}

void Node::setScale(float s) {
    if (s == _scaleX && s == _scaleY)
        return;
    _scaleX = s;
    _scaleY = s;
    invalidateTransform();
}

void Node::setRotation(float degrees) {
    if (!std::isfinite(degrees))
        return;
    // fmod keeps the sign of its input: 725 becomes 5, while -90 stays -90 and needs the added
    // turn to become 270.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    // A tiny negative angle plus 360 rounds to exactly 360 in float, which would break the [0,
    // 360) range.
    if (wrapped >= 360.0f)
        wrapped = 0.0f;
    if (wrapped == _rotation)
        return;
    _rotation = wrapped;
    invalidateTransform();
}

void Node::setVisible(bool visible) {
    if (visible == _visible)
        return;
    _visible = visible;
    if (!_parent)
        return;
    _parent->invalidateBounds();
    // The parent is told directly, because notifyResized() stays silent for a hidden node and
    // hiding would go unreported.
    if (!_removalPending && !_isMask)
        _parent->childChanged(*this, ChildChange::Resized);
}

void Node::setAlpha(float alpha) {
    // NaN is handled apart, as std::clamp would pass it through. Alpha feeds neither transforms
    // nor bounds, so nothing is invalidated.
    _alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

const Affine& Node::localTransform() const {
    if (_transformDirty) {
        float radians = _rotation * std::numbers::pi_v<float> / 180.0f;
        float cs = std::cos(radians), sn = std::sin(radians);
        Affine m{cs * _scaleX, sn * _scaleX, -sn * _scaleY, cs * _scaleY, 0, 0};
        // The translation is chosen so that the pivot lands on (x, y). With scale 2, no rotation,
        // pivot (10, 5) and position (100, 50), the pivot scales to (20, 10), so the translation
        // is (80, 40).
        Vec2 p = m.apply({_pivotX, _pivotY});
        m.tx = _x - p.x;
        m.ty = _y - p.y;
        _localTransform = m;
        _transformDirty = false;
    }
    return _localTransform;
}

const Affine& Node::globalTransform() const {
    if (_worldDirty) {
        // The parent is brought up to date first, which keeps the dirty flags' rule.
        _worldTransform = _parent ? _parent->globalTransform() * localTransform() : localTransform();
        _worldDirty = false;
    }
    return _worldTransform;
}

// The target's own transform is not applied when the target is an ancestor. Passing the root
// therefore leaves out the root's transform, while null includes it.
Affine Node::transformTo(const Node* target) const {
    if (!target)
        return globalTransform();
    if (target == _parent)
        return localTransform();
    Affine m;
    const Node* n = this;
    // Each ancestor's transform goes on the left, since it acts after those below it. When the
    // target is this node the loop does not run and the identity is returned.
    for (; n && n != target; n = n->_parent)
        m = n->localTransform() * m;
    if (n == target)
        return m;
    // `target` is not an ancestor: go through the stage.
    return target->globalTransform().inverted() * globalTransform();
}

Vec2 Node::localToGlobal(Vec2 local) const {
    return globalTransform().apply(local);
}

Vec2 Node::globalToLocal(Vec2 global) const {
    return globalTransform().inverted().apply(global);
}

namespace {

// Whether a transform maps axis-aligned boxes onto boxes exactly (no rotation but quarter turns,
// no skew), so that the box of a transformed box is no larger than the transformed parts' box.
bool keepsAxes(const Affine& m) {
    float scale = std::abs(m.a) + std::abs(m.b) + std::abs(m.c) + std::abs(m.d);
    // Relative to the matrix's size, so a scaled node is judged like an unscaled one. The cosine
    // of 90 degrees comes out near -4e-8 in float, not zero, and must still count as a quarter
    // turn.
    float tolerance = 1e-6f * scale;
    return (std::abs(m.b) <= tolerance && std::abs(m.c) <= tolerance) ||
           (std::abs(m.a) <= tolerance && std::abs(m.d) <= tolerance);
}

} // namespace

const Rect& Node::localBounds() const {
    if (_boundsDirty) {
        _bounds = computeBounds(Affine{});
        _boundsDirty = false;
    }
    return _bounds;
}

Rect Node::bounds(const Node* target) const {
    if (target == this)
        return localBounds();
    return boundsUnder(transformTo(target));
}

Rect Node::boundsUnder(const Affine& toTarget) const {
    const Rect& local = localBounds();
    if (keepsAxes(toTarget))
        return local.isEmpty() ? Rect{} : toTarget.applyToRect(local);
    // Boxing a box again would inflate it. A 10 by 10 child turned 45 degrees has a box of about
    // 14.1; turning that box another 45 degrees gives 20, while the child itself, now at 90
    // degrees, measures 10.
    return computeBounds(toTarget);
}

// Children are measured through localBounds() even on the exact path, so that a measured node's
// visible children are measured too (the rule that lets invalidateBounds() stop early).
Rect Node::computeBounds(const Affine& toTarget) const {
    Rect result;
    Rect own = contentBounds();
    if (!own.isEmpty())
        result = toTarget.applyToRect(own);
    for (const auto& child : _children) {
        if (!child->_visible || child->_removalPending)
            continue;
        Rect b = child->boundsUnder(toTarget * child->localTransform());
        if (_clipRect)
            b = b.intersection(toTarget.applyToRect(*_clipRect));
        result = result.united(b);
    }
    if (_mask)
        result = result.intersection(_mask->boundsUnder(toTarget * _mask->localTransform()));
    return result.isEmpty() ? Rect{} : result;
}

bool Node::hitsContent(Vec2 local) const {
    Rect own = contentBounds();
    return !own.isEmpty() && own.contains(local);
}

// Ancestors contribute only their transforms: their visibility, clips and masks are not consulted
// when the test starts below the root.
Node* Node::hitTest(Vec2 global) {
    Affine toParent = _parent ? _parent->globalTransform() : Affine{};
    return hitTestLocal(toParent.inverted().apply(global));
}

// Whether a point of this node's space lies on its mask's visible content.
bool Node::maskHits(Vec2 local) const {
    const Node& m = *_mask;
    if (!m._visible)
        return false;
    Vec2 inMask = m.localTransform().inverted().apply(local);
    // The mask's own content gets the precise virtual test, but its children count by their boxes.
    // Their touchable flags play no part.
    if (m.hitsContent(inMask))
        return true;
    for (const auto& child : m._children) {
        if (!child->_visible || child->_removalPending)
            continue;
        Rect b = child->bounds(&m);
        if (b.contains(inMask)) // a mask's own parts are measured, not hit-tested
            return true;
    }
    return false;
}

// `p` is in the parent's space.
Node* Node::hitTestLocal(Vec2 inParent) {
    if (!_visible || !_touchable || _removalPending)
        return nullptr;
    Vec2 local = localTransform().inverted().apply(inParent);
    if (_clipRect && !_clipRect->contains(local))
        return nullptr;
    if (_mask && !maskHits(local))
        return nullptr;
    // The last child is drawn on top, so it is asked first. This node's own content lies beneath
    // its children and comes after them.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it)
        if (Node* hit = (*it)->hitTestLocal(local))
            return hit;
    if (hitsContent(local))
        return this;
    if (_minTouchSize.x > 0.0f || _minTouchSize.y > 0.0f) {
        Rect b = localBounds();
        if (b.isEmpty() && contentBounds().isEmpty())
            return nullptr;
        // The minimum is divided by this node's scale to get local units: 44 at scale 0.5 becomes
        // 88, so a box from 0 to 20 is widened to -34 to 54. The lower limit on the scale avoids
        // dividing by zero. Clip and mask were checked earlier, so they also cut the enlarged
        // area.
        float w = std::max(b.width, _minTouchSize.x / std::max(std::abs(_scaleX), 1e-6f));
        float h = std::max(b.height, _minTouchSize.y / std::max(std::abs(_scaleY), 1e-6f));
        Rect area{b.x + b.width / 2 - w / 2, b.y + b.height / 2 - h / 2, w, h};
        if (area.contains(local))
            return this;
    }
    return nullptr;
}

// Ids count up per node and are not reused on removal, so an old id cannot remove a newer
// listener. They mean nothing on another node.
Node::ListenerId Node::addEventListener(std::string name, Listener listener) {
    ListenerId id = _nextListenerId++;
    _listeners.push_back({id, std::move(name), std::move(listener)});
    return id;
}

void Node::removeEventListener(ListenerId id) {
    std::erase_if(_listeners, [&](const ListenerEntry& e) { return e.id == id; });
}

void Node::removeEventListeners(std::string_view name) {
    std::erase_if(_listeners, [&](const ListenerEntry& e) { return e.name == name; });
}

bool Node::hasEventListener(std::string_view name) const {
    return std::any_of(_listeners.begin(), _listeners.end(), [&](const auto& e) { return e.name == name; });
}

void Node::dispatchEvent(Event event) {
    // The chain is fixed before any listener runs; a node a listener destroys is skipped.
    struct Hop {
        Node* node;
        WeakLifetime alive;
    };
    std::vector<Hop> chain;
    for (Node* n = this; n; n = n->_parent) {
        chain.push_back({n, n->_lifetime.weak()});
        if (event.bubbles == Bubbles::No)
            break;
    }
    event.target = this;
    for (const Hop& hop : chain) {
        if (!hop.alive.isAlive())
            continue;
        // Copied because a listener may add or remove listeners here, which would disturb the loop
        // and could destroy the function being run. A listener removed meanwhile still runs this
        // time, and an added one waits for the next dispatch.
        std::vector<Listener> listeners;
        for (const auto& entry : hop.node->_listeners)
            if (entry.name == event.name)
                listeners.push_back(entry.listener);
        event.currentTarget = hop.node;
        for (auto& listener : listeners) {
            listener(event);
            // Only this node's remaining listeners are dropped; ancestors still alive get their
            // turn.
            if (!hop.alive.isAlive())
                break;
        }
        // Checked after the whole node is served, so stopping the event holds back the ancestors
        // but not the other listeners here.
        if (event.isStopped())
            return;
    }
}

std::string Node::describe() const {
    return "Node";
}

std::string Node::dumpTree() const {
    std::string out;
    appendDump(out, 0);
    return out;
}

// Only numbers and flags pass through the fixed buffer; kind and name go straight into the string
// and are not cut. A mask shows as a flag, without its subtree.
void Node::appendDump(std::string& out, int depth) const {
    char line[160];
    std::snprintf(line, sizeof line, " (%.1f, %.1f)%s%s%s", _x, _y, _visible ? "" : " hidden",
                  _touchable ? "" : " untouchable", _mask ? " masked" : "");
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += describe();
    if (!_name.empty())
        out += " \"" + _name + "\"";
    out += line;
    out += '\n';
    for (const auto& child : _children)
        child->appendDump(out, depth + 1);
}

} // namespace engine
