// Shows the database editor on each of its tabs and the maintenance form's
// pages in real windows over the starter library, with the real control, and
// saves a picture of each: editor_window_check <folder>. Run from the program
// folder (show_editor_windows.sh).
#include "database/DMSymbol.h"
#include "editor/FrmDatabaseEditor.h"
#include "editor/FrmWeiHu.h"

#include "com/CreateInstance.h"
#include "host/VecdraftHost.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>

using namespace zor;

namespace {

void Save(QWidget& widget, const QString& file) {
    // Gives the windows time to paint before the screen is grabbed.
    QTest::qWait(300);
    const QRect area = widget.frameGeometry();
    // Grabs the screen area under the window's frame, title bar included, so anything lying over
    // the window is captured too.
    widget.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage().save(file);
    std::cout << file.toStdString() << "\n";
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // QApplication is made first, so the arguments it recognises are already removed from argv
    // when they are counted.
    if (argc != 2) {
        std::cerr << "usage: editor_window_check <folder>\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir registry;
    // Points ZORDRAW_REGISTRY at a file in a temporary folder, which QTemporaryDir removes when
    // main returns; it is set before RegisterServer runs.
    qputenv("ZORDRAW_REGISTRY", registry.filePath("registry.reg").toUtf8());
    if (com::RegisterServer(com::CodeFolder() / "libVecdraftControl.so") != com::S_OK) {
        std::cerr << "The control is not beside this program\n";
        return 1;
    }
    // A shown parent for the control's host window.
    QWidget container;
    container.resize(400, 300);
    container.show();
    vecdraft::TVecdraftHost host;
    app::TDMSymbol module(com::CodeFolder());
    // Setup failures return 1; a wrong argument count returns 2.
    if (host.Create(&container) != com::S_OK || !module.OpenDatabases()) {
        std::cerr << "No control or no library in " << com::CodeFolder() << "\n";
        return 1;
    }

    app::TFrmDatabaseEditor editor(module);
    editor.SetView(host.Control());
    editor.resize(760, 300);
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor))
        std::cerr << "the editor was not shown\n";
    const char* names[] = {"editor_symbols.png", "editor_circuits.png", "editor_parts.png"};
    for (int tab = 0; tab < 3; ++tab) {
        editor.TabControl1()->setCurrentIndex(tab);
        // Row 1, column 1: column 0 holds the rowid.
        editor.DBGrid1()->setCurrentIndex(editor.DBGrid1()->model()->index(1, 1));
        Save(editor, out.filePath(names[tab]));
    }
    editor.hide();

    app::TFrmWeiHu form(module);
    form.SetView(host.Control());
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::cerr << "the maintenance form was not shown\n";
    form.DBGrid1()->setCurrentIndex(form.DBGrid1()->model()->index(3, 1));
    // setCurrentIndex is not a click, so the handler is called by hand to load the row.
    form.DBGrid1CellClick();
    const char* pages[] = {"maintenance_symbols.png", "maintenance_circuits.png", "maintenance_parts.png"};
    for (int page = 0; page < 3; ++page) {
        form.PageControl1()->setCurrentIndex(page);
        Save(form, out.filePath(pages[page]));
    }
    // A window that was not exposed is reported but does not change the exit code.
    return 0;
}
