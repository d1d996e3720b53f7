/*
 * Tests TCADOleContainer's stream format, file embedding and failure handling. A saved object is a
 * 12-byte header of three int32s (a marker, the draw aspect and the storage size) followed by
 * exactly that many compound-file bytes. Header and ObjectStream build such streams by hand, and
 * Saved and Load pass a container through io::MemoryStream. Embedding goes through CreateObject
 * with ctFromFile on a file in a temporary folder. The tests cover round trips, byte-exact foreign
 * storages, extents read from cached pictures, rounding in pixel/himetric conversion, change
 * notices, malformed streams and refused actions.
 */
#include "support/TempFolder.h"
#include "model/ole/OleContainer.h"
#include "io/MemoryStream.h"
#include "ole/CompoundFileWriter.h"
#include "ole/OleError.h"
#include "ole/Package.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>

using namespace zor;

namespace {

// Three int32 writes, so a header is always 12 bytes; the marker value is the one LoadFromStream
// expects.
std::vector<std::uint8_t> Header(std::int32_t aspect, std::int32_t size) {
    io::MemoryStream s;
    s.WriteInt32(0x434F4442);
    s.WriteInt32(aspect);
    s.WriteInt32(size);
    return s.TakeBytes();
}

std::vector<std::uint8_t> ObjectStream(std::int32_t aspect, const std::vector<std::uint8_t>& storage) {
    auto bytes = Header(aspect, static_cast<std::int32_t>(storage.size()));
    bytes.insert(bytes.end(), storage.begin(), storage.end());
    return bytes;
}

std::vector<std::uint8_t> Saved(TCADOleContainer& container) {
    io::MemoryStream s;
    container.SaveToStream(s);
    return s.TakeBytes();
}

void Load(TCADOleContainer& container, std::vector<std::uint8_t> bytes) {
    io::MemoryStream s(std::move(bytes));
    container.LoadFromStream(s);
}

// Reads the whole fixture file; if it cannot be opened the iterators yield an empty vector, which
// the ASSERT on empty reports later.
std::vector<std::uint8_t> OleFixture(const std::string& name) {
    std::ifstream in(std::string(ZOR_FIXTURES_DIR) + "/ole/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> ForeignFile() {
    return OleFixture("foreign-layout.cfb");
}

// folder_ is declared before path_, so it is constructed first; initialising path_ through
// folder_.Write depends on that order.
class TempFile {
public:
    explicit TempFile(const std::vector<std::uint8_t>& content) : path_(folder_.Write("embed.dat", content)) {}
    std::string Path() const { return path_; }

private:
    test::TempFolder folder_{"zor_ole_embed"};
    std::string path_;
};

void Embed(TCADOleContainer& container, const std::string& path, bool icon) {
    TCreateInfo info;
    info.CreateType = ctFromFile;
    info.FileName = path;
    info.ShowAsIcon = icon;
    container.CreateObject(info);
}

} // namespace

// The record that embeds the object stream has no other end marker, so an empty
// container still writes its header and reading it consumes exactly that.
TEST(OleContainer, EmptyContainerWritesTheHeaderAlone) {
    TCADOleContainer empty;
    // An empty container writes aspect 1 with a size of zero.
    EXPECT_EQ(Saved(empty), Header(1, 0));

    TCADOleContainer loaded;
    // An object is loaded first, so the later empty load has to clear it rather than find nothing
    // to clear.
    Load(loaded, ObjectStream(1, ForeignFile()));
    ASSERT_TRUE(loaded.HasObject());
    auto bytes = Header(4, 0);
    bytes.push_back(0x5A); // what follows in the record
    io::MemoryStream s(bytes);
    loaded.LoadFromStream(s);
    EXPECT_FALSE(loaded.HasObject());
    EXPECT_TRUE(loaded.StorageBytes().empty());
    EXPECT_EQ(loaded.DrawAspect(), 4);
    // Position 12 shows the reader stopped right after the header and left the following record
    // byte unread.
    EXPECT_EQ(s.Position(), 12);
}

TEST(OleContainer, EmbeddedFileBecomesAPackageThatRoundTrips) {
    // The content includes zero bytes, so any text-based handling of the data would show up as a
    // mismatch.
    const std::vector<std::uint8_t> content = {'p', 'a', 'r', 't', 's', 0, 1, 2};
    const TempFile file(content);
    for (const bool icon : {false, true}) {
        TCADOleContainer container;
        Embed(container, file.Path(), icon);
        ASSERT_TRUE(container.HasObject());
        EXPECT_EQ(container.DrawAspect(), icon ? DVASPECT_ICON : DVASPECT_CONTENT);
        EXPECT_EQ(container.ObjectClassId(), ole::kPackageClassId);
        const auto package = ole::ReadPackageObject(ole::CompoundFileReader(container.StorageBytes()));
        // The package label is the file name alone, with no folders.
        EXPECT_EQ(package.label, std::filesystem::path(file.Path()).filename().string()); // no folders
        EXPECT_EQ(package.data, content);
        EXPECT_EQ(container.GetExtentWidth(), 96);
        EXPECT_EQ(container.GetExtentHeight(), 64);

        const auto saved = Saved(container);
        // The saved stream is exactly the header for the current aspect followed by the storage
        // bytes.
        EXPECT_EQ(saved, ObjectStream(container.DrawAspect(), container.StorageBytes()));
        TCADOleContainer copy;
        Load(copy, saved);
        EXPECT_EQ(copy.DrawAspect(), container.DrawAspect());
        EXPECT_EQ(Saved(copy), saved);
    }
}

// Files of a foreign layout, of version 3 and of version 4 (4096-byte sectors).
TEST(OleContainer, ForeignObjectIsKeptByteForByte) {
    // The pairs give each fixture and the first byte of its class ID, which is read from the
    // storage itself.
    for (const auto& [name, classByte] : {std::pair{"foreign-layout.cfb", 0x10}, std::pair{"version4.cfb", 0x30}}) {
        SCOPED_TRACE(name);
        const auto file = OleFixture(name);
        ASSERT_FALSE(file.empty());
        const auto stream = ObjectStream(DVASPECT_CONTENT, file);
        TCADOleContainer container;
        Load(container, stream);
        EXPECT_EQ(container.StorageBytes(), file);
        EXPECT_EQ(container.ObjectClassId()[0], classByte);
        // Saving must reproduce the loaded stream byte for byte, without rewriting the foreign
        // storage.
        EXPECT_EQ(Saved(container), stream);
    }
}

TEST(OleContainer, ExtentComesFromTheCachedPictureOfTheAspect) {
    // Builds a presentation stream of ten int32s, with the aspect fourth and the extent cx, cy
    // eighth and ninth.
    auto presentation = [](std::int32_t aspect, std::int32_t cx, std::int32_t cy) {
        io::MemoryStream s;
        for (const std::int32_t v : {-1, 3, 4, aspect, -1, 0, 0, cx, cy, 0})
            s.WriteInt32(v);
        return s.TakeBytes();
    };
    ole::StorageNode root;
    // One cached picture per aspect, so the chosen draw aspect decides which extent is used.
    root.streams = {{u"\x02"
                     u"OlePres000",
                     presentation(DVASPECT_CONTENT, 5080, 2540)},
                    {u"\x02"
                     u"OlePres001",
                     presentation(DVASPECT_ICON, 846, 1270)}};
    const auto storage = ole::WriteCompoundFile(root);

    TCADOleContainer container;
    Load(container, ObjectStream(DVASPECT_CONTENT, storage));
    EXPECT_EQ(container.ObjectExtent(), (ole::HimetricSize{5080, 2540}));
    // 5080 × 96 / 2540 = 192 and 2540 × 96 / 2540 = 96; for the icon, 846 gives 31.98, which
    // rounds to 32, and 1270 gives 48.
    EXPECT_EQ(container.GetExtentWidth(), 192);
    EXPECT_EQ(container.GetExtentHeight(), 96);
    Load(container, ObjectStream(DVASPECT_ICON, storage));
    EXPECT_EQ(container.GetExtentWidth(), 32);
    EXPECT_EQ(container.GetExtentHeight(), 48);

    container.SetExtentWidth(100);
    container.SetExtentHeight(12);
    // Setting pixels writes back himetric: 100 × 2540 / 96 = 2645.8, which rounds to 2646, and 12
    // × 2540 / 96 = 317.5, which rounds to 318.
    EXPECT_EQ(container.ObjectExtent(), (ole::HimetricSize{2646, 318}));
    EXPECT_EQ(container.GetExtentWidth(), 100);
    EXPECT_EQ(container.GetExtentHeight(), 12);
}

TEST(OleContainer, ConversionsRoundLikeMulDiv) {
    const struct {
        std::int32_t pixels, himetric;
    } toHimetric[] = {{0, 0}, {1, 26}, {96, 2540}, {12, 318}, {-12, -318}, {2'000'000'000, INT_MAX}};
    for (const auto& c : toHimetric)
        EXPECT_EQ(TCADOleContainer::PixelsToHimetric(c.pixels), c.himetric) << c.pixels;
    const struct {
        std::int32_t himetric, pixels;
    } toPixels[] = {{13, 0}, {14, 1}, {2540, 96}, {-14, -1}, {INT_MIN, -81'164'736}};
    for (const auto& c : toPixels)
        EXPECT_EQ(TCADOleContainer::HimetricToPixels(c.himetric), c.pixels) << c.himetric;
}

TEST(OleContainer, ChangeNoticesAndModified) {
    const TempFile file({1, 2, 3});
    int changes = 0, resizes = 0;
    {
        TCADOleContainer container;
        container.OnChange = [&](TCADOleContainer& sender) {
            EXPECT_EQ(&sender, &container);
            ++changes;
        };
        container.OnResizeRequest = [&](TCADOleContainer&) { ++resizes; };
        Embed(container, file.Path(), false);
        EXPECT_GT(changes, 0);
        EXPECT_TRUE(container.Modified());
        // Saving clears the Modified flag.
        Saved(container);
        EXPECT_FALSE(container.Modified());

        changes = 0;
        // UpdateObject raises exactly one change notice and marks the container modified.
        container.UpdateObject();
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(container.Modified());
        // ShowObject succeeds and raises exactly one resize request.
        EXPECT_EQ(container.ShowObject(), com::S_OK);
        EXPECT_EQ(resizes, 1);

        changes = 0;
        container.DestroyObject();
        EXPECT_EQ(changes, 1);
        // With the object destroyed, UpdateObject has nothing to act on and throws.
        EXPECT_THROW(container.UpdateObject(), ole::OleError);
        Embed(container, file.Path(), false);
        // The container still holds an object when it leaves scope, so the check below shows that
        // destroying it raises no OnChange.
        changes = 0;
    }
    EXPECT_EQ(changes, 0) << "no notices while the container is destroyed";
}

TEST(OleContainer, HostileStreamsFailAndLeaveTheContainerEmpty) {
    auto truncated = ForeignFile();
    // Cutting 600 bytes off the fixture leaves a compound file whose header is intact but whose
    // contents are incomplete; its outer size field still matches.
    truncated.resize(truncated.size() - 600);
    auto oneShort = ObjectStream(1, ForeignFile());
    // The header's size now claims one byte more than actually follows.
    oneShort.pop_back();
    auto notCompound = Header(1, 8);
    // Eight bytes of 0x41 fill the declared size exactly, but they are not a compound file.
    notCompound.insert(notCompound.end(), 8, 0x41);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"short header", {0x42, 0x44, 0x4F, 0x43, 1, 0}},
        {"negative size", Header(1, -1)},
        {"size beyond the stream", Header(1, INT_MAX)},
        {"size one beyond the data", oneShort},
        {"not a compound file", notCompound},
        {"damaged compound file", ObjectStream(1, truncated)},
    };
    for (const auto& c : cases) {
        TCADOleContainer container;
        // Each case starts from a loaded object, so a failure must also discard the previous
        // object.
        Load(container, ObjectStream(1, ForeignFile()));
        EXPECT_THROW(Load(container, c.bytes), io::StreamError) << c.what;
        EXPECT_FALSE(container.HasObject()) << c.what;
    }

    TCADOleContainer container;
    Load(container, ObjectStream(1, ForeignFile()));
    auto foreign = ObjectStream(1, ForeignFile());
    // Overwriting the leading marker gives a header that is complete but unrecognised, which
    // throws OleError instead of StreamError.
    std::memcpy(foreign.data(), "XDOC", 4);
    try {
        Load(container, foreign);
        ADD_FAILURE() << "a foreign header was accepted";
    } catch (const ole::OleError& e) {
        EXPECT_STREQ(e.what(), "Invalid stream format");
    }
    EXPECT_FALSE(container.HasObject());
}

// A creation that fails leaves the container empty; an action that is refused
// (here: there is no desktop to act through) leaves the object as it was.
TEST(OleContainer, FailedCreationEmptiesItRefusedActionsKeepIt) {
    const TempFile file({7});
    TCADOleContainer container;
    // Each creation type other than from-file, plus the out-of-range value 9, throws OleError and
    // clears the object embedded just before.
    for (const auto type : {ctNewObject, ctLinkToFile, ctFromData, ctLinkFromData, static_cast<TCreateType>(9)}) {
        Embed(container, file.Path(), false);
        TCreateInfo info;
        info.CreateType = type;
        info.FileName = file.Path();
        EXPECT_THROW(container.CreateObject(info), ole::OleError) << type;
        EXPECT_FALSE(container.HasObject()) << type;
    }
    // A path that does not exist and a path that is a directory both fail while reading, with
    // StreamError.
    for (const std::string path : {"/nonexistent/zor/file", "/tmp"}) {
        EXPECT_THROW(Embed(container, path, false), io::StreamError) << path;
        EXPECT_FALSE(container.HasObject());
    }
    Embed(container, file.Path(), false);
    // Dialogs, paste and verbs throw OleError; CanPaste and PasteSpecialDialog return false; none
    // of them touch the embedded object.
    EXPECT_THROW(container.InsertObjectDialog(), ole::OleError);
    EXPECT_THROW(container.Paste(), ole::OleError);
    EXPECT_THROW(container.DoVerb(0), ole::OleError);
    EXPECT_FALSE(container.CanPaste());
    EXPECT_FALSE(container.PasteSpecialDialog());
    EXPECT_TRUE(container.HasObject()) << "refused actions keep the object";
}
