#pragma once

#include "model/document/DocumentNotices.h"

namespace zor {

class TCADView;

// Repaints a view as its document's notices tell: an edit seen as one step
// holds the view's painting and repaints once at its end; any other hold
// of the notices repaints the whole drawing when it is released. The view
// and the notices must outlive it.
class TViewRepainter final : public IDocumentListener {
public:
    TViewRepainter(TCADView& view, TDocumentNotices& notices);
    ~TViewRepainter() override;
    TViewRepainter(const TViewRepainter&) = delete;
    TViewRepainter& operator=(const TViewRepainter&) = delete;

    void EditBegun() override;
    void EditEnded() override;
    void HoldReleased() override;

private:
    TCADView& view_;
    TDocumentNotices& notices_;
};

} // namespace zor
