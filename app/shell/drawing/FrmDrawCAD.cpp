/*
 * A drawing window built around a control that is hosted in a container widget. The control's
 * events go to the window's handlers, and the document's name goes to the caption. Handlers run
 * inside GuardedCallback or Guarded. Closing passes through FormCloseQuery: in preview the window
 * leaves preview instead of closing, and a changed drawing asks whether to save, discard or
 * cancel.
 */
#include "FrmDrawCAD.h"

#include "Commands.h"
#include "DrawingWorkspace.h"
#include "ElementAccess.h"

#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"
#include "language/SafeFormat.h"

#include <QCloseEvent>

#include <algorithm>

namespace zor::app {

TFrmDrawCAD::TFrmDrawCAD(const com::UserRegistry* registry, QWidget* parent, IDrawingWorkspace* main)
    : QMdiSubWindow(parent), container_(new QWidget), main_(main), document_(host_, *this, main) {
    setObjectName(QStringLiteral("FrmDrawCAD"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window draws the buttons of a maximised drawing window itself.
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setWidget(container_);
    host_.Create(container_, registry);
    vecdraft::TVecdraftEvents& events = host_.Events();
    events.OnElementAfterAdd = GuardedCallback<vecdraft::IElement*>([this](vecdraft::IElement* element) {
        // A null element from the control is ignored.
        if (element)
            ElementAfterAdd(*element);
    });
    events.OnViewMouseMove = GuardedCallback<std::int32_t, std::int32_t, std::int32_t, double, double, double>(
        [this](std::int32_t, std::int32_t, std::int32_t, double x, double y, double) { ViewMouseMove(x, y); });
    // Zooming by wheel, toolbar or fit all ends here: the status line follows.
    events.OnViewChanged = GuardedCallback<double, double, double, double, double, double>(
        [this](double, double, double, double, double, double) {
            if (main_)
                main_->ShowScaleOf(Control());
        });
    events.OnViewMouseDown =
        GuardedCallback<vecdraft::TxMouseButton, std::int32_t, std::int32_t, std::int32_t, double, double, double>(
            [this](vecdraft::TxMouseButton button, std::int32_t, std::int32_t, std::int32_t, double x, double y,
                   double) { ViewMouseDown(button, x, y); });
    // This handler is not wrapped in GuardedCallback. The queued call runs inside Guarded instead,
    // and only a left double click does anything.
    events.OnViewMouseDBClick = [this](vecdraft::TxMouseButton button, std::int32_t, std::int32_t, std::int32_t,
                                       double, double, double) {
        // What it opens runs once the view has finished with the click.
        if (button == vecdraft::mbLeft)
            QMetaObject::invokeMethod(this, [this] { Guarded([this] { ViewMouseDBClick(); }); }, Qt::QueuedConnection);
    };
    document_.OnNamed = [this](const QString& path) { setWindowTitle(path); };
    document_.SetUp();
}

TFrmDrawCAD::~TFrmDrawCAD() {
    // The control lets go of its view before the container goes.
    host_.Release();
    delete container_;
}

void TFrmDrawCAD::LeavePreview() {
    // The orientation counts only when preview starts.
    Check(Control().PrintPreview(com::VARIANT_FALSE, 0));
    // preview_ is cleared before the workspace is told, so DrawingLeftPreview sees the window out
    // of preview.
    preview_ = false;
    Check(Control().put_EnabledEdit(com::VARIANT_TRUE));
    if (main_)
        main_->DrawingLeftPreview();
}

void TFrmDrawCAD::closeEvent(QCloseEvent* event) {
    bool close = false;
    // An exception in the query leaves close false, so the window stays open.
    Guarded([&] { close = FormCloseQuery(); });
    if (!close) {
        event->ignore();
        return;
    }
    // Set before the base handler accepts the close, so LibraryDropTargets skips this window from
    // now on.
    destroying_ = true;
    QMdiSubWindow::closeEvent(event);
}

namespace {

// The question's text with the drawing's name. A text with a lone "%" in
// place of "%s" names it there.
QString SaveChangeText(const QString& name) {
    QString text = ReadLanguageString(GLanguageName, LanguageKey::SaveChangeTo);
    // Example: "Save changes to %?" becomes "Save changes to %s?". A text that already holds %s is
    // left as it is.
    if (!text.contains(QStringLiteral("%s")))
        text.replace(u'%', QStringLiteral("%s"));
    return FormatLanguageText(text, {name});
}

} // namespace

bool TFrmDrawCAD::FormCloseQuery() {
    if (preview_) {
        LeavePreview();
        return false;
    }
    if (!IsChanged())
        return true;
    const QString title = main_ ? main_->ApplicationTitle() : QString();
    // An unnamed drawing is named by its window title in the question.
    switch (LangMessageDlg(SaveChangeText(FileName().isEmpty() ? windowTitle() : FileName()), title,
                           TMsgDlgType::mtConfirmation, {}, mbYes | mbNo | mbCancel)) {
    case mrYes:
        // A cancelled or failed save keeps the window and its drawing.
        return document_.SaveInPlace();
    case mrNo:
        // No closes the drawing unsaved, so the recovered backup copy is dropped.
        DropRecoveredCopy();
        return true;
    // Cancel, or a dismissed dialog, keeps the window open.
    default:
        return false;
    }
}

void TFrmDrawCAD::ViewMouseMove(double worldX, double worldY) {
    if (main_)
        main_->SetStatusText(QStringLiteral("lblCoordinate"), QString::asprintf("X:%f, Y:%f", worldX, worldY));
}

void TFrmDrawCAD::ViewMouseDown(vecdraft::TxMouseButton button, double worldX, double worldY) {
    if (button != vecdraft::mbRight)
        return;
    vecdraft::IVecdraft& control = Control();
    com::ComPtr<vecdraft::IElements> selection;
    Check(control.get_Selection(selection.Put()));
    std::int32_t grids = 0;
    Check(control.get_ElementListGridCount(&grids));
    // A right click selects a grid list only when nothing is selected and the drawing has at least
    // one grid list.
    if (CountOf(*selection.Get()) > 0 || grids <= 0)
        return;
    const com::ComPtr<vecdraft::IElements> elements = ElementsOf(control);
    const std::int32_t count = CountOf(*elements.Get());
    // The first grid whose rectangle holds the point is selected, and the scan stops there.
    for (std::int32_t i = 0; i < count; ++i) {
        const com::ComPtr<vecdraft::IElement> element = ItemOf(*elements.Get(), i);
        if (KindOf(*element.Get()) != vecdraft::etGrid)
            continue;
        vecdraft::TxCADRect rect{};
        Check(element->get_Rect(&rect));
        // Either corner may hold the larger Y; the border belongs to the list.
        const auto [left, right] = std::minmax(rect.LeftTop.x, rect.RightBottom.x);
        const auto [bottom, top] = std::minmax(rect.LeftTop.y, rect.RightBottom.y);
        if (worldX >= left && worldX <= right && worldY >= bottom && worldY <= top) {
            Check(control.Select(element.Get(), vecdraft::saSelect));
            return;
        }
    }
}

void TFrmDrawCAD::ViewMouseDBClick() {
    com::ComPtr<vecdraft::IElements> selection;
    Check(Control().get_Selection(selection.Put()));
    const std::int32_t count = CountOf(*selection.Get());
    if (count == 0)
        return;
    const com::ComPtr<vecdraft::IElement> first = ItemOf(*selection.Get(), 0);
    // A lone OLE element runs verb 1 on its object. Any other selection goes on by its first
    // element's geometry.
    if (count == 1 && KindOf(*first.Get()) == vecdraft::etOle) {
        if (const auto ole = first.As<vecdraft::IOleElement>())
            Check(ole->DoVerb(1));
        return;
    }
    vecdraft::TxGeometryType geometry{};
    Check(first->get_GeometryType(&geometry));
    // Text is edited in place by the select tool.
    if (geometry == vecdraft::gtTextGeometry || !main_)
        return;
    // Other selections open the properties through the ActProperty command, when the workspace has
    // one.
    if (TCommand* property = main_->Commands().Find(QStringLiteral("ActProperty")))
        property->Execute();
}

} // namespace zor::app
