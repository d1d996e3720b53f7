#include "view/ViewRepainter.h"

#include "view/CADView.h"

namespace zor {

TViewRepainter::TViewRepainter(TCADView& view, TDocumentNotices& notices) : view_(view), notices_(notices) {
    notices_.Subscribe(*this);
}

TViewRepainter::~TViewRepainter() {
    notices_.Unsubscribe(*this);
}

void TViewRepainter::EditBegun() {
    view_.BeginUpdate();
}

void TViewRepainter::EditEnded() {
    view_.EndUpdate();
}

void TViewRepainter::HoldReleased() {
    // The end of an edit painted already.
    if (!notices_.EndingEdit())
        view_.Refresh(true);
}

} // namespace zor
