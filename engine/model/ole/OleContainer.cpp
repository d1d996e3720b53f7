#include "model/ole/OleContainer.h"

#include "model/math/DeviceRounding.h"

#include "io/FileStream.h"
#include "ole/OleError.h"
#include "ole/Package.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace zor {

namespace {

constexpr std::int32_t kSignature = 0x434F4442; // "BDOC"
constexpr std::int32_t kHimetricPerInch = 2540;

// Picture size of objects that cache none, as of a package shown as an icon.
constexpr std::int32_t kDefaultWidthPixels = 96;
constexpr std::int32_t kDefaultHeightPixels = 64;

std::vector<std::uint8_t> PackageFromFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw ole::OleError("Cannot embed \"" + path + "\": not a file");
    io::FileStream file(path, io::FileStream::Mode::Read);
    const std::int64_t size = file.Size();
    if (size < 0 || size > std::numeric_limits<std::int32_t>::max())
        throw ole::OleError("Cannot embed \"" + path + "\": the file is too large");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    file.ReadBuffer(data.data(), data.size());
    // Only the file's name travels with the object, as its label.
    const std::string label = std::filesystem::path(path).filename().string();
    std::vector<std::uint8_t> storage = ole::BuildPackageObject(label, data);
    if (storage.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw ole::OleError("Cannot embed \"" + path + "\": the file is too large");
    return storage;
}

} // namespace

const std::vector<std::uint8_t>& TCADOleContainer::StorageBytes() const {
    static const std::vector<std::uint8_t> none;
    return object_ ? object_->Bytes() : none;
}

ole::ClassId TCADOleContainer::ObjectClassId() const {
    return object_ ? object_->Root().classId : ole::ClassId{};
}

void TCADOleContainer::Changed() {
    modified_ = true;
    if (OnChange)
        OnChange(*this);
}

void TCADOleContainer::CreateObject(const TCreateInfo& info) {
    DestroyObject();
    try {
        switch (info.CreateType) {
        case ctFromFile: object_.emplace(PackageFromFile(info.FileName)); break;
        case ctNewObject: throw ole::OleError("Creating a new object of a class is not supported yet");
        case ctLinkToFile: throw ole::OleError("Linking an object to a file is not supported yet");
        case ctFromData:
        case ctLinkFromData: throw ole::OleError("Creating an object from clipboard data is not supported yet");
        default: throw ole::OleError("Unknown way of creating an object");
        }
        drawAspect_ = DVASPECT_CONTENT;
        SetDrawAspect(info.ShowAsIcon);
        UpdateView();
    } catch (...) {
        DestroyObject();
        throw;
    }
}

bool TCADOleContainer::InsertObjectDialog() {
    throw ole::OleError("The Insert Object dialog is not available yet");
}

bool TCADOleContainer::PasteSpecialDialog() {
    return CanPaste(); // the dialog is only offered when something can be pasted
}

void TCADOleContainer::Paste() {
    throw ole::OleError("Pasting an object is not supported yet");
}

bool TCADOleContainer::CanPaste() const {
    return false;
}

void TCADOleContainer::DoVerb(std::int32_t) {
    if (!object_)
        throw ole::OleError("There is no object");
    throw ole::OleError("Opening an embedded object is not supported yet");
}

void TCADOleContainer::UpdateObject() {
    if (!object_)
        throw ole::OleError("There is no object");
    Changed();
}

void TCADOleContainer::DestroyObject() {
    if (!object_)
        return;
    Changed();
    object_.reset();
}

void TCADOleContainer::SetDrawAspect(bool iconic) {
    const std::int32_t aspect = iconic ? DVASPECT_ICON : DVASPECT_CONTENT;
    if (aspect == drawAspect_ && aspect == DVASPECT_CONTENT)
        return;
    drawAspect_ = aspect;
    if (aspect == DVASPECT_CONTENT)
        UpdateObject();
    UpdateView();
}

void TCADOleContainer::UpdateView() {
    extent_ =
        ole::CachedExtent(*object_, static_cast<std::uint32_t>(drawAspect_))
            .value_or(ole::HimetricSize{PixelsToHimetric(kDefaultWidthPixels), PixelsToHimetric(kDefaultHeightPixels)});
    Changed();
}

std::int32_t TCADOleContainer::PixelsToHimetric(std::int32_t pixels) {
    return MulDiv(pixels, kHimetricPerInch, kPixelsPerInch);
}

std::int32_t TCADOleContainer::HimetricToPixels(std::int32_t himetric) {
    return MulDiv(himetric, kPixelsPerInch, kHimetricPerInch);
}

std::int32_t TCADOleContainer::GetExtentWidth() const {
    return HimetricToPixels(extent_.cx);
}

std::int32_t TCADOleContainer::GetExtentHeight() const {
    return HimetricToPixels(extent_.cy);
}

void TCADOleContainer::SetExtentWidth(std::int32_t pixels) {
    extent_.cx = PixelsToHimetric(pixels);
}

void TCADOleContainer::SetExtentHeight(std::int32_t pixels) {
    extent_.cy = PixelsToHimetric(pixels);
}

void TCADOleContainer::SaveToStream(io::Stream& stream) {
    if (object_ && modified_)
        SaveObject();
    // The header is written even without an object: the record that embeds
    // this stream has no other way to tell where it ends.
    const std::vector<std::uint8_t>& bytes = StorageBytes();
    stream.WriteInt32(kSignature);
    stream.WriteInt32(drawAspect_);
    stream.WriteInt32(static_cast<std::int32_t>(bytes.size())); // at most int32 on creation and load
    stream.Write(bytes.data(), bytes.size());
}

void TCADOleContainer::LoadFromStream(io::Stream& stream) {
    DestroyObject();
    if (stream.ReadInt32() != kSignature)
        throw ole::OleError("Invalid stream format");
    const std::int32_t aspect = stream.ReadInt32();
    const std::int32_t size = stream.ReadInt32();
    stream.RequireAvailable(size, 1, "OLE object size");
    if (size == 0) {
        drawAspect_ = aspect;
        return;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    stream.ReadBuffer(bytes.data(), bytes.size());
    object_.emplace(std::move(bytes)); // checks the whole compound file
    drawAspect_ = aspect;
    UpdateView();
}

com::HRESULT TCADOleContainer::SaveObject() {
    // The object lives in its stored bytes; nothing to write back.
    if (object_)
        modified_ = false;
    return com::S_OK;
}

com::HRESULT TCADOleContainer::ShowObject() {
    if (OnResizeRequest)
        OnResizeRequest(*this);
    return com::S_OK;
}

} // namespace zor
