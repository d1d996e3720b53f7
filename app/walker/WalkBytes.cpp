#include "WalkBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zor::app::walk {

namespace {

// The drawing file's element counter: after the document's identifier (16
// bytes) and its version (4). Identifiers are handed out once, so Undo
// leaves the counter where the undone elements took it.
constexpr qsizetype kCounterAt = 20;
constexpr qsizetype kCounterSize = 4;

// A non-zero length in millimetres a drawing may hold. Eight bytes read across two
// stored numbers put one number's low bytes where the exponent goes: for
// round values these read as tiny numbers, which no coordinate is.
bool Plausible(double x) {
    return std::isnormal(x) && std::abs(x) >= 1e-6 && std::abs(x) <= 1e12;
}

// What a sum of lengths that should cancel may leave. Read across two
// numbers, the bytes of a round one read as far smaller numbers.
bool Leftover(double x) {
    return std::abs(x) > 1e-30 && std::abs(x) < 1e-9;
}

// The bytes differ at `at` within a stored number that differs in its last
// bits alone; then `at` moves past it.
bool WithinRounding(const QByteArray& a, const QByteArray& b, qsizetype& at) {
    for (qsizetype start = std::max<qsizetype>(0, at - 7); start <= at; ++start) {
        if (start + 8 > a.size())
            break;
        double x = 0;
        double y = 0;
        std::memcpy(&x, a.constData() + start, sizeof x);
        std::memcpy(&y, b.constData() + start, sizeof y);
        // A sum that cancels to zero one way leaves its rounding the other.
        const bool cancelled = (x == 0 && Leftover(y)) || (y == 0 && Leftover(x));
        const bool close = Plausible(x) && Plausible(y) && std::abs(x - y) <= 1e-9 * std::max(1.0, std::abs(x));
        if (cancelled || close) {
            at = start + 8;
            return true;
        }
    }
    return false;
}

} // namespace

bool TWalkBytes::SameButCounter(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size() || a.size() < kCounterAt + kCounterSize)
        return a == b;
    if (a.left(kCounterAt) != b.left(kCounterAt))
        return false;
    for (qsizetype at = kCounterAt + kCounterSize; at < a.size();) {
        if (a[at] == b[at])
            ++at;
        else if (!WithinRounding(a, b, at))
            return false;
    }
    return true;
}

bool TWalkBytes::OnlyLabelLayersLost(const QByteArray& saved, const QByteArray& reopened) {
    if (saved.size() != reopened.size())
        return false;
    for (qsizetype i = 0; i < saved.size();) {
        if (saved[i] == reopened[i]) {
            ++i;
            continue;
        }
        // The difference starts within the index's low byte.
        if (i + 4 > saved.size() || reopened.mid(i, 4) != QByteArray(4, char(0xff)))
            return false;
        std::int32_t layer = 0;
        std::memcpy(&layer, saved.constData() + i, sizeof layer);
        if (layer < 0 || layer > 7)
            return false;
        i += 4;
    }
    return true;
}

} // namespace zor::app::walk
