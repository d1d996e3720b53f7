/*
 * Checks where a tall picture is cut for printing. FindPrintSplitRow picks a row from the start
 * row 1025 and the picture's all-white rows. SplitForPrint then cuts the picture at that row into
 * full-width parts, and each case lists the parts' heights.
 */
#include "AgreementPrint.h"

#include <gtest/gtest.h>

namespace zor::app {
namespace {

// A grey picture with the given rows white.
QImage Picture(int height, std::initializer_list<int> whiteRows) {
    // A width of 500 is what every part's width is checked against below.
    QImage picture(500, height, QImage::Format_RGB32);
    picture.fill(QColor(0x80, 0x80, 0x80));
    for (int row : whiteRows)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, row, 0xFFFFFFFF);
    return picture;
}

// split is the row FindPrintSplitRow should return, and partHeights the heights of SplitForPrint's
// parts, top first; for example, a picture 1051 rows high cut at 1020 gives parts of 1020 and 31.
struct SplitCase {
    const char* name;
    int height;
    std::initializer_list<int> whiteRows;
    int split;
    std::vector<int> partHeights;
};

TEST(AgreementPrintTest, SplitRowAndParts) {
    const SplitCase cases[] = {
        {"lowest white row at or above the start", 1051, {400, 1020, 1040}, 1020, {1020, 31}},
        {"not taller than the start row", 900, {899}, 900, {900}},
        {"exactly the start row high", 1025, {1000}, 1025, {1025}},
        {"no white row splits at the start row", 1200, {}, 1025, {1025, 175}},
        {"white only at the top splits at the start row", 1200, {0}, 1025, {1025, 175}},
        {"white start row", 1389, {1025}, 1025, {1025, 364}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = Picture(c.height, c.whiteRows);
        const int split = FindPrintSplitRow(1025, picture);
        EXPECT_EQ(split, c.split);
        std::vector<int> heights;
        for (const QImage& part : SplitForPrint(picture, split)) {
            heights.push_back(part.height());
            EXPECT_EQ(part.width(), 500);
        }
        EXPECT_EQ(heights, c.partHeights);
    }
}

TEST(AgreementPrintTest, NearWhiteIsNotWhite) {
    QImage picture = Picture(1100, {1010});
    // One pixel off white by a single blue step makes row 1010 not white, so no white row is found
    // at or above 1025 and the start row itself is the split.
    picture.setPixel(499, 1010, qRgb(0xFF, 0xFF, 0xFE));
    EXPECT_EQ(FindPrintSplitRow(1025, picture), 1025);
}

} // namespace
} // namespace zor::app
