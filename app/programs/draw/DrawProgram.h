#pragma once

#include "Program.h"

namespace zor::app {

// The drawing program: drawing windows in the drawing area, files, recent
// files, backups, and the library to drag from.
class TDrawProgram : public IProgram {
public:
    QString ApplicationTitle(const QString& productTitle) const override;
    QString MainCaption() const override;
    bool ShowsSplash() const override { return true; }
    bool KeepsFileHistory() const override { return true; }
    bool ConnectorTakesAddedNames() const override { return true; }
    bool FollowsUserLibChanges() const override { return true; }
    bool SymbolIsOnePiece() const override { return true; }
    std::uint8_t CommandProgram() const override;
    std::unique_ptr<IProgramWindow> MakeWindow(TFrmMain& main) const override;
};

} // namespace zor::app
