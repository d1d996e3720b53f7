/*
 * Builds the skin of a frameless main window. It has a title strip with caption buttons, a menu
 * bar and tool bars filled from tables, and the drawing area split beside an accordion of library
 * pages. It also has a status strip and a hidden work area for a symbol tool. Menus, actions and
 * tool bars are kept by object name for later lookups. FormResize places the caption and
 * drawing-window buttons by the window's width and shapes the window. CaptionClick and
 * UpdateMdiButtons set the buttons' faces by the window's state. The frame filters mouse events on
 * the named skin parts, so that pressing them moves or resizes the window through the window
 * system.
 */
#include "MainFrame.h"

#include "LibraryAccordion.h"
#include "MainMenuTable.h"

#include "skin/ChildrenOfType.h"
#include "skin/SkinButton.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainterPath>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QWindow>

#include <algorithm>

namespace zor::app {

namespace {

// Heights of the title strip and the status strip, and width of the side edges, in pixels.
constexpr int kTopHeight = 46;
constexpr int kDownHeight = 22;
constexpr int kEdge = 5;
// Starting width of the library column beside the drawing area.
constexpr int kRightWidth = 271;

// The main library column's buttons, in the order of Notebook1's pages; BtnSelect1Click gets tag 1
// for the first.
const TPageButton kPageButtons[] = {
    {"Panel2", "BtnSelect1", "Class", "zor-page-class"},
    {"Panel6", "BtnSelect2", "Model", "zor-page-model"},
    {"Panel5", "BtnSelect3", "Series", "zor-page-series"},
    {"Panel7", "BtnSelect4", "Name", "zor-page-name"},
    {"Panel4", "BtnSelect5", "Circuit Library", "zor-page-circuit"},
    {"Panel8", "BtnSelect6", "Clipboard", "zor-page-clipboard"},
    {"Panel3", "BtnSelect7", "User Library", "zor-page-user"},
};
// The symbol tool's work area: circuit, parts, user and symbol libraries.
const TPageButton kToolPageButtons[] = {
    {"Panel25", "BtnSelect8", "Circuit Library", "zor-page-circuit"},
    {"Panel20", "BtnSelect9", "Parts Library", "zor-page-parts"},
    {"Panel28", "BtnSelect10", "User Library", "zor-page-user"},
    {"Panel24", "BtnSelect11", "Symbol Library", "zor-page-symbol"},
};
// Page names of Notebook2, in the order of kToolPageButtons.
const char* const kToolPages[] = {"pnlCircuitLib", "PartsPage", "pnlUsersLib", "pnlSymbolLib"};

// What pressing on one part of the skin does to the window.
struct TEdgePart {
    const char* name;
    Qt::Edges edges; // none: move
    Qt::CursorShape cursor;
};
// Parts without edges move the window and the others resize it from their side; parts are found by
// object name, so these names have to match those given in BuildTop and BuildClient.
constexpr TEdgePart kEdgeParts[] = {
    {"imaTopL", {}, Qt::ArrowCursor},
    {"imaTopC", {}, Qt::ArrowCursor},
    {"labMainTitle", {}, Qt::ArrowCursor},
    {"LblToolTitle", {}, Qt::ArrowCursor},
    {"imaTopR", {}, Qt::ArrowCursor},
    {"Image3", Qt::TopEdge | Qt::LeftEdge, Qt::SizeFDiagCursor},
    {"imaLeft", Qt::LeftEdge, Qt::SizeHorCursor},
    {"Image2", Qt::RightEdge, Qt::SizeHorCursor},
    {"imaDownL", Qt::BottomEdge | Qt::LeftEdge, Qt::SizeBDiagCursor},
    {"imaDownC", Qt::BottomEdge, Qt::SizeVerCursor},
    {"imaDownR", Qt::BottomEdge | Qt::RightEdge, Qt::SizeFDiagCursor},
};

// Linear search by object name; null for any widget that isn't a skin part.
const TEdgePart* EdgePart(const QObject* object) {
    for (const TEdgePart& part : kEdgeParts)
        if (object->objectName() == QLatin1StringView(part.name))
            return &part;
    return nullptr;
}

// The top-right corner's sizing spot inside imaTopR.
bool InTopRightSpot(QPoint point) {
    // x from 221 to 230 and y from 0 to 10: the last ten pixels at the top of the 231-pixel-wide
    // imaTopR.
    return point.x() > 220 && point.x() <= 230 && point.y() >= 0 && point.y() <= 10;
}

} // namespace

// Parented to the window as a QObject, so it is destroyed along with the window.
TMainFrame::TMainFrame(QMainWindow& window, QMdiArea& mdi) : QObject(&window), window_(window), mdi_(mdi) {
    setObjectName(QStringLiteral("MainFrame"));
    InitSkinPictures();
    // With no system frame, the skin parts built below give the window its title bar, edges and
    // sizing.
    window_.setWindowFlag(Qt::FramelessWindowHint);
    // Larger than the screen is left to the window system, which keeps windows on their screen.
    window_.setMinimumSize(800, 600);
    // BuildTop comes first: BuildMenus fills menuBar_, which BuildTop creates.
    BuildTop();
    BuildMenus();
    BuildToolBars();
    BuildClient();
}

TMainFrame::~TMainFrame() = default;

// Only parts listed in kEdgeParts get the frame as their event filter; any others are plain
// coloured labels.
QLabel* TMainFrame::SkinPart(QWidget* parent, const char* name, const QString& colour) {
    auto* part = new QLabel(parent);
    part->setObjectName(QString::fromLatin1(name));
    part->setStyleSheet(QStringLiteral("background: %1;").arg(colour));
    if (EdgePart(part))
        part->installEventFilter(this);
    return part;
}

void TMainFrame::BuildTop() {
    const QString titleBar = QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5b84c4, stop:1 #2c4f8c)");
    auto* top = new QWidget(&window_);
    top->setObjectName(QStringLiteral("TopArea"));
    auto* column = new QVBoxLayout(top);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    panTop_ = new QWidget(top);
    panTop_->setObjectName(QStringLiteral("panTop"));
    panTop_->setFixedHeight(kTopHeight);
    auto* row = new QHBoxLayout(panTop_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Left piece 240 pixels wide, the centre taking the rest and the right piece 231 pixels, which
    // holds the top-right sizing spot.
    QLabel* left = SkinPart(panTop_, "imaTopL", titleBar);
    left->setFixedWidth(240);
    row->addWidget(left);
    row->addWidget(SkinPart(panTop_, "imaTopC", titleBar), 1);
    QLabel* right = SkinPart(panTop_, "imaTopR", titleBar);
    right->setFixedWidth(231);
    // Tracking lets moves with no button pressed reach the filter, which sets the sizing cursor
    // over the spot.
    right->setMouseTracking(true);
    row->addWidget(right);
    column->addWidget(panTop_);

    // The top-left corner square, placed at a fixed spot over the strip's layout.
    QLabel* corner = SkinPart(panTop_, "Image3", QStringLiteral("#2c4f8c"));
    corner->setGeometry(0, 0, 10, 10);
    auto* title = new QLabel(panTop_);
    title->setObjectName(QStringLiteral("labMainTitle"));
    title->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 13px;"));
    title->setGeometry(36, 12, 700, 22);
    // The title is itself a title part, so dragging or double-clicking it acts on the window.
    title->installEventFilter(this);
    auto* toolTitle = new QLabel(panTop_);
    toolTitle->setObjectName(QStringLiteral("LblToolTitle"));
    toolTitle->hide();

    // Every caption button sends its click to CaptionClick, which acts on the button's current
    // face, not on which button was pressed.
    const auto captionButton = [this](const char* name, TSkinButtonStyle style) {
        auto* button = new TSkinButton(panTop_);
        button->setObjectName(QString::fromLatin1(name));
        button->SetSkinButtonStyle(style);
        connect(button, &QAbstractButton::clicked, this, [this, button] { CaptionClick(button); });
        return button;
    };
    btnClose_ = captionButton("BtnClose", TSkinButtonStyle::sbsClose);
    btnMin_ = captionButton("BtnMin", TSkinButtonStyle::sbsMin);
    btnHelp_ = captionButton("BtnHelp", TSkinButtonStyle::sbsHelp);
    // BtnMax starts with the normal face; FormResize sets the face from the window's state.
    btnMax_ = captionButton("BtnMax", TSkinButtonStyle::sbsNormal);

    auto* plTop = new QWidget(top);
    plTop->setObjectName(QStringLiteral("PlTop"));
    auto* menuRow = new QHBoxLayout(plTop);
    menuRow->setContentsMargins(kEdge, 0, kEdge, 0);
    menuBar_ = new QMenuBar(plTop);
    menuBar_->setObjectName(QStringLiteral("MainMenu1"));
    menuRow->addWidget(menuBar_, 1);
    column->addWidget(plTop);
    // The whole top area, the title strip and the menu line together, becomes the window's menu
    // widget.
    window_.setMenuWidget(top);

    // The drawing windows' own buttons sit at the right of the menu line.
    const auto mdiButton = [this, top](const char* name, TSkinButtonStyle style) {
        auto* button = new TSkinButton(top);
        button->setObjectName(QString::fromLatin1(name));
        button->SetSkinButtonStyle(style);
        button->hide();
        return button;
    };
    mdiClose_ = mdiButton("MdiClose", TSkinButtonStyle::sbsClose);
    mdiRestore_ = mdiButton("MdiRestore", TSkinButtonStyle::sbsNormal);
    mdiMin_ = mdiButton("MdiMin", TSkinButtonStyle::sbsMin);
    // They act through ActiveChild, so they still reach a drawing window while a dialog holds the
    // focus; connected with mdi_ as context, so the connections end with the drawing area.
    connect(mdiClose_, &QAbstractButton::clicked, &mdi_, [this] {
        if (QMdiSubWindow* active = ActiveChild())
            active->close();
    });
    connect(mdiRestore_, &QAbstractButton::clicked, &mdi_, [this] {
        if (QMdiSubWindow* active = ActiveChild())
            active->showNormal();
    });
    connect(mdiMin_, &QAbstractButton::clicked, &mdi_, [this] {
        if (QMdiSubWindow* active = ActiveChild())
            active->showMinimized();
    });
}

void TMainFrame::BuildMenus() {
    // The first pass gathers every name that is some entry's parent, so the second pass knows
    // which entries become submenus rather than actions.
    QSet<QString> parents;
    for (const TMenuEntry& entry : MainMenuEntries())
        parents.insert(QString::fromLatin1(entry.parent));
    // Each entry's parent has to come earlier in the table, since the parent menu is looked up by
    // name when the child is reached.
    for (const TMenuEntry& entry : MainMenuEntries()) {
        const QString name = QString::fromLatin1(entry.name);
        const QString caption = QString::fromUtf8(entry.caption);
        // Children of MainMenu1 become top-level menus on the menu bar.
        if (QLatin1StringView(entry.parent) == QLatin1StringView("MainMenu1")) {
            QMenu* menu = menuBar_->addMenu(caption);
            menu->setObjectName(name);
            menus_.insert(name, menu);
            continue;
        }
        QMenu* parent = menus_.value(QString::fromLatin1(entry.parent));
        if (parents.contains(name)) {
            QMenu* menu = parent->addMenu(caption);
            menu->setObjectName(name);
            menus_.insert(name, menu);
            continue;
        }
        // An empty caption makes a separator, which is still named and kept in actions_.
        QAction* action = caption.isEmpty() ? parent->addSeparator() : parent->addAction(caption);
        action->setParent(parent);
        action->setObjectName(name);
        action->setCheckable(entry.checkable);
        action->setVisible(entry.visible);
        actions_.insert(name, action);
    }
}

void TMainFrame::BuildToolBars() {
    for (const TToolBarEntry& entry : ToolBarEntries()) {
        const QString name = QString::fromLatin1(entry.name);
        auto* bar = new QToolBar(QString::fromUtf8(entry.caption), &window_);
        bar->setObjectName(name);
        bar->setIconSize(QSize(20, 20));
        // Two rows, as the bar area's default height holds.
        if (name == QLatin1StringView("TbZoom"))
            window_.addToolBarBreak(Qt::TopToolBarArea);
        window_.addToolBar(Qt::TopToolBarArea, bar);
        toolBars_.insert(name, bar);
        // Only the bars of the View menu are offered in the bar area's own menu.
        bar->toggleViewAction()->setVisible(entry.action && name != QLatin1StringView("TbSnap"));
        if (!entry.action)
            continue;
        // The action and the bar's visibility follow each other; the View >
        // ToolBar item is its command's, which follows the action.
        auto* show = new QAction(QString::fromUtf8(entry.caption), &window_);
        show->setObjectName(QString::fromLatin1(entry.action));
        show->setCheckable(true);
        show->setChecked(true);
        actions_.insert(show->objectName(), show);
        connect(show, &QAction::toggled, bar, &QToolBar::setVisible);
        // Set from isHidden rather than from the signal's argument, so a bar hidden only because
        // its window is hidden stays checked.
        connect(bar, &QToolBar::visibilityChanged, show, [bar, show] { show->setChecked(!bar->isHidden()); });
    }
    for (const TMenuEntry& entry : ToolButtonEntries()) {
        const QString caption = QString::fromUtf8(entry.caption);
        // A tool button's parent names its bar, which has to be among those built in the loop
        // above.
        QAction* button = toolBars_.value(QString::fromLatin1(entry.parent))->addAction(caption);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setCheckable(entry.checkable);
        button->setVisible(entry.visible);
        actions_.insert(button->objectName(), button);
    }
    // The print preview's bar shows only while previewing; snapping has no bar in this build.
    toolBars_.value(QStringLiteral("TbPrintPer"))->hide();
    Action(QStringLiteral("actToolBarSnap"))->setVisible(false);
    Action(QStringLiteral("actToolBarSnap"))->setChecked(false);
}

void TMainFrame::BuildClient() {
    auto* client = new QWidget(&window_);
    client->setObjectName(QStringLiteral("Client"));
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    const QString edge = QStringLiteral("#2c4f8c");
    QLabel* left = SkinPart(client, "imaLeft", edge);
    left->setFixedWidth(kEdge);
    middle->addWidget(left);
    auto* splitter = new QSplitter(Qt::Horizontal, client);
    splitter->setObjectName(QStringLiteral("Splitter5"));
    // The drawing area moves into the splitter as its first part, with the library column second.
    mdi_.setParent(splitter);
    mdi_.setBackground(QColor(128, 128, 128));
    splitter->addWidget(&mdi_);

    plRight_ = new QWidget(splitter);
    plRight_->setObjectName(QStringLiteral("PlRight"));
    plRight_->setMinimumWidth(120);
    auto* pages = new QVBoxLayout(plRight_);
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setSpacing(0);
    notebook1_ = new QStackedWidget(plRight_);
    notebook1_->setObjectName(QStringLiteral("Notebook1"));
    // Seven pages named Page0 to Page6, one for each entry of kPageButtons.
    for (int page = 0; page < 7; ++page) {
        auto* content = new QWidget(notebook1_);
        content->setObjectName(QStringLiteral("Page%1").arg(page));
        notebook1_->addWidget(content);
    }
    pages1_ = std::make_unique<TLibraryAccordion>(*pages, *notebook1_, kPageButtons);
    // The page buttons pass tags 1 to 7 to BtnSelect1Click, while the tool buttons below pass
    // their index, 0 to 3, to BtnSelect8Click.
    for (int i = 0; i < pages1_->Count(); ++i)
        connect(pages1_->Button(i), &QAbstractButton::clicked, this, [this, i] { BtnSelect1Click(i + 1); });
    // Page5, the sixth page, is the one the Clipboard button shows.
    clipboardPage_ = notebook1_->widget(5);
    splitter->addWidget(plRight_);
    // The drawing area takes all extra width, and the library column starts at 271 pixels.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({1000, kRightWidth});
    middle->addWidget(splitter, 1);
    QLabel* right = SkinPart(client, "Image2", edge);
    right->setFixedWidth(kEdge);
    middle->addWidget(right);
    column->addLayout(middle, 1);
    bottomDock_ = new QWidget(client);
    bottomDock_->setObjectName(QStringLiteral("pnlBottomDockClient"));
    // Fixed at zero height, so as built it takes no room.
    bottomDock_->setFixedHeight(0);
    new QVBoxLayout(bottomDock_);
    bottomDock_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bottomDock_);

    // The symbol tool's work area has no place in this program's window.
    toolWorkArea_ = new QWidget(client);
    toolWorkArea_->setObjectName(QStringLiteral("PlToolWorkArea"));
    toolWorkArea_->hide();
    auto* toolLibrary = new QWidget(toolWorkArea_);
    toolLibrary->setObjectName(QStringLiteral("PlToolLibrary"));
    auto* toolPages = new QVBoxLayout(toolLibrary);
    toolPages->setContentsMargins(0, 0, 0, 0);
    toolPages->setSpacing(0);
    notebook2_ = new QStackedWidget(toolLibrary);
    notebook2_->setObjectName(QStringLiteral("Notebook2"));
    for (const char* name : kToolPages) {
        auto* content = new QWidget(notebook2_);
        content->setObjectName(QString::fromLatin1(name));
        notebook2_->addWidget(content);
    }
    pages2_ = std::make_unique<TLibraryAccordion>(*toolPages, *notebook2_, kToolPageButtons);
    for (int i = 0; i < pages2_->Count(); ++i)
        connect(pages2_->Button(i), &QAbstractButton::clicked, this, [this, i] { BtnSelect8Click(i); });

    panDown_ = new QWidget(client);
    panDown_->setObjectName(QStringLiteral("panDown"));
    panDown_->setFixedHeight(kDownHeight);
    auto* status = new QHBoxLayout(panDown_);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(0);
    const QString bar = QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4a72b0, stop:1 #2c4f8c)");
    QLabel* downLeft = SkinPart(panDown_, "imaDownL", bar);
    downLeft->setFixedWidth(12);
    status->addWidget(downLeft);
    QLabel* downCentre = SkinPart(panDown_, "imaDownC", bar);
    status->addWidget(downCentre, 1);
    QLabel* downRight = SkinPart(panDown_, "imaDownR", bar);
    downRight->setFixedWidth(12);
    status->addWidget(downRight);
    auto* labels = new QHBoxLayout(downCentre);
    labels->setContentsMargins(4, 0, 4, 0);
    // Status labels in one row; only labHint stretches, and each label is followed by 12 pixels of
    // space.
    for (const char* name : {"labHint", "lblCoordinate", "lblScale", "LblAutoSave", "labVersion"}) {
        auto* label = new QLabel(downCentre);
        label->setObjectName(QString::fromLatin1(name));
        label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        labels->addWidget(label, QLatin1StringView(name) == QLatin1StringView("labHint") ? 1 : 0);
        labels->addSpacing(12);
    }
    column->addWidget(panDown_);
    window_.setCentralWidget(client);
}

// Tags start at 1 and page indices at 0: tag 3 chooses page 2, Series.
void TMainFrame::BtnSelect1Click(int tag) {
    pages1_->Choose(tag - 1);
}

// Tool page buttons pass their 0-based index, so the tag is the page.
void TMainFrame::BtnSelect8Click(int tag) {
    pages2_->Choose(tag);
}

// Searches the whole window by object name and returns null when no label has it.
QLabel* TMainFrame::Label(const QString& name) const {
    return window_.findChild<QLabel*>(name);
}

TSkinButton* TMainFrame::CaptionButton(const QString& name) const {
    return ChildOfType<TSkinButton>(window_, name);
}

// Places the caption buttons from the right edge: at width 1000, Close sits at x 976, Max at 959,
// Min at 942 and Help at 925, all at y 15.
void TMainFrame::FormResize() {
    const int width = window_.width();
    if (QLabel* title = Label(QStringLiteral("labMainTitle")))
        title->setGeometry(36, 12, std::max(0, width - 36 - 90), 22);
    btnClose_->move(width - 24, 15);
    btnMin_->move(width - 58, 15);
    btnHelp_->move(width - 75, 15);
    btnMax_->move(width - 41, 15);
    // Raised so they paint over the layout-placed pieces of the title strip.
    for (TSkinButton* button : {btnClose_, btnMin_, btnHelp_, btnMax_})
        button->raise();
    btnMax_->SetSkinButtonStyle(window_.isMaximized() ? TSkinButtonStyle::sbsNormal : TSkinButtonStyle::sbsMax);
    // Drawing-window buttons sit 4 pixels into the menu line, which starts 2 pixels below the
    // title strip: y = 46 + 2 + 4 = 52.
    const int menuTop = kTopHeight + 2;
    mdiClose_->move(width - 20, menuTop + 4);
    mdiRestore_->move(width - 35, menuTop + 4);
    mdiMin_->move(width - 50, menuTop + 4);
    for (TSkinButton* button : {mdiMin_, mdiRestore_, mdiClose_})
        button->raise();
    // Where the window system shapes windows, the corners are rounded.
    QPainterPath path;
    // The rounded rectangle of radius 5.5 is flattened to a polygon to form the mask region.
    path.addRoundedRect(QRectF(0, 0, width, window_.height()), 5.5, 5.5);
    window_.setMask(QRegion(path.toFillPolygon().toPolygon()));
    // Sizing cursors show only in the normal state; when the window is maximized every part shows
    // the arrow.
    const bool normal = !window_.isMaximized();
    for (const TEdgePart& part : kEdgeParts)
        if (auto* widget = window_.findChild<QWidget*>(QString::fromLatin1(part.name)))
            widget->setCursor(normal ? part.cursor : Qt::ArrowCursor);
}

// The drawing area forgets its active child while a dialog has the focus,
// and gets it back only when a child is clicked; the current one stands in.
QMdiSubWindow* TMainFrame::ActiveChild() const {
    QMdiSubWindow* active = mdi_.activeSubWindow();
    return active ? active : mdi_.currentSubWindow();
}

// The drawing-window buttons show only while the active child is maximized, and the title then
// gains its caption in brackets, as "Main [Child]".
void TMainFrame::UpdateMdiButtons(const QString& mainTitle) {
    btnMax_->SetSkinButtonStyle(window_.isMaximized() ? TSkinButtonStyle::sbsNormal : TSkinButtonStyle::sbsMax);
    QMdiSubWindow* active = ActiveChild();
    const bool show = active && active->isMaximized();
    for (TSkinButton* button : {mdiClose_, mdiRestore_, mdiMin_})
        if (button->isVisibleTo(&window_) != show)
            button->setVisible(show);
    if (QLabel* title = Label(QStringLiteral("labMainTitle")))
        title->setText(show ? mainTitle + QStringLiteral(" [") + active->windowTitle() + u']' : mainTitle);
}

void TMainFrame::CaptionClick(TSkinButton* button) {
    switch (button->SkinButtonStyle()) {
    case TSkinButtonStyle::sbsMin:
        window_.showMinimized();
        break;
    case TSkinButtonStyle::sbsMax:
    case TSkinButtonStyle::sbsNormal:
        // By the window's state: a window manager may change it after the
        // button's face was last set.
        if (window_.isMaximized())
            window_.showNormal();
        else
            window_.showMaximized();
        break;
    case TSkinButtonStyle::sbsClose:
        window_.close();
        break;
    case TSkinButtonStyle::sbsHelp:
        if (QAction* help = Action(QStringLiteral("NHelpTopics")))
            help->trigger();
        break;
    // Plain skin buttons do nothing here.
    case TSkinButtonStyle::sbsBtn:
        break;
    }
    // Afterwards the max button's face, the mask and the cursors are brought in line with the new
    // state.
    FormResize();
}

bool TMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // Events on objects that aren't skin parts pass through untouched.
    const TEdgePart* part = EdgePart(watched);
    if (!part)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const bool normal = !window_.isMaximized();
    // Title parts have no edges and the arrow cursor: the three top-strip pieces and the two
    // titles.
    const bool titlePart = part->edges == Qt::Edges() && part->cursor == Qt::ArrowCursor;
    switch (event->type()) {
    // A left double click on a title part toggles between maximized and normal, and the event is
    // consumed.
    case QEvent::MouseButtonDblClick:
        if (titlePart && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (normal)
                window_.showMaximized();
            else
                window_.showNormal();
            FormResize();
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Any press clears a pending move first.
        movePending_ = false;
        // Only a left press in the normal state, with a native window handle, moves or resizes;
        // any other press goes on to the part.
        if (mouse->button() != Qt::LeftButton || !normal || !window_.windowHandle())
            break;
        Qt::Edges edges = part->edges;
        // Inside imaTopR's top-right spot, the press resizes from the top-right corner instead of
        // moving the window.
        if (widget->objectName() == QLatin1StringView("imaTopR") && InTopRightSpot(mouse->position().toPoint()))
            edges = Qt::TopEdge | Qt::RightEdge;
        // A move starts once the mouse moves: started on the press, the
        // window manager takes the pointer and a double click never arrives.
        if (edges == Qt::Edges())
            movePending_ = true;
        else
            window_.windowHandle()->startSystemResize(edges);
        // Consumed either way, so the part itself never sees the left press.
        return true;
    }
    // A release before any move cancels the pending move, which leaves the click free to become a
    // double click.
    case QEvent::MouseButtonRelease: movePending_ = false; break;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The first move with the left button held after a title press hands the move to the
        // window system; the flag is cleared first so that only one move starts.
        if (movePending_ && mouse->buttons().testFlag(Qt::LeftButton) && normal && window_.windowHandle()) {
            movePending_ = false;
            window_.windowHandle()->startSystemMove();
            return true;
        }
        // Over imaTopR the cursor follows the spot: the diagonal sizing cursor inside it, the
        // arrow elsewhere.
        if (widget->objectName() == QLatin1StringView("imaTopR"))
            widget->setCursor(normal && InTopRightSpot(mouse->position().toPoint()) ? Qt::SizeBDiagCursor
                                                                                    : Qt::ArrowCursor);
        break;
    }
    default: break;
    }
    return false;
}

} // namespace zor::app
