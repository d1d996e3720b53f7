#pragma once

#include "model/ole/EmbeddedFileOpener.h"
#include "model/ole/OleServices.h"

#include "com/HResult.h"
#include "io/Stream.h"
#include "ole/CompoundFile.h"
#include "ole/CompoundFileReader.h"
#include "ole/PresentationCache.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class QRect;

namespace zor {

// Draw aspects of an object.
inline constexpr std::int32_t DVASPECT_CONTENT = 1;
inline constexpr std::int32_t DVASPECT_ICON = 4;

// How CreateObject makes an object.
enum TCreateType : std::int32_t {
    ctNewObject = 0,    // a new object of ClassID
    ctFromFile = 1,     // embedded from FileName
    ctLinkToFile = 2,   // linked to FileName
    ctFromData = 3,     // embedded from clipboard data
    ctLinkFromData = 4, // linked from clipboard data
};

struct TCreateInfo {
    TCreateType CreateType = ctFromFile;
    ole::ClassId ClassID{};
    std::string FileName;
    bool ShowAsIcon = false;
};

// Holds the one embedded object of an OLE element: the object's compound file,
// kept byte for byte so a drawing loads and saves unchanged, its draw aspect and
// its size. Embedding a file makes a package object, which is drawn and opened
// here; nothing embedded is ever run. Other objects are kept and saved but need
// the program that made them, which is not available here: making them fails
// with a message.
class TCADOleContainer {
public:
    using Event = std::function<void(TCADOleContainer& sender)>;

    // Screens are taken as 96 pixels per inch, horizontally and vertically.
    static constexpr std::int32_t kPixelsPerInch = 96;

    TCADOleContainer() = default;
    // Releases the object without change notices: the owner is going away.
    ~TCADOleContainer() = default;
    TCADOleContainer(const TCADOleContainer&) = delete;
    TCADOleContainer& operator=(const TCADOleContainer&) = delete;

    // Called by every change notice, after Modified is set.
    Event OnChange;
    // Called when the object asks to be shown; the owner sets the extent.
    Event OnResizeRequest;
    // Name the owner gives the object's container; empty unless set.
    std::string ContainerName;

    bool HasObject() const { return object_.has_value(); }
    // The object's compound file; empty without an object.
    const std::vector<std::uint8_t>& StorageBytes() const;
    // Class id of the object's root storage; all zero without an object.
    ole::ClassId ObjectClassId() const;
    std::int32_t DrawAspect() const { return drawAspect_; }
    // Size in HIMETRIC (0.01 mm).
    ole::HimetricSize ObjectExtent() const { return extent_; }
    bool Modified() const { return modified_; }

    // The desktop's file chooser, clipboard and launcher; none at first.
    const TOleServices& GetServices() const { return services_; }
    void SetServices(const TOleServices& services) { services_ = services; }

    // Replaces the object by a new one; on failure the container is left empty.
    // Only files can be embedded (ctFromFile): the other kinds throw OleError.
    void CreateObject(const TCreateInfo& info);
    // Asks the file chooser for a file and embeds it. False, with the object
    // kept, when the user cancels; throws OleError without a file chooser.
    bool InsertObjectDialog();
    // A file is all the clipboard can give here, and embedding it the only
    // choice, so there is nothing to ask: Paste when CanPaste, else false.
    bool PasteSpecialDialog();
    // Embeds the first file on the clipboard; throws OleError when there is none.
    void Paste();
    // Whether the clipboard names a file that can be embedded.
    bool CanPaste() const;
    // Verbs 0 (primary), -1 (show) and -2 (open) open a private copy of an
    // embedded file with the desktop's default application. Throws OleError
    // without an object, for another verb, for an object that is not an
    // embedded file or a file the desktop would run, and when opening fails.
    void DoVerb(std::int32_t verb);
    // Draws the object into bounds. False, drawing nothing, when there is no
    // object or it is not one this container can draw (only its own program
    // could): its stored picture is all there is.
    bool Draw(QPainter& painter, const QRect& bounds) const;
    // An embedded object is its stored bytes, so there is nothing to refresh:
    // a change notice. Throws OleError without an object.
    void UpdateObject();
    void DestroyObject();

    // ObjectExtent in screen pixels.
    std::int32_t GetExtentWidth() const;
    std::int32_t GetExtentHeight() const;
    void SetExtentWidth(std::int32_t pixels);
    void SetExtentHeight(std::int32_t pixels);

    // The OLE object stream: "BDOC", draw aspect, data size, then the compound
    // file. Without an object the data size is 0 and no data follows.
    void SaveToStream(io::Stream& stream);
    // Replaces the object by the one in the stream; a data size of 0 leaves the
    // container without object. Fails with OleError "Invalid stream format" for
    // a foreign header and with a stream error for damage, leaving it empty.
    void LoadFromStream(io::Stream& stream);

    // What the object's client site answers.
    com::HRESULT SaveObject();
    com::HRESULT ShowObject();

    // MulDiv conversions at kPixelsPerInch: halves round away from zero and
    // results beyond 32 bits saturate.
    static std::int32_t PixelsToHimetric(std::int32_t pixels);
    static std::int32_t HimetricToPixels(std::int32_t himetric);

private:
    void Changed();
    void SetDrawAspect(bool iconic);
    void UpdateView();
    void EmbedFile(const std::string& path, bool showAsIcon);
    std::optional<std::string> ClipboardFile() const;
    // The stored name of the file inside a package object; none for any other
    // object or a damaged package.
    const std::optional<std::string>& PackageName() const;

    TOleServices services_;
    TEmbeddedFileOpener opener_;
    std::optional<ole::CompoundFileReader> object_;
    // Read on first use.
    mutable bool packageRead_ = false;
    mutable std::optional<std::string> packageName_;
    std::int32_t drawAspect_ = DVASPECT_CONTENT;
    ole::HimetricSize extent_;
    bool modified_ = false;
};

} // namespace zor
