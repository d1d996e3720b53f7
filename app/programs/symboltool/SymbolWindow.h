#pragma once

#include "ProgramWindow.h"

#include "language/ElementNameList.h"
#include "language/PropertyNames.h"

#include <memory>

namespace zor::app {

// The symbol tool's part of the main window: every command acts on the work
// area's drawing, which has the program's own name lists.
class TSymbolWindow : public IProgramWindow {
public:
    explicit TSymbolWindow(TFrmMain& main) : main_(main) {}

    void FormCreate() override;
    void FormShow() override;
    // No layout, view settings or clipboard page is kept, and no backup removed.
    void FormClose() override {}

    TFrmDrawCAD* ActiveDrawingWindow() const override;
    vecdraft::IVecdraft* CurrentDrawingControl() const override;
    TPropertyNameLists* CurrentPropertyNames() const override { return globalNames_.get(); }
    TElementNameList* CurrentElementNames() const override { return globalElementNames_.get(); }
    bool LibraryDragAllowed() const override;
    std::vector<TFrmMain::TDropTarget> LibraryDropTargets() const override;
    // Set when the work area's drawing is previewed.
    bool Preview() const override { return preview_; }

    void ActNewExecute() override;
    void ActSaveExecute() override;
    void ActCloseExecute() override;
    void OpenDrawing(const QString& path) override;
    void ActPreviewExecute() override;

    void SetCurrentTool(const std::u16string& name) override;
    void ApplySpanLineType(vecdraft::TxSpanLineType type) override;

    void RebuildPartClassTree() override;
    void AfterDrawingTranslated() override;

private:
    void ElementAfterAdd(vecdraft::IElement& element);
    void RestoreToolBars();

    TFrmMain& main_;
    // The program's own lists for its one drawing, from show on.
    std::unique_ptr<TPropertyNameLists> globalNames_;
    std::unique_ptr<TElementNameList> globalElementNames_;
    bool preview_ = false;
};

} // namespace zor::app
