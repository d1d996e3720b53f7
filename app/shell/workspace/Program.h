#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace zor::app {

class IProgramWindow;
class TFrmMain;

// What the two programs do differently: one object per program, which its
// main hands to the start sequence and the start to the main window.
class IProgram {
public:
    virtual ~IProgram() = default;

    // The application's title from the product's window title.
    virtual QString ApplicationTitle(const QString& productTitle) const = 0;
    // The main window's caption.
    virtual QString MainCaption() const = 0;
    // Whether the splash is shown at start.
    virtual bool ShowsSplash() const = 0;
    // Whether the program keeps the recent-files list.
    virtual bool KeepsFileHistory() const = 0;
    // Whether a new connector gets the drawing's extra property names.
    virtual bool ConnectorTakesAddedNames() const = 0;
    // Whether another program's user-library change rebuilds this one's tree.
    virtual bool FollowsUserLibChanges() const = 0;
    // Whether a selected symbol counts as one piece that Ungroup cannot take apart.
    virtual bool SymbolIsOnePiece() const = 0;
    // The program's bit among a command row's programs.
    virtual std::uint8_t CommandProgram() const = 0;
    // The program's own part of main, made as main is.
    virtual std::unique_ptr<IProgramWindow> MakeWindow(TFrmMain& main) const = 0;
};

} // namespace zor::app
