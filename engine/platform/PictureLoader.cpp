#include "engine/platform/PictureLoader.h"

#include "engine/core/UiTaskQueue.h"
#include "engine/platform/PictureCodec.h"

#include <fstream>
#include <iterator>

namespace engine {
namespace {

bool isWebAddress(std::string_view address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

} // namespace

HttpRequestId PictureLoader::load(const std::string& address, std::function<void(Pixels)> onLoaded) {
    if (isWebAddress(address)) {
        // The codec outlives every request of the loader's owner; the callback runs on the UI thread.
        return _http.get(address, [&codec = _codec, onLoaded = std::move(onLoaded)](HttpResult reply) {
            if (!reply)
                return;
            const std::string& body = reply->body;
            auto pixels = codec.decodePng(std::span<const std::uint8_t>(
                reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
            if (pixels && onLoaded)
                onLoaded(std::move(pixels.value()));
        });
    }
    std::ifstream in(address, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto pixels = _codec.decodePng(bytes);
    if (!in.bad() && pixels && onLoaded)
        _queue.post([onLoaded = std::move(onLoaded), pixels = std::move(pixels.value())]() mutable {
            onLoaded(std::move(pixels));
        });
    return 0;
}

} // namespace engine
