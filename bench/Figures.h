// The figures of the performance table: each is a measurement and its reference taken in the
// same run, alternating, as medians of several runs, printed as one "figure:" line that
// scripts/bench gathers into its closing table. Plain "name: value unit" lines stay as they are.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

[[nodiscard]] inline double median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

struct Paired {
    double value = 0.0;     // median of the measured runs
    double reference = 0.0; // median of the reference runs
    std::vector<double> values;
    std::vector<double> references;
};

// Runs the reference and the measurement in turn, `runs` times each, so that drifts of the
// machine (other builds, frequency) fall on both alike. A run returning a negative value failed
// and is left out.
[[nodiscard]] inline Paired alternate(int runs, const std::function<double()>& measure,
                                      const std::function<double()>& reference) {
    Paired out;
    for (int i = 0; i < runs; ++i) {
        if (double r = reference(); r >= 0)
            out.references.push_back(r);
        if (double v = measure(); v >= 0)
            out.values.push_back(v);
    }
    out.value = median(out.values);
    out.reference = median(out.references);
    return out;
}

enum class Compare { Ratio, Difference };

// One line of the table: "figure: NAME: VALUE UNIT vs REFERENCE-NAME REFERENCE UNIT = RATIO x
// (goal: GOAL)". With Compare::Difference the figure is value - reference (memory above a base).
inline void printFigure(const std::string& name, const Paired& paired, const std::string& unit,
                        const std::string& referenceName, const std::string& goal,
                        Compare compare = Compare::Ratio) {
    double lo = paired.values.empty() ? 0.0 : *std::min_element(paired.values.begin(), paired.values.end());
    double hi = paired.values.empty() ? 0.0 : *std::max_element(paired.values.begin(), paired.values.end());
    std::string relation;
    char buffer[64];
    if (compare == Compare::Ratio) {
        std::snprintf(buffer, sizeof buffer, "%.2f x",
                      paired.reference > 0 ? paired.value / paired.reference : 0.0);
    } else {
        std::snprintf(buffer, sizeof buffer, "%+.1f %s", paired.value - paired.reference, unit.c_str());
    }
    relation = buffer;
    std::printf("figure: %s: %.3g %s (%.3g-%.3g, %zu runs) vs %s %.3g %s = %s (goal: %s)\n", name.c_str(),
                paired.value, unit.c_str(), lo, hi, paired.values.size(), referenceName.c_str(),
                paired.reference, unit.c_str(), relation.c_str(), goal.c_str());
    std::fflush(stdout);
}

} // namespace bench
