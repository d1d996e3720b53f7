#pragma once

#include "tools/CADTool.h"

namespace zor {

class TElement;
struct TEditTempElement;

// A tool that draws with a rubber band: the cross cursor, and a preview
// holder of the edit service from activation to deactivation. Leaving the
// tool takes its rubber band and its snap mark off the view.
class TRubberBandTool : public TCADTool {
public:
    void Activate(TEditService& editService) override;
    void Deactivate() override;

protected:
    // Draws the element as the rubber band in place of the one shown before.
    void ShowRubberBand(const TElement& element);
    void EraseRubberBand();
    // The rubber band and the edit service's scratch elements go.
    void ClearRubberBands();

private:
    TEditTempElement* holder_ = nullptr;
};

} // namespace zor
