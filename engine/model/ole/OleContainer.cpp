/*
 * Keeps one embedded object as the exact bytes of its compound file, together with a draw aspect
 * and a HIMETRIC extent, and moves it in and out of an object stream. Objects come in only through
 * PackageFromFile, which wraps a regular file as a package, or through LoadFromStream, and both
 * paths empty the container first. Creating, destroying, switching aspect and updating the view
 * all go through Changed, which sets the modified flag and then calls OnChange. The package's
 * label is parsed on first use by PackageName and cached until DestroyObject. Draw and DoVerb act
 * only on objects whose label could be read.
 */
#include "model/ole/OleContainer.h"

#include "model/math/DeviceRounding.h"
#include "model/ole/ClipboardFiles.h"
#include "model/ole/FileChooser.h"
#include "model/ole/PackagePicture.h"

#include "io/FileStream.h"
#include "ole/OleError.h"
#include "ole/Package.h"

#include <QIcon>
#include <QPainter>
#include <QRect>
#include <QString>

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

// Reads the whole file at path and wraps it into a package object's compound file, labelled with
// the bare file name. Throws OleError for anything that is not a regular file or is too large for
// int32.
std::vector<std::uint8_t> PackageFromFile(const std::string& path) {
    std::error_code error;
    // The error_code overload reports failures such as a missing path through error instead of
    // throwing, and then returns false, so they end in the same OleError.
    if (!std::filesystem::is_regular_file(path, error))
        throw ole::OleError("Cannot embed \"" + path + "\": not a file");
    io::FileStream file(path, io::FileStream::Mode::Read);
    const std::int64_t size = file.Size();
    // The size must fit in int32 because the object stream stores its data size as one. It is
    // checked before the buffer is allocated.
    if (size < 0 || size > std::numeric_limits<std::int32_t>::max())
        throw ole::OleError("Cannot embed \"" + path + "\": the file is too large");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    file.ReadBuffer(data.data(), data.size());
    // Only the file's name travels with the object, as its label.
    const std::string label = std::filesystem::path(path).filename().string();
    std::vector<std::uint8_t> storage = ole::BuildPackageObject(label, data);
    // The package adds its own structures around the data, so a file just under the limit can
    // still give storage beyond it. That is why the size is checked again.
    if (storage.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw ole::OleError("Cannot embed \"" + path + "\": the file is too large");
    return storage;
}

} // namespace

// A function-local static gives callers a reference that stays valid when there is no object.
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
    // The old object goes first, with its change notice, so a failure below never leaves the
    // previous object in place.
    DestroyObject();
    try {
        switch (info.CreateType) {
        case ctFromFile: object_.emplace(PackageFromFile(info.FileName)); break;
        case ctNewObject:
            throw ole::OleError("Cannot make a new object of a class: that needs the program behind the class. "
                                "Only files can be embedded");
        case ctLinkToFile:
            throw ole::OleError("Cannot link an object to a file: that needs the program behind the file. "
                                "Only files can be embedded");
        case ctFromData:
        case ctLinkFromData:
            throw ole::OleError("Cannot make an object from the clipboard's data: that needs the program that "
                                "put it there. Only files on the clipboard can be embedded");
        default: throw ole::OleError("Unknown way of creating an object");
        }
        // SetDrawAspect returns early only when the aspect stays content. Starting from content, a
        // non-iconic request does nothing there, while an iconic one switches the aspect and
        // updates the view itself.
        drawAspect_ = DVASPECT_CONTENT;
        SetDrawAspect(info.ShowAsIcon);
        // Computes the extent for the final aspect. For an iconic object this is a second update,
        // after the one in SetDrawAspect.
        UpdateView();
    } catch (...) {
        DestroyObject();
        throw;
    }
}

void TCADOleContainer::EmbedFile(const std::string& path, bool showAsIcon) {
    TCreateInfo info;
    info.CreateType = ctFromFile;
    info.FileName = path;
    info.ShowAsIcon = showAsIcon;
    CreateObject(info);
}

bool TCADOleContainer::InsertObjectDialog() {
    if (!services_.FileChooser)
        throw ole::OleError("Cannot insert an object: there is no file chooser");
    const std::optional<std::string> path = services_.FileChooser->ChooseFileToOpen("Insert Object");
    if (!path)
        return false;
    EmbedFile(*path, false);
    return true;
}

bool TCADOleContainer::PasteSpecialDialog() {
    if (!CanPaste())
        return false;
    Paste();
    return true;
}

std::optional<std::string> TCADOleContainer::ClipboardFile() const {
    if (!services_.Clipboard)
        return std::nullopt;
    // Takes the first entry that is a regular file. Directories and paths that cannot be checked
    // are skipped.
    for (const std::string& path : services_.Clipboard->LocalFiles()) {
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error))
            return path;
    }
    return std::nullopt;
}

void TCADOleContainer::Paste() {
    const std::optional<std::string> path = ClipboardFile();
    if (!path)
        throw ole::OleError("The clipboard holds no file to embed");
    EmbedFile(*path, false);
}

bool TCADOleContainer::CanPaste() const {
    return ClipboardFile().has_value();
}

// Checks run in order: object present, verb known, package label readable, launcher present. Only
// then is the package parsed again for its label and data and handed to opener_.
void TCADOleContainer::DoVerb(std::int32_t verb) {
    constexpr std::int32_t kPrimary = 0, kShow = -1, kOpen = -2;
    if (!object_)
        throw ole::OleError("There is no object");
    if (verb != kPrimary && verb != kShow && verb != kOpen)
        throw ole::OleError("The object has no verb " + std::to_string(verb));
    if (!PackageName())
        throw ole::OleError("This object can only be opened by the program that made it, which is not available "
                            "here");
    if (!services_.Launcher)
        throw ole::OleError("Cannot open the object: there is no desktop to open it with");
    const ole::PackageContents contents = ole::ReadPackageObject(*object_);
    opener_.Open(*services_.Launcher, contents.label, contents.data);
}

// Parses the package once per object. packageRead_ is set before the attempt, so a failed parse is
// not retried until DestroyObject clears both members. The static empty optional keeps the
// returned reference valid for an empty container.
const std::optional<std::string>& TCADOleContainer::PackageName() const {
    static const std::optional<std::string> none;
    if (!object_)
        return none;
    if (!packageRead_) {
        packageRead_ = true;
        try {
            packageName_ = ole::ReadPackageObject(*object_).label;
        } catch (const ole::OleError&) {
            // Not a package, or a damaged one: only its stored picture shows it.
        }
    }
    return packageName_;
}

// Draws the package's name with its file type's icon. Returns false for any object whose label
// could not be read, so the caller's picture stays as it is.
bool TCADOleContainer::Draw(QPainter& painter, const QRect& bounds) const {
    const std::optional<std::string>& name = PackageName();
    if (!name)
        return false;
    const QString shown = QString::fromStdString(*name);
    DrawPackagePicture(painter, bounds, shown, FileTypeIcon(shown));
    return true;
}

void TCADOleContainer::UpdateObject() {
    if (!object_)
        throw ole::OleError("There is no object");
    Changed();
}

void TCADOleContainer::DestroyObject() {
    if (!object_)
        return;
    // The notice comes before the reset, while the object still exists; an empty container sends
    // none.
    Changed();
    object_.reset();
    packageRead_ = false;
    packageName_.reset();
}

void TCADOleContainer::SetDrawAspect(bool iconic) {
    const std::int32_t aspect = iconic ? DVASPECT_ICON : DVASPECT_CONTENT;
    // Moving to icon, or staying on icon, always updates the view. Moving from icon to content
    // also sends UpdateObject's notice, so it notifies twice.
    if (aspect == drawAspect_ && aspect == DVASPECT_CONTENT)
        return;
    drawAspect_ = aspect;
    if (aspect == DVASPECT_CONTENT)
        UpdateObject();
    UpdateView();
}

void TCADOleContainer::UpdateView() {
    // Uses the size the object caches for the current aspect, else the default 96 x 64 pixels,
    // which convert to 2540 x 1693 HIMETRIC.
    extent_ =
        ole::CachedExtent(*object_, static_cast<std::uint32_t>(drawAspect_))
            .value_or(ole::HimetricSize{PixelsToHimetric(kDefaultWidthPixels), PixelsToHimetric(kDefaultHeightPixels)});
    Changed();
}

// At 96 pixels per inch, 96 pixels give 96 * 2540 / 96 = 2540 and 64 give 1693.33, rounded to
// 1693. Back the other way, 1693 * 96 / 2540 = 63.99 rounds to 64.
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

// Sets the extent without a change notice. The element's ResizeRequested calls these when it
// answers a resize request.
void TCADOleContainer::SetExtentWidth(std::int32_t pixels) {
    extent_.cx = PixelsToHimetric(pixels);
}

void TCADOleContainer::SetExtentHeight(std::int32_t pixels) {
    extent_.cy = PixelsToHimetric(pixels);
}

void TCADOleContainer::SaveToStream(io::Stream& stream) {
    // SaveObject only clears the modified flag; the bytes written are the stored ones either way.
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
    // Emptied first, so a foreign header or a failed read leaves no object. The aspect is only
    // taken once the object is built.
    DestroyObject();
    if (stream.ReadInt32() != kSignature)
        throw ole::OleError("Invalid stream format");
    const std::int32_t aspect = stream.ReadInt32();
    const std::int32_t size = stream.ReadInt32();
    stream.RequireAvailable(size, 1, "OLE object size");
    // A zero size is the header written for an empty container: only the aspect is kept, and no
    // change notice is sent.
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

// Clears the modified flag only when there is an object, and always answers S_OK.
com::HRESULT TCADOleContainer::SaveObject() {
    // The object lives in its stored bytes; nothing to write back.
    if (object_)
        modified_ = false;
    return com::S_OK;
}

// Lets the owner set the extent through OnResizeRequest; nothing else happens here.
com::HRESULT TCADOleContainer::ShowObject() {
    if (OnResizeRequest)
        OnResizeRequest(*this);
    return com::S_OK;
}

} // namespace zor
