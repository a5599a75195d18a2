// Node: the display tree. A parent owns its children; child order is draw order. Custom nodes
// draw through the render context in their own local space. World transforms and bounds are
// cached and recomputed only after something that changes them.
#pragma once

#include "engine/core/Affine.h"
#include "engine/core/Geometry.h"
#include "engine/core/Lifetime.h"
#include "engine/display/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RenderContext;

// What childChanged() reports. Shown and hidden children count as resized: their bounds enter
// or leave the parent's.
enum class ChildChange { Added, Removed, Resized };

class Node {
public:
    using Listener = std::function<void(Event&)>;
    using ListenerId = std::uint64_t;

    Node() = default;
    explicit Node(std::string name)
        : _name(std::move(name)) {}
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- tree
    Node& addChild(std::unique_ptr<Node> child);
    Node& addChildAt(std::unique_ptr<Node> child, std::size_t index);
    template <typename T, typename... Args>
    T& emplaceChild(Args&&... args) {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *child;
        addChild(std::move(child));
        return ref;
    }
    [[nodiscard]] std::unique_ptr<Node> removeChild(Node& child);
    void removeAllChildren();
    // Detaches and destroys this node after the current dispatch or frame; until then it is
    // neither drawn nor touched. Safe inside a listener, a tween step or a touch handler.
    void removeFromParentLater();
    [[nodiscard]] bool isRemovalPending() const { return _removalPending; }
    void setChildIndex(Node& child, std::size_t index);
    [[nodiscard]] std::size_t childIndex(const Node& child) const;
    [[nodiscard]] Node* parent() const { return _parent; }
    [[nodiscard]] std::size_t numChildren() const { return _children.size(); }
    [[nodiscard]] Node& childAt(std::size_t index) const { return *_children.at(index); }
    [[nodiscard]] const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
    [[nodiscard]] Node* childByName(std::string_view name) const;
    // Depth first, this node included.
    [[nodiscard]] Node* findByName(std::string_view name);
    [[nodiscard]] Node& root();
    [[nodiscard]] bool isAncestorOf(const Node& other) const;

    // --- properties
    [[nodiscard]] const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    [[nodiscard]] float x() const { return _x; }
    [[nodiscard]] float y() const { return _y; }
    [[nodiscard]] Vec2 position() const { return {_x, _y}; }
    void setX(float x);
    void setY(float y);
    void setPosition(float x, float y);
    void setPosition(Vec2 p) { setPosition(p.x, p.y); }
    [[nodiscard]] float pivotX() const { return _pivotX; }
    [[nodiscard]] float pivotY() const { return _pivotY; }
    void setPivot(float x, float y);
    // Pivot at the centre of the local bounds.
    void centrePivot();
    [[nodiscard]] float scaleX() const { return _scaleX; }
    [[nodiscard]] float scaleY() const { return _scaleY; }
    void setScaleX(float s);
    void setScaleY(float s);
    void setScale(float s);
    // Degrees, kept in [0, 360).
    [[nodiscard]] float rotation() const { return _rotation; }
    void setRotation(float degrees);
    // In [0, 1].
    [[nodiscard]] float alpha() const { return _alpha; }
    void setAlpha(float alpha);
    // Multiplies the colour of this node and its subtree; white is no tint.
    [[nodiscard]] Color tint() const { return _tint; }
    void setTint(Color tint) { _tint = tint; }
    [[nodiscard]] bool isVisible() const { return _visible; }
    void setVisible(bool visible);
    // An untouchable node and its subtree never receive touches.
    [[nodiscard]] bool isTouchable() const { return _touchable; }
    void setTouchable(bool touchable) { _touchable = touchable; }
    // Touches inside a rectangle of at least this logical size, centred on the node, hit it.
    [[nodiscard]] Vec2 minTouchSize() const { return _minTouchSize; }
    void setMinTouchSize(Vec2 size) { _minTouchSize = size; }
    // Clips drawing and touches of this node's subtree to a rectangle of its local space.
    [[nodiscard]] const std::optional<Rect>& clipRect() const { return _clipRect; }
    void setClipRect(std::optional<Rect> rect);
    // Shows this node and its subtree only where `mask` covers them (its alpha: a circle, a
    // picture, any subtree), and touches outside the mask miss. The mask is drawn in this node's
    // space; it is owned here and is not a child (not drawn, touched or laid out on its own).
    // Returns the mask, or null when `mask` is null (which removes any mask).
    Node* setMask(std::unique_ptr<Node> mask);
    [[nodiscard]] Node* mask() const { return _mask.get(); }
    [[nodiscard]] bool isMask() const { return _isMask; }

    // --- geometry
    [[nodiscard]] const Affine& localTransform() const;
    // Local space to the space of `target` (null: the root, i.e. the stage).
    [[nodiscard]] Affine transformTo(const Node* target) const;
    // Local space to the root's parent space; kept until this node or an ancestor moves.
    [[nodiscard]] const Affine& globalTransform() const;
    [[nodiscard]] Vec2 localToGlobal(Vec2 local) const;
    [[nodiscard]] Vec2 globalToLocal(Vec2 global) const;
    // Content of this node alone, in its local space (empty for plain containers). A subclass
    // whose answer changes calls notifyResized() or invalidateBounds().
    [[nodiscard]] virtual Rect contentBounds() const { return {}; }
    // Whether this node's own content fills contentBounds() with fully opaque pixels (a
    // backdrop): the renderer skips what lies wholly beneath it.
    [[nodiscard]] virtual bool isOpaque() const { return false; }
    // This node and its visible subtree in the space of `target` (null: the stage).
    [[nodiscard]] Rect bounds(const Node* target) const;
    // The same in this node's own space; kept until something in the subtree changes.
    [[nodiscard]] const Rect& localBounds() const;
    // Size in the parent's space.
    [[nodiscard]] float width() const { return bounds(_parent).width; }
    [[nodiscard]] float height() const { return bounds(_parent).height; }

    // --- hit testing: the deepest visible, touchable node under a point of the stage.
    [[nodiscard]] Node* hitTest(Vec2 global);
    // Whether a point of the local space touches this node's own content.
    [[nodiscard]] virtual bool hitsContent(Vec2 local) const;

    // --- events
    ListenerId addEventListener(std::string name, Listener listener);
    void removeEventListener(ListenerId id);
    void removeEventListeners(std::string_view name);
    [[nodiscard]] bool hasEventListener(std::string_view name) const;
    // Runs this node's listeners, then its ancestors' while the event bubbles and is not stopped.
    // Listeners may destroy any node, the dispatcher included.
    void dispatchEvent(Event event);
    void dispatchEvent(std::string name) { dispatchEvent(Event{std::move(name)}); }

    // Dies with the node: asynchronous work that touches this node captures lifetime().weak().
    [[nodiscard]] const Lifetime& lifetime() const { return _lifetime; }

    // Draws this node's own content in local space; the renderer draws the children after it.
    virtual void draw(RenderContext& context) const {}
    // Runs the removals queued by removeFromParentLater() in this subtree.
    void flushPendingRemovals();

    // Debug text of the subtree: one line per node with its kind, name and position.
    [[nodiscard]] std::string dumpTree() const;
    [[nodiscard]] virtual std::string describe() const;

protected:
    void invalidateTransform();
    // The content bounds changed but the parent need not hear of it (a figure that moves every
    // frame must not lay its parent out again each time).
    void invalidateBounds();
    // A child was added or removed, shown or hidden, or its size changed; position, scale and
    // rotation are the parent's business and send nothing. A node's size follows from its
    // children, so by default the notice goes on up as this node's own resize. Runs at once:
    // there is no per-frame check.
    virtual void childChanged(Node& child, ChildChange change);
    // Subclasses call this when their own content bounds change (text, picture, set size).
    void notifyResized();

private:
    Node* hitTestLocal(Vec2 local);
    [[nodiscard]] bool maskHits(Vec2 local) const;
    void invalidateWorldDown();
    // The subtree's bounds after `toTarget`: the cached box when `toTarget` keeps axes, else
    // the exact union of the transformed parts.
    [[nodiscard]] Rect boundsUnder(const Affine& toTarget) const;
    [[nodiscard]] Rect computeBounds(const Affine& toTarget) const;
    void markPendingUp();
    void appendDump(std::string& out, int depth) const;

    struct ListenerEntry {
        ListenerId id;
        std::string name;
        Listener listener;
    };

    std::string _name;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<ListenerEntry> _listeners;
    ListenerId _nextListenerId = 1;
    float _x = 0.0f;
    float _y = 0.0f;
    float _pivotX = 0.0f;
    float _pivotY = 0.0f;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    float _alpha = 1.0f;
    Color _tint;
    bool _visible = true;
    bool _touchable = true;
    bool _removalPending = false;
    bool _pendingBelow = false;
    Vec2 _minTouchSize;
    std::optional<Rect> _clipRect;
    std::unique_ptr<Node> _mask;
    bool _isMask = false;
    mutable Affine _localTransform;
    mutable Affine _worldTransform;
    mutable Rect _bounds;
    mutable bool _transformDirty = true;
    // A dirty node's descendants are dirty too, so marking stops at the first dirty one.
    mutable bool _worldDirty = true;
    // A dirty node's ancestors are dirty too (a node is measured after its visible children).
    mutable bool _boundsDirty = true;
    Lifetime _lifetime;
};

} // namespace engine
