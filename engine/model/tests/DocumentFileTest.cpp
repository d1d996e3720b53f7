#include "support/DocumentElements.h"
#include "ElementRecordBytes.h"
#include "support/TempFolder.h"

#include "io/FileStream.h"
#include "io/MemoryStream.h"
#include "model/geometry/CADGeometries.h"
#include "model/styles/LineStyle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

// Loads into a fresh document: the error's text, empty when it loaded.
std::string LoadError(TCADViewData& document, io::Stream& stream) {
    try {
        document.LoadFromStream(stream);
    } catch (const io::StreamError& e) {
        return e.what();
    }
    return {};
}

} // namespace

// A drawing larger than the file stream's buffer, opened through a file whole
// or cut short in its lead, inside a record and at the buffer's old edge:
// the same drawing or the same error as from the same bytes in memory.
TEST(DocumentFile, OpensAsFromMemoryWholeOrCutShort) {
    TCADViewData drawing;
    auto* layer = new TLayer(&drawing);
    drawing.GetLayers().Add(layer);
    for (int i = 0; i < 2000; ++i) {
        auto line = std::make_unique<TPolyLineGeometry>();
        line->SetPointArray({{i * 1.0, 0, 0}, {10, 0, 0}, {0, 5, 0}});
        auto element = std::make_unique<TElement>(&drawing);
        element->SetGeometry(std::move(line));
        element->SetStyle(std::make_unique<TLineStyle>());
        AddToDocument(drawing, layer, std::move(element));
    }
    const ByteVec saved = SavedDocument(drawing);
    ASSERT_GT(saved.size(), 2u * 64 * 1024);

    const TempFolder folder("zor_document_file_test");
    for (const std::size_t cut : {saved.size(), std::size_t{0}, std::size_t{10}, std::size_t{17}, saved.size() / 2,
                                  std::size_t{64 * 1024 + 1}, saved.size() - 1}) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        const ByteVec bytes(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(cut));
        TCADViewData fromMemory;
        io::MemoryStream memory(bytes);
        const std::string memoryError = LoadError(fromMemory, memory);

        TCADViewData fromFile;
        io::FileStream file(folder.Write("drawing.bin", bytes), io::FileStream::Mode::Read);
        EXPECT_EQ(LoadError(fromFile, file), memoryError);
        if (cut == saved.size()) {
            EXPECT_EQ(memoryError, "");
            EXPECT_EQ(SavedDocument(fromFile), saved);
        } else {
            EXPECT_NE(memoryError, "");
            EXPECT_EQ(fromFile.GetElements().Count(), 0);
        }
    }
}

// Fields are read straight from the file stream's buffer where they lie in it
// whole, and copied otherwise: with the drawing shifted a byte at a time over
// one record's length, every field of some record straddles the buffer's edge.
TEST(DocumentFile, ReadsTheSameWhereverTheBufferEdgeFalls) {
    TCADViewData drawing;
    auto* layer = new TLayer(&drawing);
    drawing.GetLayers().Add(layer);
    for (int i = 0; i < 400; ++i) {
        auto line = std::make_unique<TPolyLineGeometry>();
        line->SetPointArray({{i * 1.0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {2, 2, 0}});
        auto element = std::make_unique<TElement>(&drawing);
        element->SetGeometry(std::move(line));
        element->SetStyle(std::make_unique<TLineStyle>());
        element->SetName("V" + std::to_string(i));
        element->GetProperties().SetValue("Code", com::Variant::FromUtf8("V" + std::to_string(i)));
        element->GetProperties().SetValue("Name", com::Variant::FromUtf8("两位三通电磁阀 " + std::to_string(i)));
        element->GetProperties().SetValue("Price", com::Variant::FromDouble(i + 0.5));
        element->GetConnectionPoints().Add(MakeCADPoint(-10, i));
        AddToDocument(drawing, layer, std::move(element));
    }
    const ByteVec saved = SavedDocument(drawing);
    const std::size_t recordSize = saved.size() / 400;
    ASSERT_GT(saved.size(), 64u * 1024 + recordSize);

    const TempFolder folder("zor_document_file_edge_test");
    for (std::size_t shift = 0; shift <= recordSize; ++shift) {
        SCOPED_TRACE(testing::Message() << "shifted by " << shift);
        ByteVec bytes(shift, 0xA5);
        bytes.insert(bytes.end(), saved.begin(), saved.end());
        io::FileStream file(folder.Write("drawing.bin", bytes), io::FileStream::Mode::Read);
        // Read, not sought past: the buffer then starts at the file's start.
        ByteVec filler(shift);
        file.ReadBuffer(filler.data(), filler.size());
        TCADViewData loaded;
        ASSERT_EQ(LoadError(loaded, file), "");
        ASSERT_EQ(SavedDocument(loaded), saved);
    }
}
