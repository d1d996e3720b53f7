// A drag out of a real control's view onto the editor's preview: the select
// tool starts the drag, and what the view offers is carried onto the panel
// with real Qt drag events.
#include "editor/FrmDatabaseEditor.h"

#include "EditorFixture.h"

#include "com/StreamToVariant.h"
#include "io/MemoryStream.h"

#include <QApplication>
#include <QChildEvent>
#include <QCheckBox>
#include <QDrag>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>
#include <QTableView>

namespace zor::app::test {
namespace {

// Keeps the drag objects made with a widget as their source. The window
// system's drag ends at once off screen, and Qt deletes the drag object only
// later, so its data can still be read when the gesture is over.
class DragCatcher : public QObject {
public:
    explicit DragCatcher(QWidget* source) : source_(source) { source->installEventFilter(this); }
    ~DragCatcher() override {
        if (source_)
            source_->removeEventFilter(this);
    }
    QDrag* Drag() const { return qobject_cast<QDrag*>(child_.data()); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded)
            child_ = static_cast<QChildEvent*>(event)->child();
        return false;
    }

private:
    QPointer<QWidget> source_;
    QPointer<QObject> child_;
};

void Mouse(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

TEST(ControlDragTest, ASymbolDraggedOutOfTheViewReplacesTheRecordShown) {
    StarterCopy library;
    ControlHost host;
    ScriptedMessageBoxes boxes;
    vecdraft::IVecdraft* control = host.Control();
    QWidget* view = host.Host().View();
    ASSERT_NE(view, nullptr);

    // A symbol of the library, put at the view's centre and selected.
    control->New();
    io::MemoryStream data;
    ASSERT_TRUE(library.Module().LoadSymbolDataByID(2, data));
    vecdraft::TxCADPoint center{};
    ASSERT_EQ(control->get_Center(&center), com::S_OK);
    ASSERT_EQ(control->SetTempletElement(com::StreamToVariant(data), nullptr, vecdraft::etElement), com::S_OK);
    com::ComPtr<vecdraft::IElement> symbol;
    ASSERT_EQ(control->Drop(center, symbol.Put()), com::S_OK);
    ASSERT_EQ(control->SelectAll(), com::S_OK);

    DragCatcher catcher(view);
    const QPoint from = view->rect().center();
    Mouse(view, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    Mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        Mouse(view, QEvent::MouseMove, from + QPoint(10 * step, 6 * step), Qt::NoButton, Qt::LeftButton);
    QDrag* drag = catcher.Drag();
    ASSERT_NE(drag, nullptr) << "the view started no drag";
    ASSERT_NE(drag->mimeData(), nullptr);
    std::map<std::string_view, QByteArray> offered;
    for (std::string_view mime : {dragdrop::kTempletMime, dragdrop::kElementsMime})
        if (drag->mimeData()->hasFormat(QString::fromLatin1(mime.data(), static_cast<qsizetype>(mime.size()))))
            offered[mime] = drag->mimeData()->data(QString::fromLatin1(mime.data(), static_cast<qsizetype>(mime.size())));
    Mouse(view, QEvent::MouseButtonRelease, from + QPoint(40, 24), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(offered.size(), 2u) << "the view offers both element formats";

    // The symbol tab takes the templet; the parts tab too; the circuit tab the
    // element list with its drag point.
    for (TFrmDatabaseEditor::TTab tab :
         {TFrmDatabaseEditor::tabSymbol, TFrmDatabaseEditor::tabCircuit, TFrmDatabaseEditor::tabParts}) {
        TFrmDatabaseEditor editor(library.Module());
        editor.SetView(control);
        editor.chkUpdateNotice()->setChecked(false);
        editor.resize(640, 420);
        editor.show();
        editor.TabControl1()->setCurrentIndex(tab);
        editor.DBGrid1()->setCurrentIndex(editor.DBGrid1()->model()->index(1, 1));
        const qint64 rowId = editor.CurrentRowID();
        const TEditorTab& info = TFrmDatabaseEditor::Tabs()[tab];
        ASSERT_EQ(DragOnto(editor.pnlImg(), offered), Qt::CopyAction);
        const QByteArray expected =
            offered[tab == TFrmDatabaseEditor::tabCircuit ? dragdrop::kElementsMime : dragdrop::kTempletMime];
        EXPECT_EQ(library.Blob(info.file, info.table, info.blobColumn, rowId), expected) << info.table.toStdString();
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("; ").toStdString();
}

} // namespace
} // namespace zor::app::test
