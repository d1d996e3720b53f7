/*
 * Tests TWalkBytes' two comparisons on hand-built byte images of a drawing: a 20-byte head, an
 * int32 counter, doubles and an int32 layer, in the host's byte order. The first test expects
 * SameButCounter to accept a changed counter or the last bits of coordinates, and to reject real
 * changes, in both argument orders. The second expects OnlyLabelLayersLost to accept saved layers
 * 3 and 7 read back as -1, but not layer 8, another layer or changed numbers.
 */
#include "WalkBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace zor::app::walk {
namespace {

// A drawing's head (identifier, version, element counter) and then numbers,
// packed as the file packs its fields.
QByteArray Drawing(std::int32_t counter, std::initializer_list<double> numbers, std::int32_t layer = 0) {
    // The counter starts at byte 20 and the numbers at byte 24. For example, {100, 2} with its
    // layer comes to 20 + 4 + 16 + 4 = 44 bytes.
    QByteArray bytes(20, 'h');
    bytes.append(reinterpret_cast<const char*>(&counter), sizeof counter);
    for (double number : numbers)
        bytes.append(reinterpret_cast<const char*>(&number), sizeof number);
    bytes.append(reinterpret_cast<const char*>(&layer), sizeof layer);
    return bytes;
}

TEST(WalkBytes, OnlyRoundingAndTheCounterCountAsTheSame) {
    // The next double above 100, which differs from it only in its lowest bit.
    const double last = std::nextafter(100.0, 200.0);
    const struct {
        const char* what;
        QByteArray a;
        QByteArray b;
        bool same;
    } cases[] = {
        {"identical", Drawing(5, {100, 2}), Drawing(5, {100, 2}), true},
        {"the counter alone", Drawing(5, {100, 2}), Drawing(9, {100, 2}), true},
        {"a coordinate's last bit", Drawing(5, {100, 2}), Drawing(5, {last, 2}), true},
        {"last bits of two coordinates", Drawing(5, {1.5, 7.25}), Drawing(5, {std::nextafter(1.5, 0.0), std::nextafter(7.25, 9.0)}), true},
        {"a sum cancelled one way, its rounding left the other", Drawing(5, {0, 2}), Drawing(5, {5.551115123125783e-17, 2}), true},
        // 100 to 101 changes one byte, which eight bytes read across the next
        // round number take for a tiny number's last bits.
        {"a millimetre, a round number after it", Drawing(5, {100, 2}), Drawing(5, {101, 2}), false},
        {"a millimetre, another number after it", Drawing(5, {100, 33.3}), Drawing(5, {101, 33.3}), false},
        {"a millimetre on the last number", Drawing(5, {2, 100}), Drawing(5, {2, 101}), false},
        {"from zero to a millimetre", Drawing(5, {0, 2}), Drawing(5, {1, 2}), false},
        {"a tenth of a millimetre", Drawing(5, {0.5, 2}), Drawing(5, {0.6, 2}), false},
        {"a layer", Drawing(5, {100, 2}, 1), Drawing(5, {100, 2}, 2), false},
        {"the head", Drawing(5, {100}), Drawing(5, {100}).replace(0, 1, "x"), false},
        {"a longer drawing", Drawing(5, {100}), Drawing(5, {100, 2}), false},
    };
    // Each case is also run with its arguments swapped, so the test requires the comparison to
    // give the same answer either way.
    for (const auto& each : cases) {
        EXPECT_EQ(TWalkBytes::SameButCounter(each.a, each.b), each.same) << each.what;
        EXPECT_EQ(TWalkBytes::SameButCounter(each.b, each.a), each.same) << each.what << ", the other way";
    }
}

TEST(WalkBytes, OnlyALabelsLayerMayReadBackAsNone) {
    const struct {
        const char* what;
        std::int32_t saved;
        std::int32_t reopened;
        bool lost;
    } cases[] = {
        {"a layer read back as none", 3, -1, true},
        {"the top layer", 7, -1, true},
        {"no layer of a drawing", 8, -1, false},
        {"another layer", 3, 4, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(TWalkBytes::OnlyLabelLayersLost(Drawing(5, {100}, each.saved), Drawing(5, {100}, each.reopened)), each.lost)
            << each.what;
    // Drawings whose numbers differ are not taken as only having lost layers.
    EXPECT_FALSE(TWalkBytes::OnlyLabelLayersLost(Drawing(5, {100}), Drawing(5, {101})));
    // Identical drawings count as well: when no layer was lost, the answer is true.
    EXPECT_TRUE(TWalkBytes::OnlyLabelLayersLost(Drawing(5, {100}), Drawing(5, {100})));
}

} // namespace
} // namespace zor::app::walk
