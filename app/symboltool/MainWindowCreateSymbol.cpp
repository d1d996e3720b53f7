#include "ElementDefaults.h"
#include "FrmMain.h"
#include "MainFrame.h"

#include "ini/IniFile.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zor::app {

namespace {

// The work area in the drawing area's place: the drawing, and beside it the
// frame's library notebook under its page buttons. The library panes move
// into the notebook's pages at show.
void LayOutToolWorkArea(QWidget& area, QMdiArea& mdi) {
    auto* splitter = qobject_cast<QSplitter*>(mdi.parentWidget());
    if (splitter)
        splitter->insertWidget(0, &area);
    mdi.hide();
    auto* row = new QHBoxLayout(&area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(area.findChild<QWidget*>(QStringLiteral("SymbolToolVecdraft")), 1);
    QWidget* library = area.findChild<QWidget*>(QStringLiteral("PlToolLibrary"));
    library->setFixedWidth(260);
    row->addWidget(library);
    area.show();
}

} // namespace

void TFrmMain::FormCreate() {
    // Only the exact text "1" offers the database editor.
    const std::string editor =
        ini::IniFile(options_.dataFolder / "Version.ini").ReadString("Version", "EditorVisible", "1");
    CreateMainForm(editor == "1");
    LayOutToolWorkArea(*toolArea_, *mdi_);
    // The tool's own title in the title bar, where the drawing program's goes.
    QLabel* title = frame_->Label(QStringLiteral("LblToolTitle"));
    const QLabel* mainTitle = frame_->Label(QStringLiteral("labMainTitle"));
    title->setStyleSheet(mainTitle->styleSheet());
    title->setText(options_.title);
    // The language sizes the main title to its own, shorter text: the
    // tool's title takes only its place and is sized to the whole title.
    title->move(mainTitle->pos());
    title->ensurePolished();
    title->adjustSize();
    title->show();
    title->raise();

    vecdraft::TVecdraftEvents& events = toolHost_->Events();
    events.OnElementAfterAdd = GuardedCallback<vecdraft::IElement*>([this](vecdraft::IElement* element) {
        if (element)
            SymbolToolVecdraftElementAfterAdd(*element);
    });
    events.OnViewMouseMove = GuardedCallback<std::int32_t, std::int32_t, std::int32_t, double, double, double>(
        [this](std::int32_t, std::int32_t, std::int32_t, double x, double y, double) {
            frame_->Label(QStringLiteral("lblCoordinate"))->setText(QString::asprintf("X:%f Y:%f", x, y));
        });
    events.OnViewChanged = GuardedCallback<double, double, double, double, double, double>(
        [this](double, double, double, double, double, double) { ShowScaleOf(toolHost_->Checked()); });
}

// Every new element of the work area's drawing gets the symbol defaults
// under the program's own lists, which exist from show on.
void TFrmMain::SymbolToolVecdraftElementAfterAdd(vecdraft::IElement& element) {
    if (!globalNames_)
        return;
    if (ApplyElementDefaults(element, {.names = *globalNames_,
                                       .elementNames = *globalElementNames_,
                                       .control = toolHost_->Checked(),
                                       .library = dmSymbol_,
                                       .connectorTakesAddedNames = false}))
        ReturnSelectTool();
}

} // namespace zor::app
