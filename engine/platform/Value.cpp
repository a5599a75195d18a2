/*
 * Gives the numeric reading of a value by trying integer, then real, then text, and returns the
 * fallback for other kinds.
 */
#include "engine/platform/Value.h"

#include <charconv>

namespace engine {

double Value::number(double fallback) const {
    if (auto* i = integer())
        return static_cast<double>(*i);
    if (auto* r = real())
        return *r;
    if (auto* t = text()) {
        std::string_view s = *t;
        while (!s.empty() && s.front() == ' ')
            s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ')
            s.remove_suffix(1);
        double parsed = 0.0;
        auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), parsed);
        // The whole trimmed text must parse: "80" gives 80, while "80%" stops early and gives the
        // fallback.
        if (error == std::errc() && end == s.data() + s.size() && !s.empty())
            return parsed;
    }
    return fallback;
}

} // namespace engine
