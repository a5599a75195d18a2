// Attachments: what a slot shows. Region and mesh attachments draw pictures; the other kinds
// carry geometry for the application (hit areas, paths, points, clip outlines).
#pragma once

#include "engine/core/Geometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::skeleton {

// Opaque renderer object (a texture of the display framework). The runtime only compares and
// passes it on; the attachment loader decides what it points to.
using TextureHandle = const void*;

enum class AttachmentKind { Region, Mesh, BoundingBox, Path, Point, Clipping };

// Where a picture lies in its atlas, as the attachment loader found it. Sizes and positions are
// pixels of the page; the layout is that of docs/atlas-format.md.
struct AtlasRegion {
    struct Frame {
        float x = 0.0f; // zero or negative: minus where the trimmed picture starts
        float y = 0.0f;
        float width = 0.0f; // untrimmed size
        float height = 0.0f;
    };

    TextureHandle page = nullptr; // the atlas page's texture
    float pageWidth = 0.0f;
    float pageHeight = 0.0f;
    float x = 0.0f; // top-left on the page
    float y = 0.0f;
    float width = 0.0f; // the picture as shown (not rotated), trimmed
    float height = 0.0f;
    bool rotated = false; // stored turned 90 degrees clockwise
    std::optional<Frame> frame;
};

// A texture-coordinate rectangle: (u, v) and (u2, v2) are its two corners; `rotated` says the
// picture lies turned in the texture. How the corners map to the picture's corners is the
// attachment kind's rule (see RegionAttachment and MeshAttachment).
struct UvRect {
    float u = 0.0f;
    float v = 0.0f;
    float u2 = 1.0f;
    float v2 = 1.0f;
    bool rotated = false;
    friend bool operator==(const UvRect&, const UvRect&) = default;
};

// The part of a picture that holds pixels, in the texture's orientation: for a rotated region,
// width and height (trimmed and untrimmed) are those of the stored, turned picture. The offset
// is where the trimmed pixels start inside the untrimmed picture, in the picture's orientation.
struct RegionLayout {
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float originalWidth = 0.0f;
    float originalHeight = 0.0f;
    friend bool operator==(const RegionLayout&, const RegionLayout&) = default;
};

class Attachment {
public:
    Attachment(AttachmentKind kind, std::string name)
        : _kind(kind)
        , _name(std::move(name)) {}
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    [[nodiscard]] AttachmentKind kind() const { return _kind; }
    [[nodiscard]] const std::string& name() const { return _name; }

private:
    AttachmentKind _kind;
    std::string _name;
};

// A picture drawn as one quad placed on the slot's bone. Its texture coordinates are first those
// of the region as a texture of its own, then placed on the page, which is what gets drawn.
class RegionAttachment final : public Attachment {
public:
    explicit RegionAttachment(std::string name)
        : Attachment(AttachmentKind::Region, std::move(name)) {}

    // The loader's part: texture, texture coordinates and trimming.
    void setRegion(const AtlasRegion& region);
    [[nodiscard]] TextureHandle texture() const { return _texture; }
    [[nodiscard]] const UvRect& uvRect() const { return _uvRect; }
    [[nodiscard]] const RegionLayout& layout() const { return _layout; }

    // The skeleton's part, in the bone's space (y up); width and height cover the untrimmed picture.
    std::string path;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f; // degrees, counter-clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
    Color color;

    // Call once the fields above are set: places the quad and its texture coordinates.
    void updateQuad();

    // Corners in bone space and their texture coordinates on the page, in the order top-left,
    // top-right, bottom-right, bottom-left of the picture. Valid after updateQuad().
    [[nodiscard]] const std::array<Vec2, 4>& corners() const { return _corners; }
    [[nodiscard]] const std::array<Vec2, 4>& uvs() const { return _uvs; }

private:
    TextureHandle _texture = nullptr;
    UvRect _uvRect;
    RegionLayout _layout;
    Rect _onPage{0.0f, 0.0f, 1.0f, 1.0f}; // the region's stored area, in page coordinates
    std::array<Vec2, 4> _corners{};
    std::array<Vec2, 4> _uvs{};
};

// A picture drawn as triangles from the whole atlas page; vertices are in the bone's space.
class MeshAttachment final : public Attachment {
public:
    explicit MeshAttachment(std::string name)
        : Attachment(AttachmentKind::Mesh, std::move(name)) {}

    void setRegion(const AtlasRegion& region);
    [[nodiscard]] TextureHandle texture() const { return _texture; }
    [[nodiscard]] const UvRect& uvRect() const { return _uvRect; }
    [[nodiscard]] const RegionLayout& layout() const { return _layout; }

    std::string path;
    std::vector<Vec2> vertices;  // bone space, y up
    std::vector<Vec2> regionUvs; // 0..1 over the picture as shown, v pointing down
    std::vector<std::uint16_t> triangles;
    Color color;

    // Call once regionUvs are set: maps them into the page.
    void updateUvs();
    [[nodiscard]] const std::vector<Vec2>& uvs() const { return _uvs; }

private:
    TextureHandle _texture = nullptr;
    UvRect _uvRect;
    RegionLayout _layout;
    std::vector<Vec2> _uvs;
};

// An outline in the bone's space: hit areas for the application.
class BoundingBoxAttachment final : public Attachment {
public:
    explicit BoundingBoxAttachment(std::string name)
        : Attachment(AttachmentKind::BoundingBox, std::move(name)) {}
    std::vector<Vec2> vertices;
};

class PathAttachment final : public Attachment {
public:
    explicit PathAttachment(std::string name)
        : Attachment(AttachmentKind::Path, std::move(name)) {}
    std::vector<Vec2> vertices;
    bool closed = false;
};

class PointAttachment final : public Attachment {
public:
    explicit PointAttachment(std::string name)
        : Attachment(AttachmentKind::Point, std::move(name)) {}
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
};

// A clip outline from its slot up to `endSlot` in draw order. Read and kept for the application;
// the triangle output does not clip.
class ClippingAttachment final : public Attachment {
public:
    explicit ClippingAttachment(std::string name)
        : Attachment(AttachmentKind::Clipping, std::move(name)) {}
    std::vector<Vec2> vertices;
    int endSlot = -1;
};

} // namespace engine::skeleton
