/*
 * Runs the text tool's press, drag, release and commit cycle. A press records its corner both in
 * window pixels and in the plane. Moves stretch the text preview box as the rubber band. The
 * release opens the view's in-place editor over the box. Commit turns the editor's text into a
 * text element. preview_ is one element reused across boxes: its geometry carries the box and
 * text, and a copy is added with outline and fill switched off. editing_ marks an open editor so
 * each opening adds at most once, and clicked_ makes the commit size the box from the click to fit
 * the text.
 */
#include "tools/drawing/TextTool.h"

#include "editing/history/UndoCaptions.h"
#include "editing/service/EditService.h"
#include "gdi/FontMapper.h"
#include "model/geometry/TextGeometry.h"
#include "model/geometry/TextLines.h"
#include "model/styles/ComplexStyle.h"
#include "tools/drawing/DrawingStyles.h"
#include "tools/drawing/ShapeConstraints.h"
#include "tools/drawing/TextBoxSize.h"
#include "view/CADView.h"
#include "view/render/CanvasFont.h"

#include <QPlainTextEdit>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace zor {

namespace {

// Any alignment other than centre or right opens the editor left-justified.
TAlignment EditorAlignment(TTextHorizontalAlign align) {
    switch (align) {
    case thaCenter: return taCenter;
    case thaRight: return taRightJustify;
    default: return taLeftJustify;
    }
}

// The cast relies on preview_ being given a TTextGeometry in Activate.
TTextGeometry& TextOf(TElement& element) {
    return static_cast<TTextGeometry&>(*element.GetGeometry());
}

// The cast relies on preview_ being given a TComplexStyle in Activate, which Clone is expected to
// carry over.
TComplexStyle& StyleOf(TElement& element) {
    return static_cast<TComplexStyle&>(*element.GetStyle());
}

} // namespace

TTextTool::TTextTool() = default;

TTextTool::~TTextTool() = default;

void TTextTool::Activate(TEditService& editService) {
    if (IsActive())
        return;
    TRubberBandTool::Activate(editService);
    drawing_ = false;
    // A fresh preview with a default style is made on each activation. Its font sets the click box
    // size and the editor font.
    preview_ = std::make_unique<TElement>();
    preview_->SetGeometry(std::make_unique<TTextGeometry>());
    preview_->SetStyle(std::make_unique<TComplexStyle>());
}

void TTextTool::Deactivate() {
    if (!IsActive())
        return;
    TRubberBandTool::Deactivate();
    drawing_ = false;
    // Commit runs before the editor is hidden, so the typed text is still there to read.
    Commit();
    // A host may have made this tool current again from the add's notice;
    // that activation keeps what it set up.
    if (IsActive())
        return;
    preview_.reset();
    editing_ = false;
    GetEditService()->View().HideTextEditor();
}

void TTextTool::MouseDown(TPointerEvent& event) {
    TCADTool::MouseDown(event);
    // A second press while a box is being dragged is ignored.
    if (!IsActive() || drawing_)
        return;
    // Leftover text from the last commit is cleared, so the rubber band shows an empty box.
    TextOf(*preview_).SetText({});
    TCADView& view = GetEditService()->View();
    // An editor that is open but empty is simply closed, and this press starts a new box.
    if (editing_ && view.TextEditorShowing() && !view.TextEditor().toPlainText().isEmpty()) {
        // The press that ends an edit starts no new box.
        Commit();
        return;
    }
    view.HideTextEditor();
    editing_ = false;
    // The pixel corner places the editor; the plane point start_ anchors the geometry.
    pressPixel_ = QPoint(event.Window.X, event.Window.Y);
    start_ = event.PlanePoint();
    drawing_ = true;
}

void TTextTool::MouseMove(TPointerEvent& event) {
    TCADTool::MouseMove(event);
    if (!drawing_)
        return;
    SetBox(event.PlanePoint());
    ShowRubberBand(*preview_);
}

void TTextTool::MouseUp(TPointerEvent& event) {
    TCADTool::MouseUp(event);
    if (!drawing_)
        return;
    EraseRubberBand();
    // A release at the press's own point counts as a click, not a drag.
    if (event.World.X != start_.X || event.World.Y != start_.Y) {
        SetBox(event.PlanePoint());
        // A drag up or to the left gives the corners the other way round.
        OpenEditor(QRect(QPoint(std::min(pressPixel_.x(), event.Window.X), std::min(pressPixel_.y(), event.Window.Y)),
                         QSize(std::abs(event.Window.X - pressPixel_.x()), std::abs(event.Window.Y - pressPixel_.y()))));
        clicked_ = false;
    } else {
        // A click: a box of the default size starts at the click; the text
        // typed into it decides its size at the commit.
        const QRect box(pressPixel_, ClickBoxSize(kClickBoxColumns));
        SetBoxToCorner(box.size());
        OpenEditor(box);
        clicked_ = true;
    }
    // This also removes the edit service's scratch elements, not just the band.
    ClearRubberBands();
    drawing_ = false;
}

QSize TTextTool::ClickBoxSize(int columns) const {
    const std::int32_t size = StyleOf(*preview_).GetTextProperties().GetFont().GetSize();
    // A run of single-byte characters makes TextBoxSize count exactly columns columns.
    const TTextBoxSize box = TextBoxSize(std::string(static_cast<std::size_t>(columns), 'x'), size);
    return {box.width, box.height};
}

void TTextTool::SetBoxToCorner(const QSize& size) {
    const QPoint corner = pressPixel_ + QPoint(size.width(), size.height());
    // The pixel corner is converted back to world coordinates, so the box follows the view's zoom
    // and rotation at this moment.
    SetBox(GetEditService()->View().WindowToWorld(corner.x(), corner.y()));
}

void TTextTool::OpenEditor(const QRect& box) {
    const TTextStyleProperties& text = StyleOf(*preview_).GetTextProperties();
    TCADView& view = GetEditService()->View();
    view.ShowTextEditor(box, gdi::ToQFont(ToCanvasFont(text.GetFont())), EditorAlignment(text.GetHorizontalAlign()));
    // Each box starts with an empty editor, which takes focus so typing goes straight in.
    view.TextEditor().clear();
    view.TextEditor().setFocus(Qt::OtherFocusReason);
    editing_ = true;
}

void TTextTool::Commit() {
    TEditService& service = *GetEditService();
    TCADView& view = service.View();
    if (!editing_ || !preview_ || !view.TextEditorShowing())
        return;
    // The flag is cleared first, so an empty text, or a second call from the add's notice, adds
    // nothing more.
    editing_ = false;
    const std::string text = WithStoredLineBreaks(view.TextEditor().toPlainText().toStdString());
    if (text.empty())
        return;
    TTextGeometry& geometry = TextOf(*preview_);
    geometry.SetText(text);
    const TTextBoxSize size = TextBoxSize(text, StyleOf(*preview_).GetTextProperties().GetFont().GetSize());
    // A clicked text starts at the click, however long it grew.
    if (clicked_)
        SetBoxToCorner(QSize(size.width, size.height));
    // The height and width are written into the axes in world units at the current zoom. The same
    // text typed at another zoom therefore gets a different size.
    geometry.SetAxis1(MakeCADPoint3D(geometry.GetAxis1().X, view.PixelsToWorld(size.height), geometry.GetAxis1().Z));
    geometry.SetAxis2(
        MakeCADPoint3D(-view.PixelsToWorld(size.width) * 3 / 5, geometry.GetAxis2().Y, geometry.GetAxis2().Z));
    view.HideTextEditor();
    // A copy is added, so preview_ stays for the next box.
    std::unique_ptr<TElement> element = preview_->Clone();
    TComplexStyle& style = StyleOf(*element);
    // The added text has no outline, line colour 0, no fill and fill colour white, whatever the
    // preview showed.
    style.GetLineProperties().SetLineType(kNoOutline);
    style.GetLineProperties().SetColor(0);
    style.GetAreaProperties().SetFillType(kNoFill);
    style.GetAreaProperties().SetColor(kWhite);
    service.AddElement(std::move(element), UndoCaption(TUndoCaption::Text), false);
}

void TTextTool::SetBox(const TCADPoint& current) {
    // The box is taken along the window's axes, so it stays upright on a rotated view.
    TextOf(*preview_).SetPointArray(WindowRectanglePoints(start_, current, GetEditService()->View().GetRotation()));
}

} // namespace zor
