#pragma once

#include "FrameParts.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QLabel;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QWidget;

namespace zor::app {

class TLibraryAccordion;
class TSkinButton;

// The skinned frame of the main window: the title bar with its caption
// buttons, the menus, the tool bars, the library panel and the status line
// around the drawing area. The window keeps its own frame off and moves and
// sizes itself from the skin's edges.
class TMainFrame : public QObject, public IFrameParts {
public:
    TMainFrame(QMainWindow& window, QMdiArea& mdi);
    ~TMainFrame() override;

    QAction* Action(const QString& name) const override { return actions_.value(name); }
    QMenu* Menu(const QString& name) const override { return menus_.value(name); }
    QToolBar* ToolBar(const QString& name) const { return toolBars_.value(name); }
    QMenuBar* MainMenu1() const { return menuBar_; }
    QLabel* Label(const QString& name) const override;
    TSkinButton* CaptionButton(const QString& name) const;
    QWidget* PlRight() const { return plRight_; }
    QStackedWidget* Notebook1() const override { return notebook1_; }
    QWidget* ClipboardPage() const { return clipboardPage_; }
    QWidget* PlToolWorkArea() const { return toolWorkArea_; }
    QStackedWidget* Notebook2() const override { return notebook2_; }
    // The library page buttons: BtnSelect1 to BtnSelect7 (tags 1 to 7) show
    // Notebook1's page tag - 1, the work area's BtnSelect8 to BtnSelect11
    // (tags 0 to 3) Notebook2's page tag.
    void BtnSelect1Click(int tag);
    void BtnSelect8Click(int tag);
    // Below the drawing area, where the library editor docks; 0 high without it.
    QWidget* pnlBottomDockClient() const override { return bottomDock_; }

    // Places the caption buttons and the rounded shape for the window's size.
    void FormResize() override;
    // Shows the drawing window's own buttons exactly while the active one is
    // maximised, and names it in the title; the maximise button's face
    // follows the window's state.
    void UpdateMdiButtons(const QString& mainTitle);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTop();
    void BuildMenus();
    void BuildToolBars();
    void BuildClient();
    QLabel* SkinPart(QWidget* parent, const char* name, const QString& colour);
    void CaptionClick(TSkinButton* button);
    QMdiSubWindow* ActiveChild() const;

    QMainWindow& window_;
    QMdiArea& mdi_;
    QWidget* panTop_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QWidget* plRight_ = nullptr;
    QStackedWidget* notebook1_ = nullptr;
    QWidget* clipboardPage_ = nullptr;
    QWidget* toolWorkArea_ = nullptr;
    QWidget* bottomDock_ = nullptr;
    QStackedWidget* notebook2_ = nullptr;
    std::unique_ptr<TLibraryAccordion> pages1_;
    std::unique_ptr<TLibraryAccordion> pages2_;
    QWidget* panDown_ = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QToolBar*> toolBars_;
    TSkinButton* btnClose_ = nullptr;
    TSkinButton* btnMin_ = nullptr;
    TSkinButton* btnHelp_ = nullptr;
    TSkinButton* btnMax_ = nullptr;
    TSkinButton* mdiClose_ = nullptr;
    TSkinButton* mdiRestore_ = nullptr;
    TSkinButton* mdiMin_ = nullptr;
    bool movePending_ = false; // pressed on a title part, not yet moved
};

} // namespace zor::app
