/*
 * Puts a TCADOleContainer behind a drawing element. The element's image geometry shows a bitmap
 * picture of the object, and its record tail is the container's object stream. The container
 * reports back through two callbacks set in the constructor: OnChange resizes the geometry from
 * the object's extent and redraws the picture, and OnResizeRequest copies the element's size into
 * the extent. Both need an IOleEditService, set through SetEditService or LinkReferences. Loading
 * and copying run with quiet_ set, so the geometry and picture that came with the record or the
 * source are kept.
 */
#include "model/ole/OleElement.h"

#include "base/FlagScope.h"

#include "io/MemoryStream.h"
#include "model/elements/ElementLinker.h"
#include "model/elements/ElementOwner.h"
#include "model/geometry/ImageGeometry.h"
#include "model/math/CADMatrix.h"
#include "model/math/DeviceRounding.h"
#include "model/ole/OleEditService.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/StyleProperties.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace zor {

namespace {

// Largest side of an object's picture, in pixels.
constexpr double kMaxPictureSide = 2048;

// Negative values become 0, and values above the int32 maximum become that maximum.
std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

TOLEElement::TOLEElement(IElementOwner* document)
    : TElement(document, etOle), container_(std::make_unique<TCADOleContainer>()) {
    SetGeometry(std::make_unique<TImageGeometry>());
    auto style = std::make_unique<TAreaStyle>();
    style->GetLineProperties().SetLineType(kNoOutline);
    style->GetLineProperties().SetColor(0);
    style->GetAreaProperties().SetFillType(kNoFill);
    style->GetAreaProperties().SetColor(kWhite);
    SetStyle(std::move(style));
    SetLockWidth(true);
    SetLockHeight(true);
    // The callbacks capture this. The element owns the container through container_, so the
    // container cannot outlive it.
    container_->OnChange = [this](TCADOleContainer&) { ObjectChanged(); };
    container_->OnResizeRequest = [this](TCADOleContainer&) { ResizeRequested(); };
}

TOLEElement::~TOLEElement() = default;

std::unique_ptr<TElement> TOLEElement::NewOfSameKind() const {
    return std::make_unique<TOLEElement>(GetDocument());
}

void TOLEElement::Assign(const TElement& other) {
    TElement::Assign(other);
    // Skips the object copy when an element is assigned to itself.
    if (const auto* source = dynamic_cast<const TOLEElement*>(&other); source && source != this)
        CopyObjectFrom(*source);
}

std::unique_ptr<TElement> TOLEElement::Clone() const {
    std::unique_ptr<TElement> copy = TElement::Clone();
    static_cast<TOLEElement&>(*copy).CopyObjectFrom(*this);
    return copy;
}

// Copies by writing the source's object stream to memory and loading it back. The copy gets the
// stored bytes, aspect and extent without sharing the reader.
void TOLEElement::CopyObjectFrom(const TOLEElement& source) {
    io::MemoryStream buffer;
    source.container_->SaveToStream(buffer);
    buffer.Seek(0);
    const TFlagScope quiet(quiet_);
    container_->LoadFromStream(buffer);
}

void TOLEElement::SetEditService(IDocumentEditService* service) {
    editService_ = service;
    // Any other edit service is still stored, but it leaves the container's services as they were.
    if (auto* oleService = dynamic_cast<IOleEditService*>(service))
        container_->SetServices(oleService->GetOleServices());
}

void TOLEElement::LinkReferences(const TElementLinker& linker) {
    // The object lives in its stored bytes: there is nothing to reconnect.
    if (IElementOwner* document = linker.GetDocument())
        SetEditService(document->GetEditService());
}

void TOLEElement::SaveTail(io::Stream& stream) const {
    container_->SaveToStream(stream);
}

void TOLEElement::LoadTail(io::Stream& stream) {
    const TFlagScope quiet(quiet_);
    container_->LoadFromStream(stream);
}

// The object's new size becomes the element's, and its picture is drawn anew.
void TOLEElement::ObjectChanged() {
    auto* service = dynamic_cast<IOleEditService*>(editService_);
    // Without an OLE edit service the notice is dropped.
    if (!service || quiet_)
        return;
    if (auto* image = dynamic_cast<TImageGeometry*>(GetGeometry())) {
        const double scale = service->GetDisplayScale();
        // The extent in pixels becomes world length at the view's scale, then is multiplied by the
        // display scale.
        const double width = service->PixelsToWorld(container_->GetExtentWidth()) * scale;
        const double height = service->PixelsToWorld(container_->GetExtentHeight()) * scale;
        // The axes hold half the height and half the width.
        image->SetAxis1({0, height / 2, 0});
        image->SetAxis2({-width / 2, 0, 0});
        DrawPicture(*image, width, height);
    }
    service->RefreshSelectionMarks();
    service->Repaint();
}

// The picture is the object's pixel size, made smaller when that is beyond
// what a picture may hold, and spans the element's width by height. An object
// that cannot be drawn here keeps its stored picture, fitted to the new size.
void TOLEElement::DrawPicture(TImageGeometry& image, double width, double height) {
    const std::int32_t pixelsWide = container_->GetExtentWidth();
    const std::int32_t pixelsHigh = container_->GetExtentHeight();
    if (pixelsWide > 0 && pixelsHigh > 0) {
        // Keeps the aspect ratio while capping each side. An extent of 4096 x 1024 pixels gives
        // shrink = min(1, 0.5, 2) = 0.5 and a 2048 x 512 picture.
        const double shrink =
            std::min({1.0, kMaxPictureSide / double(pixelsWide), kMaxPictureSide / double(pixelsHigh)});
        const QSize size(std::max(1, RoundToDevice(pixelsWide * shrink)),
                         std::max(1, RoundToDevice(pixelsHigh * shrink)));
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        bool drawn = true;
        {
            QPainter painter(&picture);
            // An empty container counts as drawn and gives a white picture. An object that Draw
            // refuses leaves the old bitmap in place.
            drawn = container_->Draw(painter, picture.rect()) || !container_->HasObject();
        }
        if (drawn)
            image.GetBitmap().SetImage(picture);
    }
    const TBitmap& bitmap = image.GetBitmap();
    if (!bitmap.Empty())
        image.SetMatrix(ScaleMatrix(width / bitmap.Width(), -height / bitmap.Height()));
}

void TOLEElement::ResizeRequested() {
    auto* service = dynamic_cast<IOleEditService*>(editService_);
    if (!service)
        return;
    const TCADRect rect = GetRect();
    // The rect's extents in world units become pixels, clamped to 0 through the int32 maximum. No
    // change notice follows, so the picture is not redrawn here.
    container_->SetExtentWidth(ClampToInt32(service->WorldToPixels(rect.Right - rect.Left)));
    container_->SetExtentHeight(ClampToInt32(service->WorldToPixels(rect.Top - rect.Bottom)));
}

} // namespace zor
