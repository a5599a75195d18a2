#include "server/BoardCache.h"

#include <mutex>

namespace server {

std::string BoardCache::keyOf(const std::string& listing, std::int64_t pageNo, int perPage) {
    return listing + '/' + std::to_string(pageNo) + '/' + std::to_string(perPage);
}

std::shared_ptr<const std::string> BoardCache::find(const std::string& listing, std::uint64_t version,
                                                    std::int64_t pageNo, int perPage) const {
    if (pageNo > DEEPEST_CACHED_PAGE)
        return nullptr;
    const std::string key = keyOf(listing, pageNo, perPage);
    std::shared_lock lock(_mutex);
    const auto found = _pages.find(key);
    if (found == _pages.end() || found->second.version != version)
        return nullptr;
    return found->second.body;
}

void BoardCache::store(const std::string& listing, std::uint64_t version, std::int64_t pageNo, int perPage,
                       std::shared_ptr<const std::string> body) {
    if (pageNo > DEEPEST_CACHED_PAGE)
        return;
    std::string key = keyOf(listing, pageNo, perPage);
    std::unique_lock lock(_mutex);
    auto found = _pages.find(key);
    if (found != _pages.end()) {
        // A slower reader of an older version must not replace a newer page.
        if (found->second.version <= version)
            found->second = Entry{version, std::move(body)};
        return;
    }
    // Every page_no and per_page a client invents would otherwise stay; starting over is rare
    // and costs one read per page.
    if (_pages.size() >= MAX_PAGES)
        _pages.clear();
    _pages.emplace(std::move(key), Entry{version, std::move(body)});
}

} // namespace server
