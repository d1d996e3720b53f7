#include "view/render/PrintFrame.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace zor {

namespace {

// Beyond this a region is a damaged extent, not a drawing to print.
constexpr std::int64_t kMaxSheetsEachWay = 1000;

// Sheets across one way: one when the region fills the paper within three
// pixels, else as many printable areas as it takes.
int SheetsAlong(std::int64_t length, int printable, int paper) {
    if (std::llabs(length - paper) <= 3)
        return 1;
    const std::int64_t sheets = std::max<std::int64_t>((length + printable - 1) / printable, 1);
    if (sheets > kMaxSheetsEachWay)
        throw TPrintError("Printing at real size would take " + std::to_string(sheets) + " sheets one way (at most " +
                          std::to_string(kMaxSheetsEachWay) + ")");
    return static_cast<int>(sheets);
}

void PanOrFail(TCADViewPort& port, double dx, double dy) {
    if (!port.Pan(dx, dy))
        throw TPrintError("The printed region cannot be placed on the sheet");
}

gdi::DeviceCaps Printable(const gdi::DeviceCaps& caps) {
    if (caps.horzRes < 1 || caps.vertRes < 1 || caps.logPixelsX < 1)
        throw TPrintError("The printer has no printable area");
    return caps;
}

} // namespace

TPrintFrame::TPrintFrame(const TCADRect& region, const gdi::DeviceCaps& caps, bool fitToPaper)
    : port_(gdi::Rect{0, 0, Printable(caps).horzRes, caps.vertRes}, true, caps.logPixelsX) {
    port_.SetDisplayScale(1);
    port_.SetPrinting(true);
    port_.ZoomToWindow(CADRectCenter(region), CADRectWidth(region), CADRectHeight(region));
    if (!fitToPaper)
        port_.SetDisplayScale(1);

    columns_ = SheetsAlong(port_.WorldToPixels(CADRectWidth(region)), caps.horzRes, caps.physicalWidth);
    rows_ = SheetsAlong(port_.WorldToPixels(CADRectHeight(region)), caps.vertRes, caps.physicalHeight);
    // One sheet: the region starts at the paper's corner; several: at the
    // printable area's, so that the sheets join.
    const TCADPoint corner =
        port_.DeviceToWorld(columns_ == 1 ? -caps.physicalOffsetX : 0, rows_ == 1 ? -caps.physicalOffsetY : 0);
    PanOrFail(port_, region.Left - corner.X, region.Top - corner.Y);
    stepX_ = port_.PixelsToWorld(caps.horzRes);
    stepY_ = port_.PixelsToWorld(caps.vertRes);
}

void TPrintFrame::ForEachSheet(const std::function<void(bool firstSheet)>& printSheet) {
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            printSheet(row == 0 && column == 0);
            PanOrFail(port_, stepX_, 0);
        }
        PanOrFail(port_, -columns_ * stepX_, 0);
        PanOrFail(port_, 0, -stepY_);
    }
}

} // namespace zor
