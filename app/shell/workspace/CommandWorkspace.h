#pragma once

#include "IWorkspace.h"

#include "typelib/VecdraftControl.h"

#include <filesystem>
#include <string>

class QMdiArea;

namespace zor::app {

class IFrameParts;
class ILanguageSwitchHost;
class IOptionHost;
class IProgram;
class TDrawingHost;

// What the menu commands need of the workspace beyond what every part does:
// the frame their items live in, the drawing area, the program's own way of
// setting a tool or showing a preview, and the settings the dialogs they
// open change.
class ICommandWorkspace : public virtual IWorkspace {
public:
    virtual const IProgram& Program() const = 0;
    // The frame's menus, buttons and labels; null in a window without one.
    virtual IFrameParts* FrameParts() const = 0;
    virtual QMdiArea* MdiArea() const = 0;
    // The symbol tool's work area and the clipboard page; null where there are none.
    virtual TDrawingHost* SymbolToolVecdraft() const = 0;
    virtual TDrawingHost* Vecdraft1() const = 0;
    // The name after the current drawing's renames; name itself without them.
    virtual QString LookupChildKeyValue(const QString& name) const = 0;
    // CAD.ini's view settings to the View items, the snap buttons and every control.
    virtual void ApplyViewSettings() = 0;
    // Whether the drawing that commands act on shows print preview.
    virtual bool Preview() const = 0;
    // The drawing tool named, on the controls of this program that take it.
    virtual void SetCurrentTool(const std::u16string& name) = 0;
    // The span line type, on the controls of this program that take it.
    virtual void SetSpanLineType(vecdraft::TxSpanLineType type) = 0;
    // Print preview of the drawing that commands act on.
    virtual void PreviewDrawing() = 0;
    // The installed, read-only folder of the programs' documents.
    virtual std::filesystem::path ProgramFolder() const = 0;
    // The window's layout file, which keeps the page set-up's paper kind.
    virtual std::filesystem::path FormInfoPath() const = 0;
    // The page set-up's last orientation.
    virtual int PageOrientation() const = 0;
    virtual void SetPageOrientation(int orientation) = 0;
    // What the option and language dialogs change.
    virtual IOptionHost& OptionHost() = 0;
    virtual ILanguageSwitchHost& LanguageSwitchHost() = 0;

protected:
    ~ICommandWorkspace() = default;
};

} // namespace zor::app
