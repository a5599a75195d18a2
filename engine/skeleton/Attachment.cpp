#include "engine/skeleton/Attachment.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace engine::skeleton {

namespace {

RegionLayout layoutOf(const AtlasRegion& region) {
    RegionLayout layout;
    layout.width = region.width;
    layout.height = region.height;
    layout.originalWidth = region.width;
    layout.originalHeight = region.height;
    if (region.frame) {
        layout.offsetX = -region.frame->x;
        layout.offsetY = -region.frame->y;
        layout.originalWidth = region.frame->width;
        layout.originalHeight = region.frame->height;
    }
    if (region.rotated) {
        std::swap(layout.width, layout.height);
        std::swap(layout.originalWidth, layout.originalHeight);
    }
    return layout;
}

} // namespace

void RegionAttachment::setRegion(const AtlasRegion& region) {
    _texture = region.page;
    _layout = layoutOf(region);
    const float storedWidth = region.rotated ? region.height : region.width;
    const float storedHeight = region.rotated ? region.width : region.height;
    _onPage = {region.x / region.pageWidth, region.y / region.pageHeight, storedWidth / region.pageWidth,
               storedHeight / region.pageHeight};
    // The region's own texture holds the picture as stored: turned clockwise when rotated, so the
    // picture's top-left sits at the texture's top-right.
    _uvRect = region.rotated ? UvRect{1.0f, 0.0f, 0.0f, 1.0f, true} : UvRect{0.0f, 0.0f, 1.0f, 1.0f, false};
}

void RegionAttachment::updateQuad() {
    // The layout is in texture orientation; the quad is in the picture's.
    float regionWidth = _layout.width;
    float regionHeight = _layout.height;
    float originalWidth = _layout.originalWidth;
    float originalHeight = _layout.originalHeight;
    if (_uvRect.rotated) {
        std::swap(regionWidth, regionHeight);
        std::swap(originalWidth, originalHeight);
    }
    if (originalWidth <= 0.0f || originalHeight <= 0.0f) {
        regionWidth = originalWidth = 1.0f;
        regionHeight = originalHeight = 1.0f;
    }
    const float unitX = width / originalWidth;
    const float unitY = height / originalHeight;
    const float left = -width / 2.0f + _layout.offsetX * unitX;
    const float top = height / 2.0f - _layout.offsetY * unitY;
    const float right = left + regionWidth * unitX;
    const float bottom = top - regionHeight * unitY;

    const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    auto place = [&](float px, float py) {
        px *= scaleX;
        py *= scaleY;
        return Vec2{x + px * cosine - py * sine, y + px * sine + py * cosine};
    };
    _corners = {place(left, top), place(right, top), place(right, bottom), place(left, bottom)};

    // The first corner is always the picture's top-left and the second its bottom-right; when
    // rotated the picture's x axis runs along the texture's v axis.
    const UvRect& r = _uvRect;
    if (r.rotated)
        _uvs = {Vec2{r.u, r.v}, Vec2{r.u, r.v2}, Vec2{r.u2, r.v2}, Vec2{r.u2, r.v}};
    else
        _uvs = {Vec2{r.u, r.v}, Vec2{r.u2, r.v}, Vec2{r.u2, r.v2}, Vec2{r.u, r.v2}};
    for (Vec2& uv : _uvs)
        uv = {_onPage.x + uv.x * _onPage.width, _onPage.y + uv.y * _onPage.height};
}

void MeshAttachment::setRegion(const AtlasRegion& region) {
    _texture = region.page;
    _layout = layoutOf(region);
    const float pw = region.pageWidth;
    const float ph = region.pageHeight;
    if (region.rotated)
        _uvRect = {(region.x + region.height) / pw, (region.y + region.width) / ph, region.x / pw,
                   region.y / ph, true};
    else
        _uvRect = {region.x / pw, region.y / ph, (region.x + region.width) / pw,
                   (region.y + region.height) / ph, false};
}

void MeshAttachment::updateUvs() {
    // A rotated rectangle runs from the stored picture's bottom-right to its top-left on the
    // page: the picture's x axis runs down the page, its y axis from right to left.
    const UvRect& r = _uvRect;
    _uvs.resize(regionUvs.size());
    for (std::size_t i = 0; i < regionUvs.size(); ++i) {
        const Vec2 p = regionUvs[i];
        if (r.rotated)
            _uvs[i] = {r.u + (r.u2 - r.u) * p.y, r.v2 + (r.v - r.v2) * p.x};
        else
            _uvs[i] = {r.u + (r.u2 - r.u) * p.x, r.v + (r.v2 - r.v) * p.y};
    }
}

} // namespace engine::skeleton
