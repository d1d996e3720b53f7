// The exchange members: pictures of the drawing, of an element and of
// records a host holds, and DXF files.

#include "control/vecdraft/Vecdraft.h"

#include "com/OleSysError.h"
#include "com/SafeArray.h"
#include "com/VariantConvert.h"
#include "control/objects/ElementIntf.h"
#include "control/objects/PictureIntf.h"
#include "control/vecdraft/SelectionList.h"
#include "editing/service/EditService.h"
#include "exchange/dxf/DXFExport.h"
#include "exchange/dxf/DXFImport.h"
#include "exchange/pictures/PictureExport.h"
#include "io/MemoryStream.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/elements/ElementTrees.h"
#include "model/records/StreamUtils.h"
#include "view/CADView.h"
#include "view/render/ViewPictures.h"

#include <string>

namespace zor {

using com::BString;
using com::E_INVALIDARG;
using com::HRESULT;
using com::OleSysError;
using vecdraft::IID_IVecdraft;

namespace {

// Formats a number as UTF-16 text for error messages; for example, 7 gives "7".
std::u16string Number(std::int64_t value) {
    return com::Utf8ToUtf16(std::to_string(value));
}

// Does the same UTF-16 to QString conversion as FileNameOf, for the picture file names.
QString ToQString(const BString& text) {
    return QString::fromStdU16String(text);
}

// A size a host asks for: refused below one pixel and beyond what the view
// draws.
void CheckHostPictureSize(std::int32_t width, std::int32_t height) {
    try {
        // TPictureSize::Checked does the test. Only its TPictureError becomes a host error; other
        // exceptions pass through unchanged.
        TPictureSize::Checked(width, height);
    } catch (const TPictureError&) {
        // The message names the size asked for and both limits, and the call fails with
        // E_INVALIDARG. For example, a 0 x 50 request is reported as "0 x 50 pixels".
        throw OleSysError("A picture of " + std::to_string(width) + " x " + std::to_string(height) +
                              " pixels cannot be made: each side takes 1 to " + std::to_string(TPictureSize::kMaxSide) +
                              " pixels, and the whole at most " + std::to_string(TPictureSize::kMaxPixels),
                          E_INVALIDARG);
    }
}

// The elements of an Elements record, read for a picture: kept out of the
// document, and freed with the list whatever happens.
class TDetachedElements {
public:
    TDetachedElements(io::Stream& stream, TCADViewData& document) : list_(&document) {
        LoadElementsFromStream(stream, &document, list_, false);
    }
    ~TDetachedElements() {
        // Trees come before their members: going backwards frees each
        // member with its tree before the tree's own entry is reached.
        const std::vector<TElement*>& items = list_.Items();
        // Example: items [T, a, b] with a and b inside tree T. Going backwards, b and a have a
        // parent and are skipped, then deleting T frees them with it.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (!(*it)->GetParent())
                delete *it;
        // Clearing leaves list_ holding none of the pointers just freed.
        list_.Clear();
    }
    // Copying is deleted because two copies would each delete the same elements.
    TDetachedElements(const TDetachedElements&) = delete;
    TDetachedElements& operator=(const TDetachedElements&) = delete;

    // A read-only view for drawing; the elements stay owned by this object.
    const TElements& List() const { return list_; }

private:
    TElements list_;
};

// A picture of a record a host holds, at the size it asks for; draw reads
// the record from the stream and draws it.
template <class Draw>
HRESULT RecordPicture(TVecdraft& control, const com::Variant& record, std::int32_t width, std::int32_t height,
                      com::IPicture** result, Draw draw) {
    return TVecdraft::Guard(IID_IVecdraft, [&] {
        if (!result)
            return com::E_POINTER;
        *result = nullptr;
        // The size is checked before the record is read, so a refused size costs no parsing.
        CheckHostPictureSize(width, height);
        io::MemoryStream stream;
        VariantToMemoryStream(record, stream);
        // Rewinds so that draw reads the record from its first byte, whatever position filling the
        // stream left.
        stream.Seek(0);
        QImage picture = draw(stream);
        *result = com::MakeObject<TPictureIntf>(control.Link()->Module(), std::move(picture)).Detach();
        return com::S_OK;
    });
}

// The DXF names of the line types 0 to 8, from an array with those indexes.
TDxfLineKind LineTypeNames(const com::Variant& value) {
    // Deref accepts the array either passed directly or by reference.
    const com::Variant& names = value.Deref();
    const auto refuse = [] {
        return OleSysError("The DXF line type names need an array of 9 texts, indexes 0 to 8", E_INVALIDARG);
    };
    if (!names.IsArray())
        throw refuse();
    const com::SafeArray& array = names.Array();
    // The array must be one-dimensional and its indexes must cover 0 to 8. For example, 0..8 and
    // -1..10 pass, while 1..9 is refused because index 0 is missing. The loop reads only indexes 0
    // to kind.size() - 1.
    if (array.Dimensions() != 1 || array.LowBound(0) > 0 || array.HighBound(0) < 8)
        throw refuse();
    TDxfLineKind kind;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(kind.size()); ++i)
        kind[static_cast<std::size_t>(i)] = com::VariantToUtf8(array.Get({&i, 1}));
    return kind;
}

} // namespace

// SaveAs is SaveAsEx with the whole-drawing range.
HRESULT TVecdraft::SaveAs(const BString& fileName, vecdraft::TxSaveType saveType) {
    return SaveAsEx(fileName, saveType, vecdraft::tSaveAll);
}

HRESULT TVecdraft::SaveAsEx(const BString& fileName, vecdraft::TxSaveType saveType, vecdraft::TxSaveAsRange range) {
    return Guard(IID_IVecdraft, [&] {
        // The checks run in order before anything is drawn: picture type, range, file name, and
        // for the selection range a non-empty selection. The first three fail with E_INVALIDARG
        // and the empty selection with E_FAIL, each with its own message.
        if (saveType < vecdraft::stBMP || saveType > vecdraft::stWMF)
            return ReportError(IID_IVecdraft, E_INVALIDARG, u"There is no picture type " + Number(saveType));
        if (range < vecdraft::tSaveAll || range > vecdraft::tSaveCurrentView)
            return ReportError(IID_IVecdraft, E_INVALIDARG, u"There is no picture range " + Number(range));
        if (fileName.empty())
            return ReportError(IID_IVecdraft, E_INVALIDARG, u"No file name was given for the picture");
        TElements selection;
        // The selection list is filled for every range and handed to the drawing call whatever the
        // range.
        FillSelectionList(EditService().Selection(), selection);
        if (range == vecdraft::tSaveSelection && selection.Count() == 0)
            return ReportError(IID_IVecdraft, com::E_FAIL, u"Nothing is selected, so there is no picture to save");
        const QString target = PictureFileName(ToQString(fileName), saveType);
        // The range is cast to TPictureKind by number, so the two enums must keep the same order.
        const auto kind = static_cast<TPictureKind>(range);
        // WMF is written as a metafile; every other type that passed the check is written as a
        // bitmap of that type.
        if (saveType == vecdraft::stWMF)
            WriteMetafileFile(target, View().DrawToMetafile(kind, &selection));
        else
            WriteBitmapFile(target, saveType, View().DrawToBitmap(kind, &selection));
        return com::S_OK;
    });
}

HRESULT TVecdraft::ExportDXF(const BString& fileName, com::Variant* lineTypes) {
    return Guard(IID_IVecdraft, [&] {
        if (!lineTypes)
            return com::E_POINTER;
        // The names are read first, so a bad array refuses the call before an exporter is made or
        // a file touched.
        const TDxfLineKind names = LineTypeNames(*lineTypes);
        TElements selection;
        FillSelectionList(EditService().Selection(), selection);
        // The selection is passed only when it holds elements; otherwise the exporter gets a null
        // pointer rather than an empty list.
        TDXFExport exporter(com::Utf16ToUtf8(fileName), Document(), selection.Count() > 0 ? &selection : nullptr);
        exporter.LineTypeNames = names;
        exporter.Execute();
        return com::S_OK;
    });
}

HRESULT TVecdraft::ImportDXF(const BString& fileName) {
    return Guard(IID_IVecdraft, [&] {
        // The importer gets the edit service and the view's current center to work with.
        TDXFImport importer(com::Utf16ToUtf8(fileName), EditService(), View().GetCenter());
        importer.Import();
    });
}

HRESULT TVecdraft::SaveElementToBmp(vecdraft::IElement* element, const BString& fileName, std::int32_t width,
                                    std::int32_t height) {
    return Guard(IID_IVecdraft, [&] {
        // The element is resolved from the host handle through link_ before the size is checked or
        // anything is drawn.
        TElement& drawn = TElementIntfFactory::ResolveHandle(link_, element);
        CheckHostPictureSize(width, height);
        // Always written as BMP, whatever extension the file name has.
        WriteBitmapFile(ToQString(fileName), vecdraft::stBMP, View().DrawElementToBitmap(drawn, height, width));
    });
}

HRESULT TVecdraft::GetTempletElementBitmap(const com::Variant& elementData, std::int32_t width, std::int32_t height,
                                           com::IPicture** result) {
    return RecordPicture(*this, elementData, width, height, result, [&](io::Stream& stream) {
        // The unique_ptr owns the templet, so it is freed when the lambda returns, after the
        // drawing is made.
        const std::unique_ptr<TElement> templet = LoadTempletFromStream(stream, &Document(), nullptr, false);
        return View().DrawElementToBitmap(*templet, height, width);
    });
}

HRESULT TVecdraft::GetElementsBitmap(const com::Variant& elementsData, std::int32_t width, std::int32_t height,
                                     com::IPicture** result) {
    return RecordPicture(*this, elementsData, width, height, result, [&](io::Stream& stream) {
        // TDetachedElements reads the record and frees its elements when the lambda ends, after
        // the drawing is made.
        const TDetachedElements elements(stream, Document());
        return View().DrawElementsToGraphic(elements.List(), height, width);
    });
}

} // namespace zor
