#include "engine/platform/PictureLoader.h"

#include "engine/core/UiTaskQueue.h"
#include "engine/platform/PictureCodec.h"
#include "protocol/Limits.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

bool isWebAddress(std::string_view address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Pictures fetched from the network are small (profile pictures are 142 x 142). A damaged or
// hostile header must not make the app reserve a gigabyte before the decoder notices, so the
// size its header claims is checked first.
bool claimsFetchableSize(std::string_view bytes) {
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0 || bytes.substr(12, 4) != "IHDR")
        return true; // not a PNG header at all: the codec reports it
    const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
    return bigEndian32(header + 16) <= MAX_FETCHED_PICTURE_SIDE &&
           bigEndian32(header + 20) <= MAX_FETCHED_PICTURE_SIDE;
}

} // namespace

HttpRequestId PictureLoader::load(const std::string& address, std::function<void(Pixels)> onLoaded) {
    if (isWebAddress(address)) {
        // The codec outlives every request of the loader's owner; the callback runs on the UI thread.
        // A profile picture is at most what the server stores; anything longer is not one.
        return _http.get(
            address,
            [&codec = _codec, onLoaded = std::move(onLoaded)](HttpResult reply) {
                if (!reply)
                    return;
                const std::string& body = reply->body;
                if (!claimsFetchableSize(body))
                    return;
                auto pixels = codec.decodePng(std::span<const std::uint8_t>(
                    reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
                if (pixels && onLoaded)
                    onLoaded(std::move(pixels.value()));
            },
            protocol::MAX_PICTURE_BYTES);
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
