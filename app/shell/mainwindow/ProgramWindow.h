#pragma once

#include "FrmMain.h"

#include <string>
#include <vector>

namespace zor::app {

// A program's own part of its main window: the steps of its creation, show
// and close, where its commands act, and its file commands. The main window
// asks it wherever the two programs differ.
class IProgramWindow {
public:
    virtual ~IProgramWindow() = default;

    virtual void FormCreate() = 0;
    virtual void FormShow() = 0;
    virtual void FormClose() = 0;

    virtual TFrmDrawCAD* ActiveDrawingWindow() const = 0;
    virtual vecdraft::IVecdraft* CurrentDrawingControl() const = 0;
    virtual TPropertyNameLists* CurrentPropertyNames() const = 0;
    virtual TElementNameList* CurrentElementNames() const = 0;
    virtual bool LibraryDragAllowed() const = 0;
    virtual std::vector<TFrmMain::TDropTarget> LibraryDropTargets() const = 0;
    // Whether the drawing that commands act on shows print preview.
    virtual bool Preview() const = 0;

    virtual void ActNewExecute() = 0;
    virtual void ActSaveExecute() = 0;
    virtual void ActCloseExecute() = 0;
    virtual void OpenDrawing(const QString& path) = 0;
    // Print preview of the drawing that commands act on.
    virtual void ActPreviewExecute() = 0;

    // The drawing tool named, on the controls that take it.
    virtual void SetCurrentTool(const std::u16string& name) = 0;
    // The span line type, on the controls that take it.
    virtual void ApplySpanLineType(vecdraft::TxSpanLineType type) = 0;

    // After a language switch.
    virtual void RebuildPartClassTree() = 0;
    virtual void AfterDrawingTranslated() = 0;
};

} // namespace zor::app
