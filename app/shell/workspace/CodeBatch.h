#pragma once

#include <QPointer>

namespace zor::app {

class IDrawing;

// While one lives, the codes a drawing gives added elements come from one
// reading of the drawing that every added element keeps up to date, so a
// paste of many elements reads the drawing once instead of once per element.
// For one call into the control that adds elements and changes no code by
// other means. A null drawing holds nothing.
class TCodeBatch {
public:
    explicit TCodeBatch(IDrawing* drawing);
    ~TCodeBatch();
    TCodeBatch(const TCodeBatch&) = delete;
    TCodeBatch& operator=(const TCodeBatch&) = delete;

private:
    IDrawing* drawing_;
    // The drawing's window, in case it went during the call.
    QPointer<QObject> alive_;
};

} // namespace zor::app
