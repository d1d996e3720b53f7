#pragma once

#include "update/StagedUpdate.h"

#include "Commands.h"
#include "DrawingHost.h"

#include "BackupWorkspace.h"
#include "CommandWorkspace.h"
#include "DrawingWorkspace.h"
#include "LibraryWorkspace.h"

#include "dialogs/LanguageSwitchHost.h"
#include "dialogs/OptionHost.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMdiArea;

namespace zor::app {

class IProgram;
class IProgramWindow;
class TAutoBackup;
class TAutoSave;
class TDMSymbol;
class TEditCommands;
class TElementNameList;
class TPropertyNameLists;
class TFrmDrawCAD;
class TMainFrame;
class TLayoutFile;
class TLibraryPanes;
class TUserLibDragDrop;
class TUserLibPane;

// The main window: the drawing windows in its drawing area, the command
// model, and what happens when it opens and closes. The option and language
// dialogs reach it through their host interfaces.
class TFrmMain : public QMainWindow,
                 public ILibraryWorkspace,
                 public IDrawingWorkspace,
                 public IBackupWorkspace,
                 public ICommandWorkspace,
                 public IOptionHost,
                 public ILanguageSwitchHost {
public:
    struct TOptions {
        std::filesystem::path dataFolder;
        QStringList arguments;           // the command line after the program's name
        const com::UserRegistry* registry = nullptr; // null: the user's own
        QString title{};                 // the program's title, captioning its messages
        std::filesystem::path programFolder{}; // Help/ and Guide/; empty: the code folder
        const IProgram* program = nullptr; // null: the program this build is linked as
    };
    explicit TFrmMain(TOptions options, QWidget* parent = nullptr);
    ~TFrmMain() override;

    // Which program this window is, and its own part of the window.
    const IProgram& Program() const override { return program_; }
    IProgramWindow& ProgramWindow() const { return *programWindow_; }

    TFrmDrawCAD* ActiveDrawingWindow() const;
    vecdraft::IVecdraft* CurrentDrawingControl() const override;
    IDrawing* ActiveDrawing() const override;
    QList<IDrawing*> Drawings() const override;
    void SetStatusText(const QString& field, const QString& text) override;
    QWidget& Window() override { return *this; }
    // Creates a drawing window; its caption is name + "-Diagram", or
    // "Diagram<n>-Diagram" without a name.
    TFrmDrawCAD* NewDrawingWindow(const QString& name = {});
    IDrawing* NewDrawing() override;
    void DropDrawing(IDrawing& drawing) override;
    // The Window menu's entries, one per drawing window in creation order,
    // each bound to its window and retitled with it; the active one checked.
    const QList<QAction*>& WindowMenuItems() const { return windowItems_; }
    void CheckWindowMenu();
    // Opens a drawing into window; its name and caption become the path,
    // which goes first in the recent files. A drawing that cannot be read is
    // reported by the raised THostError and changes nothing.
    void OpenDrawing(TFrmDrawCAD& window, const QString& path);
    // The same into a new window, or the active one; a new window that could
    // not read the drawing goes again.
    void OpenDrawing(const QString& path, bool newWindow);
    // What the Open command does with the chosen file: a new drawing window
    // in the drawing program, the work area's drawing in the symbol tool.
    void OpenDrawing(const QString& path);
    void ActNewExecute();
    void ActSaveExecute();
    // Close, and the preview tool bar's close button: the active drawing
    // window goes, or leaves its preview; the symbol tool's drawing leaves
    // its preview.
    void ActCloseExecute();
    // Saves window's drawing through its document: under name, or under the
    // name the save dialog asks for.
    bool SaveDrawing(TFrmDrawCAD& window, const QString& name, bool ask);
    QString& SaveDialogName() override { return saveDialogName_; }
    void DrawingSaved(const QString& path) override;
    // The File menu's recent files: made once at show, as many as the list may hold.
    void BuildRecentFilesMenu();
    void UpdateRecentFilesMenu();
    void RecentFileClick(int index);
    const QList<QAction*>& RecentFileItems() const { return historyItems_; }
    QString ApplicationTitle() const override;
    TDMSymbol* DMSymbol() const override { return dmSymbol_; }
    void SetDMSymbol(TDMSymbol* module) { dmSymbol_ = module; }
    QList<TFrmDrawCAD*> DrawingWindows() const;
    // The name after the current drawing's renames; name itself without them.
    QString LookupChildKeyValue(const QString& name) const override;
    // The current drawing's four property-name lists and its element names:
    // the active drawing window's in the drawing program, the program's own
    // in the symbol tool (from show on). Null when there are none.
    TPropertyNameLists* CurrentPropertyNames() const;
    TElementNameList* CurrentElementNames() const;
    // Whether a library drag may start: never during print preview, and in
    // the drawing program only with a drawing window open.
    bool LibraryDragAllowed() const override;
    // The drawing windows (the active one first) in the drawing program, the
    // work-area drawing in the symbol tool.
    std::vector<TDropTarget> LibraryDropTargets() const override;
    // Whether the drawing that commands act on shows print preview.
    bool Preview() const override;
    // The next free code like code in the current control's drawing, its
    // codes read under the active drawing window's name for them.
    QString NextElementCode(const QString& code) const;

    // The program's own tool, span line type and preview, for the commands.
    void SetCurrentTool(const std::u16string& name) override;
    void SetSpanLineType(vecdraft::TxSpanLineType type) override;
    void PreviewDrawing() override;
    IOptionHost& OptionHost() override { return *this; }
    ILanguageSwitchHost& LanguageSwitchHost() override { return *this; }

    // The disabled Help > Update item: after an accepted restart the window
    // closes, staged files are applied and the program starts again.
    void Update1Click();
    bool RestartRequested() const { return restart_; }
    // Ends as File > Exit does, without a question: for a logout or a
    // shutdown. The backup of a changed drawing stays for the next start.
    void EndWithoutQuestions();

    // The window's caption; while a drawing window is maximised the title
    // names it too, as "caption - [drawing]".
    void SetCaption(const QString& caption);

    // Enables and shows the commands by whether a drawing is open
    // (noDrawing false) and what the current control has selected.
    void UpdateCommandStates(bool noDrawing);
    // The editing, view and tool commands.
    TEditCommands* EditCommands() const { return editCommands_; }
    const std::filesystem::path& DataFolder() const override { return options_.dataFolder; }
    // The installed, read-only folder of the programs' documents.
    std::filesystem::path ProgramFolder() const override;

    QMdiArea* MdiArea() const override { return mdi_; }
    TCommandList& Commands() override { return *commands_; }
    QWidget* PlToolWorkArea() const { return toolArea_; }
    TDrawingHost* SymbolToolVecdraft() const override { return toolHost_.get(); }
    // The clipboard page's control.
    TDrawingHost* Vecdraft1() const override { return clipboardHost_.get(); }
    // The skinned frame.
    TMainFrame* Frame() const { return frame_; }
    IFrameParts* FrameParts() const override;
    // The window's layout in FormInfo.ini of the data folder: read at show
    // when the file exists, written at close. A value that cannot be used
    // takes its default alone.
    void LoadLayout();
    void SaveLayout();
    std::filesystem::path FormInfoPath() const override { return options_.dataFolder / "FormInfo.ini"; }
    std::filesystem::path ClipboardPath() const { return options_.dataFolder / "UserClipboard.dat"; }
    int UseStandardPage() const { return useStandardPage_; }
    // Where the online update looks: Version.ini's "WebPath", read at creation.
    const QString& WebPath() const { return webPath_; }

    // Ruler, grid, snaps and span line type from CAD.ini to the View items,
    // the snap buttons and every control; the items' states back to CAD.ini.
    void ApplyViewSettings() override;
    void SaveViewSettings();

    // What a drawing window asks for after it added an element: the select
    // tool comes back unless the user chose the tool with Shift held, or
    // the connector line is drawn and "KeepConnectLineTool" keeps it. A
    // direct call, so the select tool is current before the caller goes on.
    void ReturnSelectTool() override;
    bool KeepTool() const { return keepTool_; }

    // A message from another running program, by its registered identifier
    // (RegisterWindowMessage); true when handled here. "WM_UPDATELIB"
    // rebuilds the user library's folder tree; the two others are
    // registered and never handled.
    bool WndProc(unsigned message);
    // Builds the user library's folder tree anew from the disk.
    void RebuildUserLibTree();
    // After a language switch: the symbol tool reads its part class tree in
    // the new language, the chosen node's ancestors expanded; the drawing
    // program keeps its tree.
    void RebuildPartClassTree();
    // The user library's page, made once on page; ZORDraw makes it on its
    // library panel at the first rebuild. Null before.
    void BuildUserLib(QWidget* page);
    TUserLibPane* UserLib() const { return userLib_.get(); }
    // Folder and entry editing in the user library, off unless switched on.
    void SetUserLibEditable(bool editable);
    // Takes the messages other programs broadcast, for WndProc; a program
    // without the channel runs on alone.
    void ListenForMessages();
    const std::filesystem::path& MessageSocket() const override { return messageSocket_; }

    // The window's own repaint: the skin buttons, the auto-save state and,
    // with a current control, its scale in the status line.
    void RepaintFrame();
    // The status bar's version in the current language.
    void ShowVersion();
    // The status line's scale, scale 1 being 100 %.
    void ShowScale(double scale);
    // The same for a control's own display scale.
    void ShowScaleOf(vecdraft::IVecdraft& control) override;
    void DrawingLeftPreview() override;
    // The status line's auto-save state.
    void ShowAutoSaveState() override;

    // The page set-up's last orientation (2 until it sets one).
    int PageOrientation() const override { return pageOrientation_; }
    void SetPageOrientation(int orientation) override { pageOrientation_ = orientation; }
    // The user library's drag and drop.
    TUserLibDragDrop* UserLibDragDrop() const override { return userLibDragDrop_.get(); }
    // The library panel's pages: from creation in the drawing program, from
    // show in the symbol tool; null before.
    TLibraryPanes* LibraryPanes() const { return libraryPanes_; }
    void SetLibraryPanes(TLibraryPanes* panes) { libraryPanes_ = panes; }
    // The hidden control that drawings make a round trip through.
    TDrawingHost* VecdraftBak() const { return bakHost_.get(); }
    // The element size palette, which the show places near the bottom left.
    void SetShapInfo(QWidget* palette) { shapInfo_ = palette; }
    QWidget* ShapInfo() const { return shapInfo_; }
    const QStringList& Arguments() const { return options_.arguments; }
    const QString& Title() const { return options_.title; }
    // Set once the window ends without questions.
    bool EndingWithoutQuestions() const { return withoutQuestions_; }

    // Steps of creation and show, which each program's part runs in its order.
    void CreateMainForm(bool editorVisible);
    void SetUpClipboardPage();
    void SetSymbolClassIcons();
    void FillSeriesList();
    void ArrangeLibraryLists();
    void LoadLibraryTrees();
    void SizeModelGrids();
    void StartAutoSaveTimer();
    void OfferCrashRecovery();
    void StartAutoBackup();

    // The auto-save and the backup of the active drawing, from show on; null
    // before and in the symbol tool.
    TAutoSave* AutoSaver() const { return autoSave_.get(); }
    TAutoBackup* AutoBackup() const { return autoBackup_.get(); }
    // New and Open back up the drawing they made active, when "AutoBack" is on.
    void WriteBackup();
    // Runs before every save of window: false when the program is ending
    // and the save must not go on.
    bool AutoBackupStep(IDrawing& window) override;

    // Runs after the main window closed and before it goes.
    std::function<void()> OnClosed;

    // What the option dialog asks after it wrote the settings.
    void UpdateSpanLineButtons() override;
    void ApplySpanLineType() override;
    void ApplyConnectorCodeVisibility() override;
    // What the language switch translates: the current drawing and the
    // library's class trees (null where the program has none).
    vecdraft::IVecdraft* CurrentControl() override { return CurrentDrawingControl(); }
    QTreeWidget* SymbolClassTree() override;
    QTreeWidget* CircuitClassTree() override;
    void SymbolClassTreeChanged(QTreeWidgetItem* node) override;
    void AfterDrawingTranslated() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateTitle();
    void AddWindowMenuItem(TFrmDrawCAD* window);
    void CreateToolCommands();
    void CreateDocumentCommands();
    void CreatePropertyCommand();
    void RestoreToolBars(const TLayoutFile& file);
    void LoadClipboardPage();

    TOptions options_;
    const IProgram& program_;
    QMdiArea* mdi_;
    QWidget* toolArea_ = nullptr;
    std::unique_ptr<TDrawingHost> toolHost_;
    std::unique_ptr<TDrawingHost> clipboardHost_;
    // A clipboard file that could be neither read nor put aside is not written over.
    bool keepClipboardFile_ = false;
    std::unique_ptr<TDrawingHost> bakHost_;
    std::unique_ptr<TUserLibDragDrop> userLibDragDrop_;
    TLibraryPanes* libraryPanes_ = nullptr; // a child of the window
    QPointer<QWidget> shapInfo_;
    TCommandList* commands_;
    TMainFrame* frame_ = nullptr;
    TEditCommands* editCommands_ = nullptr;
    int useStandardPage_ = 0;
    QList<QAction*> windowItems_;
    QList<QAction*> historyItems_;
    QString saveDialogName_ = QStringLiteral("Circuit1");
    TDMSymbol* dmSymbol_ = nullptr;
    bool keepTool_ = false;
    QString webPath_;
    QString caption_;
    int windowCounter_ = 0;
    unsigned wmUpdateLib_ = 0;
    unsigned wmChangeSelect_ = 0;
    unsigned wmResult_ = 0;
    int pageOrientation_ = 2;
    bool shown_ = false;
    bool restart_ = false;
    bool withoutQuestions_ = false;
    std::unique_ptr<TAutoSave> autoSave_;
    std::unique_ptr<TAutoBackup> autoBackup_;
    bool userLibEditable_ = false;
    std::filesystem::path messageSocket_;
    // The program's own part, with the state only that program keeps.
    std::unique_ptr<IProgramWindow> programWindow_;
    // Last, so it goes first: an edit the window's end commits finds no pane.
    std::unique_ptr<TUserLibPane> userLib_;
};

class TCADInfo;
// The snaps that CAD.ini switches on, as the control's snap set.
int SnapTypes(const TCADInfo& cad);

} // namespace zor::app
