/*
 * Prepares the drawing program's main window when it is shown. It hides the tool area and makes a
 * first, empty drawing window, then opens into it a drawing file named on the command line. After
 * that it restores the saved layout, the library trees, crash recovery and the auto backup.
 */
#include "CommandLine.h"
#include "EditCommands.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "LibraryPanes.h"
#include "MainFrame.h"

#include <QAction>
#include <QLabel>
#include <QStackedWidget>
#include <QTreeWidget>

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
    // The file argument opens in this first window, so no second window is made for it.
    TFrmDrawCAD* first = NewDrawingWindow();
    frame_->Notebook1()->setCurrentIndex(0);
    FillSeriesList();
    UpdateCommandStates(false);
    const QString path = DrawingFileArgument(options_.arguments);
    if (!path.isEmpty())
        OpenDrawing(*first, path);
    StartAutoSaveTimer();
    BuildRecentFilesMenu();
    UpdateRecentFilesMenu();
    if (shapInfo_) {
        const int edge = frame_->Label(QStringLiteral("imaDownL"))->height();
        shapInfo_->move(frame_->Label(QStringLiteral("imaLeft"))->width() + x() + 22,
                        height() - shapInfo_->height() - edge - 22);
    }
    ShowAutoSaveState();
    std::error_code ignored;
    // The saved layout loads only when its file exists. An error while checking counts as absent.
    if (std::filesystem::exists(FormInfoPath(), ignored))
        LoadLayout();
    frame_->Action(QStringLiteral("TbtnConectionPoint"))->setVisible(false);
    if (editCommands_)
        editCommands_->ApplySpanLineType();
    ArrangeLibraryLists();
    Check(toolHost_->Checked().put_ZoomFactor(std::sqrt(2.0)));
    SetUpClipboardPage();
    // The symbol list shows the first class from the start.
    if (libraryPanes_ && libraryPanes_->TreeView1->topLevelItemCount() > 0)
        libraryPanes_->TreeView1Change(libraryPanes_->TreeView1->topLevelItem(0));
    LoadLibraryTrees();
    if (editCommands_)
        editCommands_->UpdateSpanLineButtons();
    // Recovery is offered before StartAutoBackup, with the drawing windows already in place.
    OfferCrashRecovery();
    StartAutoBackup();
    SizeModelGrids();
    RepaintFrame();
}

} // namespace zor::app
