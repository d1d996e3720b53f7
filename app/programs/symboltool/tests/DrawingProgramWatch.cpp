// A drawing program's main window in a process of its own, for the symbol
// tool's tests: shown over the data folder given, it lists the user-library
// folder given and prints a line with its tree and its list whenever either
// changes. Dialogs are answered with a cancel; it runs until it is ended.
// With "drag" after the folder, on a real display, it also drags the first
// entry listed into its drawing through the window system's own drag and
// prints the properties of what landed there.

#include "ElementAccess.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "ModalRunner.h"
#include "ProgramVariant.h"
#include "UserLibPane.h"

#include "language/LanguageFile.h"
#include "language/MessageDlg.h"
#include "registration/RegisterControl.h"
#include "settings/SettingsGlobals.h"

#include <QApplication>
#include <QMouseEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <string>

namespace {

using namespace zor::app;
namespace vecdraft = zor::vecdraft;

class TCancelDialogs final : public IModalDialogRunner {
public:
    int Run(QDialog&) override { return 0; }
};

class TCancelMessages final : public IMessageBoxRunner {
public:
    QAbstractButton* Run(QMessageBox&) override { return nullptr; }
};

void Folders(const QTreeWidgetItem* node, const QString& above, QStringList& out) {
    for (int i = 0; i < node->childCount(); ++i) {
        const QString path = above + node->child(i)->text(0);
        out << path;
        Folders(node->child(i), path + u'/', out);
    }
}

// "tree=A,A/B list=x.dat,y.dat"
QString State(TUserLibPane& pane) {
    QStringList folders;
    if (const QTreeWidgetItem* root = pane.Root())
        Folders(root, {}, folders);
    QStringList entries;
    for (int i = 0; i < pane.LvUserLib->count(); ++i)
        if (const TUserLibData* entry = pane.Entry(pane.LvUserLib->item(i)))
            entries << QFileInfo(entry->dataPath).fileName();
    entries.sort();
    return QStringLiteral("tree=%1 list=%2").arg(folders.join(u','), entries.join(u','));
}

void Mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, {});
    QApplication::sendEvent(&widget, &event);
}

// "dropped Code=B1;Name=Tank" for each top-level element of the drawing.
void PrintDrawing(vecdraft::IVecdraft& control) {
    const zor::com::ComPtr<vecdraft::IElements> elements = ElementsOf(control);
    for (std::int32_t i = 0; i < CountOf(*elements.Get()); ++i) {
        const zor::com::ComPtr<vecdraft::IElement> element = ItemOf(*elements.Get(), i);
        if (HasParent(*element.Get()))
            continue;
        const zor::com::ComPtr<vecdraft::IProperties> properties = PropertiesOf(*element.Get());
        std::int32_t count = 0;
        Check(properties->get_Count(&count));
        QStringList pairs;
        for (std::int32_t p = 0; p < count; ++p) {
            zor::com::BString name;
            Check(properties->get_Names(p, &name));
            const QString text = QString::fromStdU16String(name);
            pairs << text + u'=' + PropertyText(*properties.Get(), text);
        }
        std::printf("dropped %s\n", qPrintable(pairs.join(u';')));
    }
    std::fflush(stdout);
}

// Pressed on the entry, the list starts the drag; its loop takes the moves
// over the drawing and the release there, sent from timers as the pointer's
// own would come.
void DragFirstEntry(TFrmMain& main, TUserLibPane& pane) {
    TFrmDrawCAD* window = main.ActiveDrawingWindow();
    QListWidgetItem* item = pane.LvUserLib->item(0);
    QWidget* view = window ? window->Host().View() : nullptr;
    if (!item || !view) {
        std::printf("no entry or no drawing\n");
        std::fflush(stdout);
        return;
    }
    pane.LvUserLib->setCurrentItem(item);
    QWidget& list = *pane.LvUserLib->viewport();
    const QPoint from = pane.LvUserLib->visualItemRect(item).center();
    const QPoint to = view->rect().center();
    int delay = 100;
    for (const QPoint at : {to - QPoint(30, 20), to - QPoint(10, 10), to}) {
        QTimer::singleShot(delay, view, [view, at, last = at == to] {
            Mouse(*view, QEvent::MouseMove, at, Qt::LeftButton);
            if (last)
                Mouse(*view, QEvent::MouseButtonRelease, at, Qt::NoButton);
        });
        delay += 100;
    }
    Mouse(list, QEvent::MouseMove, from, Qt::NoButton);
    Mouse(list, QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(list, QEvent::MouseMove, from + QPoint(8, 8), Qt::LeftButton);
    QApplication::processEvents();
    PrintDrawing(window->Control());
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "drag")) {
        std::fprintf(stderr, "usage: %s <data folder> <listed folder> [drag]\n", argv[0]);
        return 2;
    }
    const bool drag = argc == 4;
    const std::filesystem::path home = argv[1];
    const QString listed = QString::fromLocal8Bit(argv[2]);
    TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    TCancelDialogs dialogs;
    TModalDialogRunnerScope dialogScope(dialogs);
    TCancelMessages messages;
    TMessageBoxRunnerScope messageScope(messages);
    std::string error;
    if (!RegisterControl(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 3;
    }
    CreateSettingsGlobals(home, variant::KeepsFileHistory());
    int result = 0;
    {
        TFrmMain main(TFrmMain::TOptions{.dataFolder = home, .arguments = {}});
        main.SetCaption(QStringLiteral("Main"));
        main.show();
        TUserLibPane& pane = *main.UserLib();
        for (int i = 0; pane.Root() && i < pane.Root()->childCount(); ++i)
            if (pane.Root()->child(i)->text(0) == listed)
                pane.TvUserLib->setCurrentItem(pane.Root()->child(i));
        QString last;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const QString now = State(pane);
            if (now == last)
                return;
            last = now;
            std::printf("%s\n", qPrintable(now));
            std::fflush(stdout);
            if (drag && pane.LvUserLib->count() > 0) {
                poll.stop();
                DragFirstEntry(main, pane);
            }
        });
        poll.start(5);
        result = application.exec();
    }
    FreeSettingsGlobals();
    return result;
}
