#pragma once

#include <optional>
#include <span>

namespace zor {

// One row of a table that picks a step by n = Round(display scale x 100):
// the row applies up to and including upTo.
struct TScaleStep {
    int upTo;
    double step;
};

// The step of the first row that reaches n, starting at n = 1; none for n
// below 1 or beyond the last row.
inline std::optional<double> StepForScale(int n, std::span<const TScaleStep> table) {
    if (n < 1)
        return std::nullopt;
    for (const TScaleStep& row : table) {
        if (n <= row.upTo)
            return row.step;
    }
    return std::nullopt;
}

} // namespace zor
