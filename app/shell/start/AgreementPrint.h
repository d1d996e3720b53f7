#pragma once

#include <QImage>

#include <vector>

namespace zor::app {

// The row at which a printout of picture is split into two pages: the
// lowest all-white row between the start row and row 1. A picture not
// taller than the start row is not split (answers its height); one with no
// such row is split at the start row.
int FindPrintSplitRow(int startRow, const QImage& picture);

// The picture's rows above splitRow and the rows from it, or the whole
// picture when splitRow does not lie inside it.
std::vector<QImage> SplitForPrint(const QImage& picture, int splitRow);

} // namespace zor::app
