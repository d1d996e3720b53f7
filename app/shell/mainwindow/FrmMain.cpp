/*
 * Runs the MDI main window. It takes the program variant from the options or the linked one, and
 * lets it build its program window. It creates drawing windows with page, printer, zoom and snap
 * settings, and keeps a checkable Window-menu entry for each one while a frame exists. It keeps
 * the title in step with the frame or with the active child. Closing asks each drawing window
 * first and then calls the program window's FormClose; destruction deletes the drawing windows
 * before the backup, auto-save and host objects.
 */
#include "FrmMain.h"
#include "AutoBackup.h"
#include "AutoSave.h"

#include "FrmDrawCAD.h"
#include "MainFrame.h"
#include "ProgramVariant.h"
#include "ProgramWindow.h"
#include "UserLibDragDrop.h"
#include "UserLibPane.h"

#include "language/ElementNameList.h"
#include "language/LanguageStrings.h"
#include "language/PropertyNames.h"
#include "settings/CADInfo.h"
#include "language/MessageDlg.h"

#include "com/CreateInstance.h"
#include "com/WideString.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

#include <cmath>
#include <QMdiArea>

namespace zor::app {

// program_ reads options_ in its initialiser, so options_ must stay declared before program_.
TFrmMain::TFrmMain(TOptions options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)),
      program_(options_.program ? *options_.program : variant::LinkedProgram()), mdi_(new QMdiArea(this)),
      commands_(new TCommandList(this)) {
    programWindow_ = program_.MakeWindow(*this);
    setObjectName(QStringLiteral("FrmMain"));
    mdi_->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(mdi_);
    resize(1024, 740);
    commands_->Handle("Update1", [this] { Update1Click(); });
    // Each change of active child retitles the window and moves the check mark in the Window menu.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] {
        UpdateTitle();
        CheckWindowMenu();
    });
    programWindow_->FormCreate();
    CreateToolCommands();
    CreateDocumentCommands();
    CreatePropertyCommand();
    // frame_ is read only after FormCreate and the command set-up have run.
    if (frame_) {
        // A drawing window's maximising and retitling are seen when the loop is idle.
        commands_->Add(QStringLiteral("MdiCaptionButtons")).OnUpdate = [this](TCommand&) { UpdateTitle(); };
    }
}

TFrmMain::~TFrmMain() {
    // Drawing windows go first: their controls outlive nothing of ours.
    for (TFrmDrawCAD* window : DrawingWindows())
        delete window;
    // The backup's reader goes below.
    autoBackup_.reset();
    autoSave_.reset();
    toolHost_.reset();
    bakHost_.reset();
    clipboardHost_.reset();
}

std::filesystem::path TFrmMain::ProgramFolder() const {
    // An empty programFolder falls back to the folder of the code.
    return options_.programFolder.empty() ? com::CodeFolder() : options_.programFolder;
}

QList<TFrmDrawCAD*> TFrmMain::DrawingWindows() const {
    QList<TFrmDrawCAD*> windows;
    // Only subwindows that are drawing windows are collected; other MDI children are skipped.
    for (QMdiSubWindow* window : mdi_->subWindowList())
        if (auto* drawing = dynamic_cast<TFrmDrawCAD*>(window))
            windows.push_back(drawing);
    return windows;
}

IDrawing* TFrmMain::ActiveDrawing() const {
    return ActiveDrawingWindow();
}

IDrawing* TFrmMain::NewDrawing() {
    return NewDrawingWindow();
}

void TFrmMain::DropDrawing(IDrawing& drawing) {
    // The drawing must be a TFrmDrawCAD. Deleting it fires destroyed, which takes away its
    // Window-menu entry.
    delete static_cast<TFrmDrawCAD*>(&drawing);
}

QList<IDrawing*> TFrmMain::Drawings() const {
    QList<IDrawing*> drawings;
    for (TFrmDrawCAD* window : DrawingWindows())
        drawings.push_back(window);
    return drawings;
}

void TFrmMain::SetStatusText(const QString& field, const QString& text) {
    // Does nothing without a frame or when the frame has no label by that name.
    if (frame_)
        if (QLabel* label = frame_->Label(field))
            label->setText(text);
}

void TFrmMain::DrawingLeftPreview() {
    if (frame_)
        frame_->ToolBar(QStringLiteral("TbPrintPer"))->hide();
    UpdateCommandStates(false);
}

TFrmDrawCAD* TFrmMain::NewDrawingWindow(const QString& name) {
    ++windowCounter_;
    // Held by unique_ptr while it is set up, then released to the caller after it is added to the
    // MDI area.
    auto window = std::make_unique<TFrmDrawCAD>(options_.registry, nullptr, this);
    vecdraft::IVecdraft& control = window->Control();
    const TCADInfo cad(options_.dataFolder);
    Check(control.put_PageWidth(420.0));
    Check(control.put_PageHeight(297.0));
    Check(control.put_DisplayScale(1.0));
    // A span line type of 1 in the CAD settings picks round spans; any other value picks crosses.
    Check(control.put_SpanLineType(cad.GetSpanLineType() == 1 ? vecdraft::tslRoundness : vecdraft::tslCross));
    Check(control.put_PrinterPaperWidth(1189.0));
    Check(control.put_PrinterPaperHeight(841.0));
    Check(control.put_PrintPaperSize(vecdraft::tPaperSizeA3));
    // Zoom starts at the square root of two, about 1.414.
    Check(control.put_ZoomFactor(std::sqrt(2.0)));
    Check(control.put_SnapTypes(static_cast<vecdraft::TxSnapType>(SnapTypes(cad))));
    // Checked before adding, because afterwards the list would hold the new window. Only the first
    // window gets the 750 by 500 geometry.
    const bool only = DrawingWindows().isEmpty();
    mdi_->addSubWindow(window.get());
    if (only)
        window->setGeometry(0, 0, 750, 500);
    // windowCounter_ counts every call and is never lowered here, so the third window made without
    // a name is titled Diagram3-Diagram.
    window->setWindowTitle(name.isEmpty() ? QStringLiteral("Diagram%1-Diagram").arg(windowCounter_)
                                          : name + QStringLiteral("-Diagram"));
    window->showMaximized();
    AddWindowMenuItem(window.get());
    mdi_->setActiveSubWindow(window.get());
    UpdateTitle();
    return window.release();
}

// Sets one flag for each snap setting that is on; with only ruler and grid on, the result is
// stRuler | stGrid.
int SnapTypes(const TCADInfo& cad) {
    return (cad.GetSnapToRuler() ? vecdraft::stRuler : 0) | (cad.GetSnapToGrid() ? vecdraft::stGrid : 0) |
           (cad.GetSnapToShapeVertex() ? vecdraft::stVertex : 0) | (cad.GetSnapToShare() ? vecdraft::stGeometry : 0) |
           (cad.GetSnapToConnectionPoint() ? vecdraft::stConnectionPoint : 0) | (cad.GetSnapToMM() ? vecdraft::stMM : 0);
}

void TFrmMain::AddWindowMenuItem(TFrmDrawCAD* window) {
    // Without a frame, there is no Window menu and so no entry.
    if (!frame_)
        return;
    QMenu* menu = frame_->Menu(QStringLiteral("NWindow"));
    auto* item = new QAction(menu);
    item->setCheckable(true);
    const auto retitle = [item](const QString& caption) {
        // Doubles every &, so the caption shows literally instead of marking a shortcut key.
        item->setText(QString(caption).replace(u'&', QStringLiteral("&&")));
    };
    retitle(window->windowTitle());
    menu->insertAction(frame_->Action(QStringLiteral("NFileOpenEnd")), item);
    windowItems_.push_back(item);
    // Bound to the window, not its caption: two windows of one caption keep their own entries.
    connect(window, &QWidget::windowTitleChanged, item, retitle);
    connect(item, &QAction::triggered, window, [this, window] {
        mdi_->setActiveSubWindow(window);
        CheckWindowMenu();
    });
    // The item is the context of this connection, so it fires only while the item lives; it
    // removes the item from the list and deletes it when the window goes.
    connect(window, &QObject::destroyed, item, [this, item] {
        windowItems_.removeOne(item);
        delete item;
        CheckWindowMenu();
    });
    // Stores the window so that CheckWindowMenu can match each entry to the active subwindow.
    item->setData(QVariant::fromValue<QObject*>(window));
    CheckWindowMenu();
}

void TFrmMain::CheckWindowMenu() {
    const QMdiSubWindow* active = mdi_->activeSubWindow();
    for (QAction* item : windowItems_)
        item->setChecked(active && item->data().value<QObject*>() == active);
}

void TFrmMain::SetCaption(const QString& caption) {
    caption_ = caption;
    UpdateTitle();
}

void TFrmMain::UpdateTitle() {
    if (frame_) {
        // The desktop's window list shows what the title bar shows.
        frame_->UpdateMdiButtons(GMainTitle.isEmpty() ? caption_ : GMainTitle);
        // The symbol tool hides the drawing program's title and is known by its caption.
        const QLabel* title = frame_->Label(QStringLiteral("labMainTitle"));
        setWindowTitle(title->isHidden() ? caption_ : title->text());
        return;
    }
    const QMdiSubWindow* active = mdi_->activeSubWindow();
    // Without a frame, a maximised active child adds its title in brackets: caption Foo and child
    // D give Foo - [D].
    setWindowTitle(active && active->isMaximized() ? caption_ + QStringLiteral(" - [") + active->windowTitle() + u']'
                                                   : caption_);
}

void TFrmMain::Update1Click() {
    // restart_ is set and the window closed only while an update is pending and the user answers
    // OK.
    if (!GUpdatePending)
        return;
    if (LangMessageDlg(GMsgRestart, GMsgInformation, TMsgDlgType::mtInformation, {}, mbOK | mbCancel) != mrOk)
        return;
    restart_ = true;
    close();
}

void TFrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // FormShow runs on the first show only, so hiding and showing the window again does not repeat
    // it.
    if (!shown_) {
        shown_ = true;
        Guarded([this] { programWindow_->FormShow(); });
    }
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (frame_)
        frame_->FormResize();
}

void TFrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The layout is also refreshed when the window is maximised, minimised or restored.
    if (frame_ && event->type() == QEvent::WindowStateChange)
        frame_->FormResize();
}

void TFrmMain::EndWithoutQuestions() {
    withoutQuestions_ = true;
    // restart_ is cleared here, so this close does not lead to a restart.
    restart_ = false;
    close();
}

void TFrmMain::closeEvent(QCloseEvent* event) {
    // Every drawing window is asked first; one that refuses keeps us open.
    for (TFrmDrawCAD* window : withoutQuestions_ ? QList<TFrmDrawCAD*>{} : DrawingWindows()) {
        if (!window->close()) {
            // A refused close also cancels a pending restart.
            restart_ = false;
            event->ignore();
            return;
        }
    }
    // With withoutQuestions_ set, no drawing window was asked before this.
    Guarded([this] { programWindow_->FormClose(); });
    event->accept();
    // OnClosed is called only once the close has been accepted.
    if (OnClosed)
        OnClosed();
}

} // namespace zor::app
