#pragma once

#include "Program.h"

namespace zor::app {

// The symbol tool: one drawing in a work area beside the library, symbols
// kept in the user library instead of files.
class TSymbolProgram : public IProgram {
public:
    QString ApplicationTitle(const QString& productTitle) const override;
    QString MainCaption() const override;
    bool ShowsSplash() const override { return false; }
    bool KeepsFileHistory() const override { return false; }
    bool ConnectorTakesAddedNames() const override { return false; }
    bool FollowsUserLibChanges() const override { return false; }
    // A symbol being drawn is taken apart again.
    bool SymbolIsOnePiece() const override { return false; }
    std::uint8_t CommandProgram() const override;
    std::unique_ptr<IProgramWindow> MakeWindow(TFrmMain& main) const override;
};

} // namespace zor::app
