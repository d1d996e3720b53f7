#pragma once

#include "view/CADView.h"

#include <functional>
#include <utility>

namespace zor {

// The control's view. A host may delete the widget it gave the view as
// parent before it releases the control; the view then tells the control
// while it is still whole, so the engine around it goes first.
class TControlView final : public TCADView {
public:
    explicit TControlView(std::function<void()> goingAway) : goingAway_(std::move(goingAway)) {}
    ~TControlView() override {
        if (const auto goingAway = std::exchange(goingAway_, nullptr))
            goingAway();
    }
    TControlView(const TControlView&) = delete;
    TControlView& operator=(const TControlView&) = delete;

    // The control deletes the view itself and needs no word.
    void Forget() { goingAway_ = nullptr; }

private:
    std::function<void()> goingAway_;
};

} // namespace zor
