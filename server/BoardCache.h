// BoardCache: board-list pages as sent, each good while its listing's version stands. A write
// to a board moves the version, so its old pages are never served again.
#pragma once

#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace server {

class BoardCache {
public:
    // Pages beyond this are read each time: learners page back a few screens at most.
    static constexpr std::int64_t DEEPEST_CACHED_PAGE = 20;
    static constexpr std::size_t MAX_PAGES = 4096;

    [[nodiscard]] std::shared_ptr<const std::string> find(const std::string& listing, std::uint64_t version,
                                                          std::int64_t pageNo, int perPage) const;
    void store(const std::string& listing, std::uint64_t version, std::int64_t pageNo, int perPage,
               std::shared_ptr<const std::string> body);

private:
    struct Entry {
        std::uint64_t version = 0;
        std::shared_ptr<const std::string> body;
    };
    static std::string keyOf(const std::string& listing, std::int64_t pageNo, int perPage);

    mutable std::shared_mutex _mutex;
    std::unordered_map<std::string, Entry> _pages;
};

} // namespace server
