#pragma once

#include "ProgramWindow.h"

namespace zor::app {

// The drawing program's part of the main window: its commands act on the
// active drawing window.
class TDrawWindow : public IProgramWindow {
public:
    explicit TDrawWindow(TFrmMain& main) : main_(main) {}

    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;

    TFrmDrawCAD* ActiveDrawingWindow() const override;
    vecdraft::IVecdraft* CurrentDrawingControl() const override;
    TPropertyNameLists* CurrentPropertyNames() const override;
    TElementNameList* CurrentElementNames() const override;
    bool LibraryDragAllowed() const override;
    std::vector<TFrmMain::TDropTarget> LibraryDropTargets() const override;
    bool Preview() const override;

    void ActNewExecute() override;
    void ActSaveExecute() override;
    void ActCloseExecute() override;
    void OpenDrawing(const QString& path) override;
    void ActPreviewExecute() override;

    void SetCurrentTool(const std::u16string& name) override;
    void ApplySpanLineType(vecdraft::TxSpanLineType type) override;

    // The drawing program's part class tree keeps what it has, and it has
    // nothing beyond the drawing and the class trees to translate.
    void RebuildPartClassTree() override {}
    void AfterDrawingTranslated() override {}

private:
    TFrmMain& main_;
};

} // namespace zor::app
