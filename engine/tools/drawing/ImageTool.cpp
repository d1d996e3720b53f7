/*
 * Lets the user pick a picture file and adds it as an image element. Activate creates the dialog
 * once and makes a rectangle preview. A press starts a box and each move shows it as a rubber band
 * aligned with the view's rotation. The release, or Execute, passes a centre to ChooseAndPlace,
 * which gets a path from the set chooser or the dialog. PlacePicture loads the picture, sizes it
 * and adds it as one undo step. Failures are reported through OnError or a message box.
 */
#include "tools/drawing/ImageTool.h"

#include "editing/history/UndoCaptions.h"
#include "editing/service/EditService.h"
#include "model/geometry/ImageGeometry.h"
#include "model/math/CADMath.h"
#include "model/styles/AreaStyle.h"
#include "tools/drawing/DrawingStyles.h"
#include "tools/drawing/PicOpenDialog.h"
#include "tools/drawing/PictureFile.h"
#include "tools/drawing/ShapeConstraints.h"
#include "view/CADView.h"

#include <QMessageBox>

#include <exception>

namespace zor {

namespace {

// Pictures are placed as a screen of this resolution shows them.
constexpr double kScreenPixelsPerInch = 96;

} // namespace

TImageTool::TImageTool() = default;

TImageTool::~TImageTool() = default;

void TImageTool::Activate(TEditService& editService) {
    if (IsActive())
        return;
    TRubberBandTool::Activate(editService);
    // The dialog is kept across activations, owned by the tool and parented to the view.
    if (!dialog_)
        dialog_ = std::make_unique<TPicOpenDialog>(&editService.View());
    drawing_ = false;
    preview_ = std::make_unique<TElement>();
    preview_->SetGeometry(std::make_unique<TRectangleGeometry>());
}

void TImageTool::Deactivate() {
    if (!IsActive())
        return;
    TRubberBandTool::Deactivate();
    drawing_ = false;
    preview_.reset();
}

void TImageTool::Execute() {
    if (!IsActive())
        return;
    // Execute may arrive mid-drag, so the box is cleared and the drag ended before the dialog
    // opens.
    ClearRubberBands();
    drawing_ = false;
    ChooseAndPlace(GetEditService()->View().GetCenter());
}

void TImageTool::MouseDown(TPointerEvent& event) {
    TCADTool::MouseDown(event);
    if (!IsActive() || drawing_)
        return;
    // Setting drawing_ on the press lets a click with no movement still reach the placement in
    // MouseUp.
    drawing_ = true;
    start_ = event.PlanePoint();
}

void TImageTool::MouseMove(TPointerEvent& event) {
    TCADTool::MouseMove(event);
    if (!drawing_)
        return;
    static_cast<TRectangleGeometry&>(*preview_->GetGeometry())
        .SetPointArray(WindowRectanglePoints(start_, event.PlanePoint(), GetEditService()->View().GetRotation()));
    ShowRubberBand(*preview_);
}

void TImageTool::MouseUp(TPointerEvent& event) {
    TCADTool::MouseUp(event);
    if (!drawing_)
        return;
    ClearRubberBands();
    drawing_ = false;
    // A dragged box gives the picture its centre; the picture keeps its size.
    ChooseAndPlace(MidPoint(start_, event.PlanePoint()));
}

void TImageTool::ChooseAndPlace(const TCADPoint& centre) {
    // This is reached only while active, after Activate has made the dialog, so the dialog exists
    // whenever no chooser is set.
    IFileChooser& chooser = chooser_ ? *chooser_ : *dialog_;
    const std::optional<std::string> path = chooser.ChooseFileToOpen({});
    if (path)
        PlacePicture(*path, centre);
}

bool TImageTool::PlacePicture(const std::string& path, const TCADPoint& centre) {
    if (!GetEditService())
        return false;
    std::string error;
    const QImage picture = LoadPictureFile(path, error);
    if (picture.isNull()) {
        Report("Cannot place the picture \"" + path + "\": " + error);
        return false;
    }
    // Pixels per millimetre at 96 per inch: 96 / 25.4 is about 3.78, so a picture 378 pixels wide
    // is about 100 mm wide.
    const double k = kScreenPixelsPerInch / 25.4;
    const double w = picture.width() / k;
    const double h = picture.height() / k;
    auto geometry = std::make_unique<TImageGeometry>();
    // Stores the centre, then the half-height and half-width vectors. A picture of 100 by 50 mm
    // gets (0,25) and (-50,0).
    geometry->SetPointArray({centre, MakeCADPoint(0, h / 2), MakeCADPoint(-w / 2, 0)});
    try {
        // A failure to store the picture is reported like a load failure, and nothing is added.
        geometry->GetBitmap().SetImage(picture);
    } catch (const std::exception& e) {
        Report("Cannot place the picture \"" + path + "\": " + e.what());
        return false;
    }
    // Picture pixels to millimetres, Y growing upwards.
    TCADMatrix flip;
    flip.M[1][1] = -1;
    geometry->SetMatrix(MatrixMultiply(geometry->GetMatrix(), MatrixMultiply(ScaleMatrix(1 / k, 1 / k), flip)));
    auto element = std::make_unique<TElement>();
    element->SetGeometry(std::move(geometry));
    auto style = NewFigureAreaStyle(kWhite);
    // The picture shows without an outline, keeping the white fill colour of the figure area
    // style.
    style->GetLineProperties().SetLineType(kNoOutline);
    element->SetStyle(std::move(style));
    GetEditService()->AddElement(std::move(element), UndoCaption(TUndoCaption::Picture), false);
    return true;
}

void TImageTool::Report(const std::string& message) {
    if (OnError) {
        OnError(message);
        return;
    }
    // Without an edit service the message box has no parent.
    QWidget* owner = GetEditService() ? &GetEditService()->View() : nullptr;
    QMessageBox::warning(owner, QStringLiteral("Error"), QString::fromStdString(message));
}

} // namespace zor
