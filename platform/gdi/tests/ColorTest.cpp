/*
 * Checks that plain RGB values and system colour indices resolve to the expected RGB values, and
 * that both convert to matching QColors.
 */
#include "gdi/Color.h"

#include <gtest/gtest.h>

namespace zor::gdi {
namespace {

TEST(ColorTest, SystemColoursResolveThroughTheTable) {
    struct Case {
        Color value;
        Color resolved;
    };
    const Case cases[] = {
        {SystemColor(SysColor::WindowText), 0x000000},
        {SystemColor(SysColor::Window), 0xFFFFFF},
        {SystemColor(SysColor::BtnFace), Rgb(240, 240, 240)},
        {SystemColor(SysColor::Highlight), Rgb(51, 153, 255)},
        {SystemColor(SysColor::HighlightText), 0xFFFFFF},
        {SystemColor(SysColor::GrayText), Rgb(109, 109, 109)},
        {SystemColor(SysColor::InactiveCaptionText), Rgb(67, 78, 84)},
        {0xFF00000F, Rgb(240, 240, 240)}, // the class library's form of button face
        {SystemColor(200), 0x000000},     // no such index
        {0xFF0000, 0xFF0000},             // blue stays blue
        {0x01FF0000, 0xFF0000},           // other high bytes are dropped
    };
    // SCOPED_TRACE puts the value being resolved into any failure message from this loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ResolveColor(c.value), c.resolved);
    }
    // ToQColor reads the 0x00BBGGRR value in red, green, blue order and resolves a system colour
    // before converting it.
    EXPECT_EQ(ToQColor(Rgb(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(ToQColor(SystemColor(SysColor::Highlight)), QColor(51, 153, 255));
}

} // namespace
} // namespace zor::gdi
