// AuthorPicture: the profile picture of the author of a post, a reply or a message, from the picture
// server, inside its frame (a rounded square, or a circle with the picture cut round). The frame
// stays empty until the picture has arrived, and for a learner without one.
#pragma once

#include "engine/display/Node.h"
#include "engine/display/Texture.h"

#include <string>

namespace engine {
class Image;
struct UiContext;
} // namespace engine

namespace app {

class PictureCache;

class AuthorPicture final : public engine::Node {
public:
    enum class Shape { Square, Circle };
    static constexpr const char* SQUARE_FRAME = "frame_profile";
    static constexpr const char* CIRCLE_FRAME = "profile_circle";

    // `size`: the frame's side; the picture fills it less `inset` on every side.
    AuthorPicture(engine::UiContext& ui, PictureCache& cache, Shape shape, float size, float inset);

    // The picture of the learner with that server id; an empty id shows the frame alone.
    void show(const std::string& uniqId);
    [[nodiscard]] const std::string& uniqId() const { return _uniqId; }
    [[nodiscard]] bool hasPicture() const;

    [[nodiscard]] engine::Rect contentBounds() const override { return {0, 0, _size, _size}; }
    [[nodiscard]] std::string describe() const override { return "AuthorPicture"; }

private:
    void place(const engine::TexturePtr& texture);

    PictureCache& _cache;
    float _size;
    float _inset;
    engine::Image* _picture = nullptr;
    std::string _uniqId;
};

} // namespace app
