#pragma once

#include "typelib/VecdraftControl.h"

namespace zor::vecdraft {

// Holds the control's painting for the life of the scope, and joins the
// edits made meanwhile after a group to that group, so they undo as one:
// BeginUpdate now, EndUpdate on every way out, an exception's included.
class TUpdateHold {
public:
    explicit TUpdateHold(IVecdraft& control) : control_(control), begun_(control.BeginUpdate()) {}
    ~TUpdateHold() { control_.EndUpdate(); }
    TUpdateHold(const TUpdateHold&) = delete;
    TUpdateHold& operator=(const TUpdateHold&) = delete;

    // What BeginUpdate answered, for a caller that stops on a failure.
    HRESULT Begun() const { return begun_; }

private:
    IVecdraft& control_;
    HRESULT begun_;
};

} // namespace zor::vecdraft
