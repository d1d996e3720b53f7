#include "DrawWindow.h"

#include "AutoBackup.h"
#include "CommandLine.h"
#include "EditCommands.h"
#include "FrmDrawCAD.h"
#include "LibraryPanes.h"
#include "MainFrame.h"

#include <QAction>
#include <QLabel>
#include <QStackedWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace zor::app {

void TDrawWindow::FormCreate() {
    // The drawing program never offers the database editor.
    main_.CreateMainForm(false);
    // The class trees are there, empty, from creation on: the show fills them.
    auto* panes = new TLibraryPanes(main_, *main_.Frame());
    main_.SetLibraryPanes(panes);
    panes->TreeView1->clear();
    panes->tvCircuitClass->clear();
    main_.ListenForMessages();
}

void TDrawWindow::FormShow() {
    TMainFrame& frame = *main_.Frame();
    // The user library is browse-and-drag-only in this program.
    main_.RebuildUserLibTree();
    frame.Action(QStringLiteral("NSave"))->setVisible(true);
    frame.Label(QStringLiteral("labMainTitle"))->show();
    frame.Label(QStringLiteral("LblToolTitle"))->hide();
    main_.PlToolWorkArea()->hide();
    main_.SetSymbolClassIcons();
    TFrmDrawCAD* first = main_.NewDrawingWindow();
    frame.Notebook1()->setCurrentIndex(0);
    main_.FillSeriesList();
    main_.UpdateCommandStates(false);
    const QString path = DrawingFileArgument(main_.Arguments());
    if (!path.isEmpty())
        main_.OpenDrawing(*first, path);
    main_.StartAutoSaveTimer();
    main_.BuildRecentFilesMenu();
    main_.UpdateRecentFilesMenu();
    if (QWidget* shapInfo = main_.ShapInfo()) {
        const int edge = frame.Label(QStringLiteral("imaDownL"))->height();
        shapInfo->move(frame.Label(QStringLiteral("imaLeft"))->width() + main_.x() + 22,
                       main_.height() - shapInfo->height() - edge - 22);
    }
    main_.ShowAutoSaveState();
    std::error_code ignored;
    if (std::filesystem::exists(main_.FormInfoPath(), ignored))
        main_.LoadLayout();
    frame.Action(QStringLiteral("TbtnConectionPoint"))->setVisible(false);
    if (TEditCommands* edit = main_.EditCommands())
        edit->ApplySpanLineType();
    main_.ArrangeLibraryLists();
    Check(main_.SymbolToolVecdraft()->Checked().put_ZoomFactor(std::sqrt(2.0)));
    main_.SetUpClipboardPage();
    // The symbol list shows the first class from the start.
    if (TLibraryPanes* panes = main_.LibraryPanes(); panes && panes->TreeView1->topLevelItemCount() > 0)
        panes->TreeView1Change(panes->TreeView1->topLevelItem(0));
    main_.LoadLibraryTrees();
    if (TEditCommands* edit = main_.EditCommands())
        edit->UpdateSpanLineButtons();
    main_.OfferCrashRecovery();
    main_.StartAutoBackup();
    main_.SizeModelGrids();
    main_.RepaintFrame();
}

void TDrawWindow::FormClose() {
    main_.SaveLayout();
    TAutoBackup* backup = main_.AutoBackup();
    if (!backup)
        return;
    // The crash-recovery backup is not needed after a clean close; ended
    // without questions, it keeps the changed drawing for the next start.
    const QList<TFrmDrawCAD*> windows = main_.DrawingWindows();
    const bool keep = main_.EndingWithoutQuestions() &&
                      std::any_of(windows.begin(), windows.end(), [](TFrmDrawCAD* w) { return w->IsChanged(); });
    if (keep)
        backup->WriteBackup();
    backup->Finish(keep);
}

} // namespace zor::app
