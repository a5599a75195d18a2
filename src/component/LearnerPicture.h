// LearnerPicture: a learner's profile picture fetched from the picture server by server id,
// shown as a disc inside a round frame. A picture that cannot be fetched leaves the frame empty.
// Board items, messages and the profile screen's posts show their writers this way.
#pragma once

#include "engine/display/Node.h"
#include "engine/platform/HttpClient.h"

#include <string>

namespace engine {
class Image;
struct UiContext;
} // namespace engine

namespace app {

class LearnerPicture final : public engine::Node {
public:
    static constexpr const char* FRAME = "profile_circle";
    // The picture fills this part of the frame, inside its ring.
    static constexpr float PICTURE_PART = 0.84f;

    // `size`: the frame's width and height in units. An empty id fetches nothing.
    LearnerPicture(engine::UiContext& ui, const std::string& uniqId, float size,
                   const std::string& frame = FRAME);
    // A fetch still on its way is stopped.
    ~LearnerPicture() override;

    [[nodiscard]] bool hasPicture() const;
    [[nodiscard]] float size() const { return _size; }

    [[nodiscard]] engine::Rect contentBounds() const override { return {0, 0, _size, _size}; }
    [[nodiscard]] std::string describe() const override { return "LearnerPicture"; }

private:
    void fetch(engine::UiContext& ui, const std::string& uniqId);

    float _size;
    engine::Image* _picture = nullptr;
    engine::HttpRequestId _request = 0;
};

} // namespace app
