// ToastSink: the one thing the reward manager needs from the toast strip: show a few notices,
// each an icon and a title, for some seconds. The toast strip implements it.
#pragma once

#include <string>
#include <vector>

namespace app {

struct ToastEntry {
    std::string icon; // a picture name, "historyGold" for gold
    std::string title;
    friend bool operator==(const ToastEntry&, const ToastEntry&) = default;
};

class ToastSink {
public:
    static constexpr double DEFAULT_SECONDS = 3.0;

    virtual ~ToastSink() = default;
    virtual void showItem(const std::vector<ToastEntry>& entries, double seconds = DEFAULT_SECONDS) = 0;
};

} // namespace app
