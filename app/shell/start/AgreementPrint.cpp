#include "AgreementPrint.h"

#include <algorithm>

namespace zor::app {

namespace {

bool IsWhiteRow(const QImage& picture, int row) {
    const auto* pixel = reinterpret_cast<const QRgb*>(picture.constScanLine(row));
    return std::all_of(pixel, pixel + picture.width(), [](QRgb p) { return (p & 0xFFFFFFu) == 0xFFFFFFu; });
}

} // namespace

int FindPrintSplitRow(int startRow, const QImage& picture) {
    // A picture that fits above the start row needs no second page; a split
    // at row 0 would print an empty first page.
    if (picture.height() <= startRow || startRow < 1)
        return picture.height();
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int row = startRow; row >= 1; --row)
        if (IsWhiteRow(rgb, row))
            return row;
    return startRow;
}

std::vector<QImage> SplitForPrint(const QImage& picture, int splitRow) {
    if (splitRow <= 0 || splitRow >= picture.height())
        return {picture};
    return {picture.copy(0, 0, picture.width(), splitRow),
            picture.copy(0, splitRow, picture.width(), picture.height() - splitRow)};
}

} // namespace zor::app
