#pragma once

#include "DrawingHost.h"

#include <optional>

namespace zor::app {

class TDMSymbol;

// A rectangle of the drawing with its sides named, whichever way the
// control's corners run.
struct TSheetBox {
    double left = 0, bottom = 0, right = 0, top = 0;

    static TSheetBox Of(const vecdraft::TxCADRect& rect);
    // How far `at` lies outside; 0 inside.
    double DistanceTo(const vecdraft::TxCADPoint& at) const;
};

// The title block of the sheet frame nearest to `at` (one holding it, when one
// does): the smallest box drawn in the frame around its fields, or the fields'
// own extent. None on a drawing without a frame of the library.
std::optional<TSheetBox> TitleBlockNear(vecdraft::IVecdraft& control, TDMSymbol& library,
                                        const vecdraft::TxCADPoint& at);

// The shift that puts `list` just above `titleBlock`, their right edges in line,
// where a parts list sits on a sheet.
vecdraft::TxCADPoint AboveTitleBlock(const TSheetBox& list, const TSheetBox& titleBlock);

} // namespace zor::app
