// Cut, copy and paste through the desktop clipboard. Whatever the clipboard
// holds comes from outside: element data is read by the checked record
// reader, and nothing reaches the drawing unless all of it was read.

#include "editing/service/EditService.h"

#include "dragdrop/DragDropConst.h"
#include "dragdrop/DragPayload.h"
#include "io/MemoryStream.h"
#include "model/document/CADViewData.h"
#include "model/elements/ElementTrees.h"
#include "model/geometry/ImageGeometry.h"
#include "model/geometry/TextGeometry.h"
#include "model/geometry/TextLines.h"
#include "model/geometry/TextMeasurer.h"
#include "model/math/CADMatrix.h"
#include "model/ole/OleElement.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/CADFont.h"
#include "view/CADView.h"
#include "view/render/ViewPictures.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>

namespace zor {

namespace {

constexpr double kStep = 5;
// Screens are taken as 96 pixels per inch.
constexpr double kPixelsPerMillimetre = 96.0 / 25.4;

QString ElementsMime() {
    return QString::fromLatin1(dragdrop::kElementsMime.data(), static_cast<qsizetype>(dragdrop::kElementsMime.size()));
}

// The half-axes of an unturned box of width w and height h around centre.
TCADArrayPoint Box(const TCADPoint& centre, double w, double h) {
    return {centre, MakeCADPoint(0, h / 2), MakeCADPoint(-w / 2, 0)};
}

std::unique_ptr<TElement> TextElement(TCADViewData& document, const std::string& text, const TCADPoint& centre) {
    auto element = std::make_unique<TElement>(&document);
    auto style = std::make_unique<TComplexStyle>();
    style->GetLineProperties().SetLineType(kNoOutline);
    ITextMeasurer& measurer = document.GetTextMeasurer();
    const TPoint size = measurer.MeasureText(style->GetTextProperties().GetFont(), text);
    auto geometry = std::make_unique<TTextGeometry>();
    geometry->SetText(text);
    geometry->SetPointArray(Box(centre, measurer.PixelsToWorld(size.X), measurer.PixelsToWorld(size.Y)));
    element->SetGeometry(std::move(geometry));
    element->SetStyle(std::move(style));
    return element;
}

std::unique_ptr<TElement> ImageElement(TCADViewData& document, const QImage& picture, const TCADPoint& centre) {
    auto element = std::make_unique<TElement>(&document);
    auto style = std::make_unique<TAreaStyle>();
    style->GetLineProperties().SetLineType(kNoOutline);
    auto geometry = std::make_unique<TImageGeometry>();
    geometry->GetBitmap().SetImage(picture);
    const double r = kPixelsPerMillimetre;
    geometry->SetPointArray(Box(centre, picture.width() / r, picture.height() / r));
    geometry->SetMatrix(ScaleMatrix(1 / r, -1 / r));
    element->SetGeometry(std::move(geometry));
    element->SetStyle(std::move(style));
    return element;
}

} // namespace

void TEditService::Copy() {
    if (view_.TextEditorShowing()) {
        view_.TextEditor().copy();
        return;
    }
    const std::vector<TElement*> selected = Selected();
    if (!GetEnabledEdit() || selected.empty())
        return;
    pasteCentre_ = view_.GetCenter();
    pasteOffset_ = MakeCADPoint(kStep, -kStep);
    TElements list;
    for (TElement* element : selected)
        list.Add(element);
    io::MemoryStream stream;
    SaveElementsToStream(stream, list);
    const std::vector<std::uint8_t> bytes = stream.TakeBytes();
    auto data = std::make_unique<QMimeData>();
    data->setData(ElementsMime(),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    // A selection too large for a picture is still copied as elements.
    try {
        data->setImageData(view_.DrawElementsToBitmap(list));
    } catch (const TPictureError&) {
    }
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void TEditService::Cut() {
    if (view_.TextEditorShowing()) {
        view_.TextEditor().cut();
        return;
    }
    if (!GetEnabledEdit())
        return;
    Copy();
    Delete();
}

// The trees of the clipboard's element block, and the shift that centres
// them on centre; none for an empty block. Damage raises an error that says
// so; nothing read is kept then.
std::vector<std::unique_ptr<TElement>> TEditService::ClipboardElements(const TCADPoint& centre, TCADPoint& shift) {
    const QByteArray block = QGuiApplication::clipboard()->mimeData()->data(ElementsMime());
    if (block.isEmpty())
        return {};
    const std::string damaged = "The clipboard's element data is damaged: ";
    const auto record = dragdrop::ClipboardElements(
        {reinterpret_cast<const std::uint8_t*>(block.constData()), static_cast<std::size_t>(block.size())});
    if (!record)
        throw io::DamagedRecordError(damaged + "it is shorter than its header.");
    std::vector<std::unique_ptr<TElement>> trees;
    try {
        trees = ReadElements(*record);
    } catch (const io::StreamError& e) {
        throw io::DamagedRecordError(damaged + e.what());
    }
    if (trees.empty())
        return trees;
    const TCADPoint middle = JointCentre(Pointers(trees));
    shift = MakeCADPoint(centre.X - middle.X, centre.Y - middle.Y);
    return trees;
}

void TEditService::Paste(bool /*special*/) {
    if (view_.TextEditorShowing()) {
        view_.TextEditor().paste();
        return;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!GetEnabledEdit() || !data)
        return;
    const TCADPoint centre = view_.GetCenter();
    std::vector<std::unique_ptr<TElement>> pasted;
    TCADPoint shift;
    // A file manager offers copied files as text too; the files come first,
    // as embedded objects.
    if (!data->hasUrls() && data->hasFormat(QStringLiteral("text/plain")) && !data->text().isEmpty()) {
        pasted.push_back(TextElement(document_, WithStoredLineBreaks(data->text().toStdString()), centre));
    } else if (data->hasFormat(ElementsMime())) {
        pasted = ClipboardElements(centre, shift);
    } else if (data->hasImage()) {
        const QImage picture = qvariant_cast<QImage>(data->imageData());
        if (!picture.isNull())
            pasted.push_back(ImageElement(document_, picture, centre));
    } else {
        auto ole = NewOleElement(centre);
        if (ole->GetContainer().CanPaste()) {
            ole->GetContainer().Paste();
            pasted.push_back(std::move(ole));
        }
    }
    if (pasted.empty())
        return;
    if (centre.X != pasteCentre_.X || centre.Y != pasteCentre_.Y)
        pasteOffset_ = TCADPoint{};
    pasteCentre_ = centre;
    // Centring and the paste offset in one move.
    MoveTrees(Pointers(pasted), MakeCADPoint(shift.X + pasteOffset_.X, shift.Y + pasteOffset_.Y));
    pasteOffset_ = MakeCADPoint(pasteOffset_.X + kStep, pasteOffset_.Y - kStep);
    AddElements(std::move(pasted), true);
}

} // namespace zor
