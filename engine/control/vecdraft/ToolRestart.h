#pragma once

#include "tools/CADEventServer.h"

namespace zor {

class TCADTool;

// Lets the current tool go of what it holds of the drawing before the drawing
// changes under it (an open text edit is committed, a gesture ends), and
// makes the same tool current again at the end of the scope.
class TToolRestart {
public:
    explicit TToolRestart(TCADEventServer& server) : server_(server) {}
    TToolRestart(const TToolRestart&) = delete;
    TToolRestart& operator=(const TToolRestart&) = delete;
    ~TToolRestart() {
        if (!stopped_)
            return;
        try {
            server_.SetCurrTool(tool_);
        } catch (...) {
            // The drawing is in place; the host can choose a tool again.
        }
    }

    void Stop() {
        if (stopped_)
            return;
        tool_ = server_.GetCurrentTool();
        stopped_ = true;
        server_.SetCurrTool(nullptr);
    }

private:
    TCADEventServer& server_;
    TCADTool* tool_ = nullptr;
    bool stopped_ = false;
};

} // namespace zor
