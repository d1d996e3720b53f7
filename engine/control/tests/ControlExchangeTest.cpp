// Pictures and DXF files through the control's members, read back
// by the outside programs that check our files.

#include "support/OutsideReader.h"
#include "support/PictureCheck.h"
#include "support/SampleDrawing.h"

#include "com/ErrorInfo.h"
#include "com/SafeArray.h"
#include "control/objects/PictureIntf.h"
#include "control/vecdraft/Vecdraft.h"
#include "editing/service/EditService.h"
#include "model/document/CADViewData.h"
#include "model/elements/ElementTrees.h"
#include "model/records/StreamUtils.h"
#include "view/CADView.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zor {
namespace {

using com::BString;
using com::ComPtr;
using com::E_INVALIDARG;
using com::HRESULT;
using com::S_OK;
using com::Variant;
using test::P;

std::string LastError() {
    return com::Utf16ToUtf8(com::TakeErrorDescription());
}

// Copies the bytes into a fresh stream before converting them, so the caller's stream keeps its
// position and contents, and temporaries such as a stream built from a cut byte vector can be
// passed.
Variant Bytes(const io::MemoryStream& stream) {
    io::MemoryStream copy(stream.Bytes());
    Variant bytes;
    MemoryStreamToVariant(copy, bytes);
    return bytes;
}

// Two symbols, "V1" and "V2", dropped through the members into a shown control.
class ControlExchange : public ::testing::Test {
protected:
    // The container is resized and shown before it is handed to the control. V1 lands at x 60 and
    // V2 at x 150, 90 apart. Clearing the selection at the end means every test starts with
    // nothing selected, which the selection-picture failures and the whole-drawing DXF export
    // depend on.
    ControlExchange() {
        container.resize(480, 360);
        container.show();
        EXPECT_EQ(control->SetContainer(&container), S_OK);
        v1 = Drop(*test::Symbol(P(0, 0), "V1"), 60, 200);
        v2 = Drop(*test::Symbol(P(0, 0), "V2"), 150, 200);
        SelectOnly(nullptr);
    }

    // Sets the templet as an etElement, drops it at the point and looks the new element up by the
    // ID the returned interface reports. If the drop made nothing, `element` is null and the ID
    // read fails, so the test fails there.
    TElement* Drop(const TElement& templet, double x, double y) {
        io::MemoryStream stream;
        SaveTempletToStream(stream, templet);
        EXPECT_EQ(control->SetTempletElement(Bytes(stream), nullptr, vecdraft::etElement), S_OK) << LastError();
        ComPtr<vecdraft::IElement> element;
        EXPECT_EQ(control->Drop({x, y, 0}, element.Put()), S_OK) << LastError();
        std::int32_t id = -1;
        element->get_ID(&id);
        return control->Document().FindElement(id);
    }
    // A null argument leaves the selection empty.
    void SelectOnly(TElement* element) {
        TSelectedObjects& selection = control->EditService().Selection();
        selection.Clear();
        if (element)
            selection.Add(element);
    }
    // Hidden files are listed so that a leftover temporary file would show up. The list is sorted
    // by name so whole lists can be compared. Only files directly in the directory are listed, so
    // "v1.2" and its contents never appear.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    BString Path(const QString& name) const { return dir.filePath(name).toStdU16String(); }

    QWidget container;
    ComPtr<TVecdraft> control = com::MakeObject<TVecdraft>();
    TElement* v1 = nullptr;
    TElement* v2 = nullptr;
    QTemporaryDir dir;
};

// The requested type decides the extension. A known picture extension is replaced by the type's
// own ("drawing.png" as JPG becomes "drawing.jpg"). A matching one keeps its case ("plan.TIF").
// The dot in the directory "v1.2" is not an extension, so "drawing" there gets ".bmp". Only the
// last suffix of "plan.b.c" is replaced, giving "plan.b.bmp".
TEST_F(ControlExchange, EachPictureTypeGetsItsExtensionAndReadsBackInItsFormat) {
    struct Case {
        const char* name;
        vecdraft::TxSaveType type;
        const char* written;
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir("v1.2"));
    const Case cases[] = {
        {"drawing.png", vecdraft::stJPG, "drawing.jpg"},    {"v1.2/drawing", vecdraft::stBMP, "v1.2/drawing.bmp"},
        {"drawing.tiff", vecdraft::stTIFF, "drawing.tiff"}, {"plan.TIF", vecdraft::stTIFF, "plan.TIF"},
        {"drawing.bmp", vecdraft::stWMF, "drawing.wmf"},    {"plan.b.c", vecdraft::stBMP, "plan.b.bmp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(control->SaveAs(Path(c.name), c.type), S_OK) << c.name << ": " << LastError();
        EXPECT_TRUE(QFile::exists(dir.filePath(c.written))) << c.written;
    }
    // Nothing else, and no temporary file left behind.
    EXPECT_EQ(Files(), (QStringList{"drawing.jpg", "drawing.tiff", "drawing.wmf", "plan.TIF", "plan.b.bmp"}));

    // The whole-document bitmap gives the pixel size that every saved picture must have.
    const QSize size = control->View().DrawDocumentToBitmap().size();
    const std::string expectedSize = std::to_string(size.width()) + " " + std::to_string(size.height());
    if (test::HasPythonModule("PIL")) {
        for (const char* name : {"drawing.jpg", "v1.2/drawing.bmp"}) {
            const test::TDecoded decoded = test::DecodeWithPil(dir.filePath(name));
            EXPECT_EQ(decoded.format + " " + std::to_string(decoded.width) + " " + std::to_string(decoded.height),
                      std::string(QString(name).endsWith("jpg") ? "JPEG " : "BMP ") + expectedSize);
        }
    } else {
        // A missing PIL counts as a failure rather than a skip, so the JPEG and BMP checks cannot
        // silently drop out.
        ADD_FAILURE() << "/usr/bin/python3 lacks PIL (python3-pil, installed by scripts/setup.sh)";
    }
    // This check runs only when RunTool yields a result for the tool. The TIFF must report the
    // same width and length as the document bitmap.
    if (const auto run = test::RunTool("tiffinfo", {dir.filePath("drawing.tiff")})) {
        EXPECT_EQ(run->exitCode, 0) << run->err.toStdString();
        EXPECT_TRUE(run->out.contains(QString("Image Width: %1 Image Length: %2").arg(size.width()).arg(size.height())))
            << run->out.toStdString();
    }
    // The WMF counts as readable when emf2svg-conv exits with 0 and its output is an SVG.
    if (const auto run =
            test::RunTool("emf2svg-conv", {"-i", dir.filePath("drawing.wmf"), "-o", dir.filePath("drawing.svg")})) {
        EXPECT_EQ(run->exitCode, 0) << run->err.toStdString();
        EXPECT_TRUE(test::ReadAll(dir.filePath("drawing.svg")).contains("<svg"));
    }
}

// Types 4 and -1 and ranges 3 and -1 lie outside their lists and are refused as invalid arguments.
// A selection picture with nothing selected fails with E_FAIL, for bitmaps and metafiles alike.
// Each failure's description must name its cause.
TEST_F(ControlExchange, PicturesThatCannotBeMadeFailAndWriteNothing) {
    struct Case {
        const char* what;
        std::int32_t type;
        std::int32_t range;
        HRESULT expected;
        const char* message;
    };
    const Case cases[] = {
        {"type past the list", 4, 0, E_INVALIDARG, "picture type 4"},
        {"negative type", -1, 0, E_INVALIDARG, "picture type -1"},
        {"range past the list", vecdraft::stBMP, 3, E_INVALIDARG, "picture range 3"},
        {"negative range", vecdraft::stWMF, -1, E_INVALIDARG, "picture range -1"},
        {"selection with nothing selected", vecdraft::stBMP, vecdraft::tSaveSelection, com::E_FAIL,
         "Nothing is selected"},
        {"metafile of nothing selected", vecdraft::stWMF, vecdraft::tSaveSelection, com::E_FAIL, "Nothing is selected"},
    };
    for (const Case& c : cases) {
        // The raw integers are cast to the enum types so that values outside the enums reach the
        // member.
        EXPECT_EQ(control->SaveAsEx(Path("picture"), static_cast<vecdraft::TxSaveType>(c.type),
                                    static_cast<vecdraft::TxSaveAsRange>(c.range)),
                  c.expected)
            << c.what;
        EXPECT_NE(LastError().find(c.message), std::string::npos) << c.what;
    }
    // An element 20 m away: the page and the drawing no longer fit a bitmap.
    Drop(*test::Symbol(P(0, 0), "far"), 20000, 0);
    // With an element 20000 units from the symbols, the bitmap would be too large, so SaveAs must
    // refuse. The check after it shows that no case in this test, refused or failed, wrote a file.
    EXPECT_NE(control->SaveAs(Path("picture"), vecdraft::stBMP), S_OK);
    EXPECT_NE(LastError().find("too large"), std::string::npos);
    EXPECT_EQ(Files(), QStringList{});
}

// The saved selection picture must be the size DrawToBitmap gives for a list holding only V1. It
// must also be under a quarter of the whole document's width, so the frame cannot have included V2
// or the page.
TEST_F(ControlExchange, TheSelectionsPictureFramesOnlyTheSelection) {
    SelectOnly(v1);
    ASSERT_EQ(control->SaveAsEx(Path("one"), vecdraft::stBMP, vecdraft::tSaveSelection), S_OK) << LastError();
    const QImage one(dir.filePath("one.bmp"));
    TElements list;
    list.Add(v1);
    EXPECT_EQ(one.size(), control->View().DrawToBitmap(pkElements, &list).size());
    EXPECT_LT(one.width(), control->View().DrawDocumentToBitmap().width() / 4);
}

// Sizes a host gives are checked before anything is read or drawn.
TEST_F(ControlExchange, PicturesOfHostSizesRefuseSizesNoBitmapCanHave) {
    io::MemoryStream templet;
    SaveTempletToStream(templet, *v1);
    io::MemoryStream elements;
    TElements both;
    both.Add(v1);
    both.Add(v2);
    SaveElementsToStream(elements, both);
    ComPtr<vecdraft::IElement> handle;
    // The connector socket serves as the element that SaveElementToBmp draws.
    ASSERT_EQ(control->DrawConnectorSocket({10, 10, 0}, handle.Put()), S_OK);

    // The refused sizes are a zero width, a negative height, a width of 40000, and 30000 by 30000,
    // where each side alone is smaller than the 40000 that is refused. Each of the three members
    // must return E_INVALIDARG for each size, hand back no picture, and write no file.
    const std::pair<std::int32_t, std::int32_t> refused[] = {{0, 10}, {10, -1}, {40000, 10}, {30000, 30000}};
    for (const auto& [width, height] : refused) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        ComPtr<com::IPicture> picture;
        EXPECT_EQ(control->GetTempletElementBitmap(Bytes(templet), width, height, picture.Put()), E_INVALIDARG);
        EXPECT_FALSE(picture);
        EXPECT_EQ(control->GetElementsBitmap(Bytes(elements), width, height, picture.Put()), E_INVALIDARG);
        EXPECT_EQ(control->SaveElementToBmp(handle.Get(), Path("element.bmp"), width, height), E_INVALIDARG);
    }
    EXPECT_EQ(Files(), QStringList{});

    // What a host does with the pictures: reads their BMP bytes.
    const auto bmp = [](com::IPicture* picture) {
        io::MemoryStream stream;
        std::int32_t size = 0;
        EXPECT_EQ(picture->SaveAsFile(&stream, com::VARIANT_FALSE, &size), S_OK);
        EXPECT_EQ(size, static_cast<std::int32_t>(stream.Size()));
        const std::vector<std::uint8_t>& bytes = stream.Bytes();
        return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
    };
    ComPtr<com::IPicture> picture;
    ASSERT_EQ(control->GetTempletElementBitmap(Bytes(templet), 32, 24, picture.Put()), S_OK) << LastError();
    std::int32_t himetric = 0;
    EXPECT_EQ(picture->get_Width(&himetric), S_OK);
    // 32 by 24 pixels at 2540/96 HIMETRIC units per pixel gives 32 × 26.458 = 846.7, rounded to
    // 847, and 24 × 26.458 = 635.
    EXPECT_EQ(himetric, 847);
    EXPECT_EQ(picture->get_Height(&himetric), S_OK);
    EXPECT_EQ(himetric, 635);
    EXPECT_EQ(bmp(picture.Get()).size(), QSize(32, 24));
    ASSERT_EQ(control->GetElementsBitmap(Bytes(elements), 64, 48, picture.Put()), S_OK) << LastError();
    const QImage two = bmp(picture.Get());
    EXPECT_EQ(two.size(), QSize(64, 48));
    // Any pixel darker than mid-grey shows that the two symbols were drawn and the picture is not
    // blank.
    bool drawn = false;
    for (int y = 0; y < two.height(); ++y)
        for (int x = 0; x < two.width(); ++x)
            drawn = drawn || qGray(two.pixel(x, y)) < 128;
    EXPECT_TRUE(drawn) << "the picture shows the elements";

    // Damage reading the records fails and keeps nothing.
    const std::vector<std::uint8_t>& whole = elements.Bytes();
    // Half of the elements record is used. The failed read must leave the out-pointer empty
    // instead of keeping the earlier picture.
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    EXPECT_NE(control->GetElementsBitmap(Bytes(io::MemoryStream(cut)), 64, 48, picture.Put()), S_OK);
    EXPECT_FALSE(picture);

    // An element's picture keeps the name it was given.
    ASSERT_EQ(control->SaveElementToBmp(handle.Get(), Path("element.png"), 40, 30), S_OK) << LastError();
    EXPECT_EQ(QImage(dir.filePath("element.png"), "BMP").size(), QSize(40, 30));
    EXPECT_EQ(control->SaveElementToBmp(nullptr, Path("none.bmp"), 40, 30), com::E_POINTER);
}

TEST_F(ControlExchange, DXFExportWritesTheSelectionOrElseTheWholeDrawing) {
    if (!test::HaveDXFChecker())
        GTEST_SKIP() << "python3-ezdxf is not installed (installed by scripts/setup.sh)";
    // Nine line-type names, TYPE0 to TYPE8, in a VARIANT array whose indexes start at 0.
    com::SafeArray names(com::VT_VARIANT, {{9, 0}});
    for (std::int32_t i = 0; i < 9; ++i)
        names.Put({&i, 1}, Variant::FromUtf8("TYPE" + std::to_string(i)));
    Variant lineTypes = Variant::FromArray(names);
    // Runs the outside DXF checker and requires zero errors. Returns which of V1 and V2 appear as
    // texts, always in that order, so "V1V2" means both.
    const auto texts = [&](const QString& name) {
        const std::string checked = test::CheckDXF(dir.filePath(name).toStdString());
        EXPECT_NE(checked.find("errors 0"), std::string::npos) << checked;
        std::string found;
        for (const char* text : {"V1", "V2"})
            if (checked.find(std::string("text ") + text) != std::string::npos)
                found += text;
        return found;
    };
    // With nothing selected, the export holds both symbols. After V2 alone is selected, it holds
    // only V2. Neither export alters the host's array.
    ASSERT_EQ(control->ExportDXF(Path("all.dxf"), &lineTypes), S_OK) << LastError();
    EXPECT_EQ(texts("all.dxf"), "V1V2");
    SelectOnly(v2);
    ASSERT_EQ(control->ExportDXF(Path("one.dxf"), &lineTypes), S_OK) << LastError();
    EXPECT_EQ(texts("one.dxf"), "V2");
    EXPECT_EQ(lineTypes, Variant::FromArray(names)) << "the names stay as given";

    // The names are needed with their indexes.
    Variant text = Variant::FromUtf8("CONTINUOUS");
    // A plain string, an array of eight, and an array of nine starting at index 1 are each
    // refused, and no file is created.
    Variant eight = Variant::FromArray(com::SafeArray(com::VT_VARIANT, {{8, 0}}));
    Variant fromOne = Variant::FromArray(com::SafeArray(com::VT_VARIANT, {{9, 1}}));
    for (Variant* wrong : {&text, &eight, &fromOne})
        EXPECT_EQ(control->ExportDXF(Path("wrong.dxf"), wrong), E_INVALIDARG);
    EXPECT_FALSE(QFile::exists(dir.filePath("wrong.dxf")));

    // The export read back adds one group of what it holds.
    const int before = control->Document().GetElements().Count();
    // Importing the one-symbol export adds elements. A file that does not exist makes the import
    // fail.
    ASSERT_EQ(control->ImportDXF(Path("one.dxf")), S_OK) << LastError();
    EXPECT_GT(control->Document().GetElements().Count(), before);
    EXPECT_NE(control->ImportDXF(Path("missing.dxf")), S_OK);
}

// A host imports a drawing and fits the view to it: the shown control paints
// the result once, at its next paint, and whoever reads the buffer first gets
// the finished picture, the same as a whole paint of it.
TEST_F(ControlExchange, ImportAndFitPaintOnceWhenThePictureIsWanted) {
    TCADView& view = control->View();
    // The first grab paints the view, so a back buffer exists before the import.
    ASSERT_FALSE(view.grab().isNull());
    const QImage before = view.BackBuffer().copy();
    int paints = 0;
    // BufferChanged runs on each paint of the buffer, so `paints` counts repaints.
    view.BufferChanged = [&paints](QImage&) { ++paints; };
    ASSERT_EQ(control->ImportDXF(QStringLiteral(ZOR_FIXTURES_DIR "/dxf/coloured_inserts.dxf").toStdU16String()), S_OK)
        << LastError();
    ASSERT_EQ(control->FitTo(vecdraft::faAll), S_OK) << LastError();
    // Importing and fitting alone do not paint.
    EXPECT_EQ(paints, 0);

    // Reading the back buffer triggers the one pending paint. The grab that follows finds the
    // buffer current and does not paint again.
    const QImage read = view.BackBuffer().copy();
    EXPECT_EQ(paints, 1);
    view.grab();
    EXPECT_EQ(paints, 1);
    view.BufferChanged = nullptr;
    // A forced full refresh, with the counter removed, must produce the same picture the first
    // read got. That picture must also differ from the one before the import.
    view.Refresh(true);
    EXPECT_TRUE(read == view.BackBuffer());
    EXPECT_FALSE(read == before) << "the imported drawing is not in the picture";
}

} // namespace
} // namespace zor
