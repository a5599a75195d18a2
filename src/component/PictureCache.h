// PictureCache: pictures at web addresses (the learners' profile pictures), each fetched once and
// shared by every node that shows it while the cache lives. A picture that fails to arrive stays
// absent: its place is left empty and nothing asks again.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/display/Texture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class PictureCodec;
class PictureLoader;
} // namespace engine

namespace app {

class ExtPicLoader;

class PictureCache final {
public:
    using Ready = std::function<void(const engine::TexturePtr&)>;

    // Fetches through the installed HTTP client and codec; fetches nothing before the application runs.
    PictureCache();
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture once it has arrived, else null.
    [[nodiscard]] engine::TexturePtr find(const std::string& url) const;
    // Asks for the picture unless it was asked for already; `onReady` runs later, on the UI thread,
    // when it arrives (never inside this call, and never for a picture that does not come).
    void request(const std::string& url, Ready onReady);
    // Addresses asked for so far.
    [[nodiscard]] std::size_t requestedCount() const { return _entries.size(); }

private:
    struct Entry {
        engine::TexturePtr texture;
        std::vector<Ready> waiting;
    };

    void arrived(const std::string& url, engine::TexturePtr texture);

    std::map<std::string, Entry, std::less<>> _entries;
    std::unique_ptr<engine::PictureCodec> _ownCodec;
    std::unique_ptr<engine::PictureLoader> _loader;
    std::unique_ptr<ExtPicLoader> _pictures;
    engine::Lifetime _lifetime;
};

} // namespace app
