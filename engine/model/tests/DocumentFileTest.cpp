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
