/*
 * Counts failed logins per key and works out how long the next attempt must wait. Callers ask
 * wait() before an attempt and report its outcome through failed() or succeeded(); a mutex guards
 * the shared table.
 */
#include "server/LoginBackoff.h"

namespace server {

std::optional<std::chrono::seconds> LoginBackoff::wait(const std::string& key, Clock::Time now) {
    std::lock_guard lock(_mutex);
    const auto found = _records.find(key);
    if (found == _records.end() || found->second.until <= now)
        return std::nullopt;
    // Rounded up, so 1.2 seconds left is reported as 2 and never as 0.
    return std::chrono::ceil<std::chrono::seconds>(found->second.until - now);
}

void LoginBackoff::failed(const std::string& key, Clock::Time now) {
    std::lock_guard lock(_mutex);
    if (_records.size() >= _capacity && !_records.contains(key)) {
        // Records whose wait is over and whose run of failures is short matter least.
        std::erase_if(_records, [&](const auto& entry) {
            return entry.second.until <= now && entry.second.failures <= _freeFailures;
        });
        if (_records.size() >= _capacity)
            _records.clear();
    }
    Record& record = _records[key];
    if (record.failures > 0 && now - record.last > LONGEST_WAIT)
        record.failures = 0;
    ++record.failures;
    record.last = now;
    if (record.failures < _freeFailures)
        return;
    // With 3 free failures, the third gives 1 doubling and 2 seconds, the fourth 4. Ten doublings
    // would be 1024 seconds, which LONGEST_WAIT cuts to 900; the cap on doublings also keeps the
    // shift from overflowing.
    const int doublings = std::min(record.failures - _freeFailures + 1, 10);
    record.until = now + std::min<std::chrono::seconds>(std::chrono::seconds(1 << doublings), LONGEST_WAIT);
}

void LoginBackoff::succeeded(const std::string& key) {
    std::lock_guard lock(_mutex);
    _records.erase(key);
}

} // namespace server
