#include "CommandLine.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "MainFrame.h"

#include <QAction>
#include <QLabel>
#include <QStackedWidget>

#include <cmath>
#include <filesystem>

namespace zor::app {

void TFrmMain::FormShow() {
    // The user library is browse-and-drag-only in this program.
    RebuildUserLibTree();
    frame_->Action(QStringLiteral("NSave"))->setVisible(true);
    frame_->Label(QStringLiteral("labMainTitle"))->show();
    frame_->Label(QStringLiteral("LblToolTitle"))->hide();
    toolArea_->hide();
    SetSymbolClassIcons();
    BuildRecentFilesMenu();
    UpdateRecentFilesMenu();
    TFrmDrawCAD* first = NewDrawingWindow();
    frame_->Notebook1()->setCurrentIndex(0);
    FillSeriesList();
    const QString path = DrawingFileArgument(options_.arguments);
    if (!path.isEmpty())
        OpenDrawing(*first, path);
    StartAutoSaveTimer();
    ShowAutoSaveState();
    std::error_code ignored;
    if (std::filesystem::exists(FormInfoPath(), ignored))
        LoadLayout();
    frame_->Action(QStringLiteral("TbtnConectionPoint"))->setVisible(false);
    ArrangeLibraryLists();
    Check(toolHost_->Checked().put_ZoomFactor(std::sqrt(2.0)));
    // The clipboard page shows a small page whole.
    vecdraft::IVecdraft& clipboard = clipboardHost_->Checked();
    Check(clipboard.ShowRuler(com::VARIANT_FALSE));
    Check(clipboard.ShowGrid(com::VARIANT_FALSE));
    Check(clipboard.put_PageWidth(200.0));
    Check(clipboard.put_PageHeight(200.0));
    Check(clipboard.Fit());
    Check(clipboard.put_DisplayScale(0.75));
    Check(clipboard.put_ZoomFactor(std::sqrt(2.0)));
    LoadLibraryTrees();
    OfferCrashRecovery();
    StartAutoBackup();
    SizeModelGrids();
    RepaintFrame();
}

} // namespace zor::app
