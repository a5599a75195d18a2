// PictureLoader: a picture at an address (http or https) or in a file, decoded to Pixels and
// handed over on the UI thread. A failed fetch or decode calls nothing.
#pragma once

#include "engine/core/Pixels.h"
#include "engine/platform/HttpClient.h"
#include "protocol/Limits.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class PictureCodec;

// Largest side, in pixels, of a picture fetched from a web address (the picture server stores none
// larger); larger ones call nothing, before any pixel is decoded.
inline constexpr std::uint32_t MAX_FETCHED_PICTURE_SIDE = protocol::MAX_PICTURE_SIDE;
class UiTaskQueue;

class PictureLoader {
public:
    PictureLoader(HttpClient& http, const PictureCodec& codec, UiTaskQueue& queue)
        : _http(http)
        , _codec(codec)
        , _queue(queue) {}

    // For a web address returns the request id (cancellable through the HttpClient); 0 for a
    // file or a request that could not start.
    HttpRequestId load(const std::string& address, std::function<void(Pixels)> onLoaded);

private:
    HttpClient& _http;
    const PictureCodec& _codec;
    UiTaskQueue& _queue;
};

} // namespace engine
