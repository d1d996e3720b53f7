// Every ready-made circuit of the library the build wrote, as a user takes
// it: put into a real control, checked for free ports, listed in a parts
// list, saved, reopened and exported to DXF for an outside reader.
#include "database/DMSymbol.h"

#include "LibraryFixture.h"
#include "OutsideReader.h"

#include "com/SafeArray.h"
#include "com/StreamToVariant.h"
#include "com/VariantConvert.h"
#include "com/WideString.h"
#include "io/MemoryStream.h"

#include <QFile>

#include <set>

namespace zor::app::test {
namespace {

using com::ComPtr;
using vecdraft::IElement;

// Tally of what a drawing holds. symbols counts the top-level etElement items, listed counts those
// flagged for the detail list, and listedCodes collects their Code values, so duplicates collapse
// into one entry.
struct TPlaced {
    int symbols = 0;
    int listed = 0;
    std::set<QString> listedCodes; // the codes of the symbols a parts list lists
};

class StarterCircuitsTest : public ::testing::Test {
protected:
    // The module reads the library the build put under ZOR_STARTER_DATA; without that library
    // every test stops here.
    void SetUp() override { ASSERT_TRUE(module_.OpenDatabases()) << "the build writes " ZOR_STARTER_DATA "/Data"; }

    vecdraft::IVecdraft& Control() { return *host_.Control(); }
    // Builds a path inside the test's temporary folder and converts it to UTF-16 for the control's
    // calls.
    std::u16string Path(const char* name) const { return com::Utf8ToUtf16((folder_.Path() / name).string()); }

    // Collects the control's elements from index 0 to count-1. A failing call is recorded as a
    // test failure, but the loop goes on.
    std::vector<ComPtr<IElement>> TopLevel() {
        ComPtr<vecdraft::IElements> elements;
        EXPECT_EQ(Control().get_Elements(elements.Put()), com::S_OK);
        std::int32_t count = 0;
        EXPECT_EQ(elements->get_Count(&count), com::S_OK);
        std::vector<ComPtr<IElement>> items;
        for (std::int32_t i = 0; i < count; ++i) {
            ComPtr<IElement> element;
            EXPECT_EQ(elements->get_Items(i, element.Put()), com::S_OK);
            items.push_back(element);
        }
        return items;
    }
    // Only etElement items count as symbols; other kinds, such as connectors, are skipped. The
    // Code value is read for every symbol but kept only for those shown in the detail list.
    TPlaced Placed() {
        TPlaced placed;
        for (const ComPtr<IElement>& element : TopLevel()) {
            vecdraft::TxElementType kind{};
            EXPECT_EQ(element->get_ElementType(&kind), com::S_OK);
            if (kind != vecdraft::etElement)
                continue;
            ++placed.symbols;
            com::VARIANT_BOOL listed = com::VARIANT_FALSE;
            EXPECT_EQ(element->get_ShowInDetailList(&listed), com::S_OK);
            ComPtr<vecdraft::IProperties> properties;
            EXPECT_EQ(element->get_Properties(properties.Put()), com::S_OK);
            com::Variant code;
            EXPECT_EQ(properties->get_Values(u"Code", &code), com::S_OK);
            if (listed != com::VARIANT_FALSE) {
                ++placed.listed;
                placed.listedCodes.insert(QString::fromStdU16String(com::VariantToString(code)));
            }
        }
        return placed;
    }
    // Starts at -1, so a call that never sets the count cannot pass as 0.
    std::int32_t FreePorts() {
        std::int32_t free = -1;
        EXPECT_EQ(Control().ValidateConnections(com::VARIANT_TRUE, &free), com::S_OK);
        return free;
    }
    // The first column of the parts list the control makes, as it writes it.
    std::set<QString> PartsListCodes() {
        ComPtr<vecdraft::IGridElement> grid;
        EXPECT_EQ(Control().DrawElementListGrid({400, 0, 0}, grid.Put()), com::S_OK);
        if (!grid)
            return {};
        EXPECT_EQ(grid->SaveAs(Path("parts.csv"), vecdraft::gstCSV), com::S_OK);
        QFile file(QString::fromStdString((folder_.Path() / "parts.csv").string()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        EXPECT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.value(0).startsWith("Code")) << lines.value(0).toStdString();
        std::set<QString> codes;
        // Starts at 1 to skip the header line, which was checked above to begin with Code.
        for (qsizetype i = 1; i < lines.size(); ++i)
            codes.insert(lines[i].section(',', 0, 0).remove('"').trimmed());
        return codes;
    }

    TDMSymbol module_{ZOR_STARTER_DATA};
    ControlHost host_;
    zor::test::TempFolder folder_{"starter_circuits"};
};

TEST_F(StarterCircuitsTest, EveryCircuitIsConnectedListsItsPartsAndSurvivesSavingAndDXF) {
    std::vector<TLibraryListItem> circuits;
    // Gathers circuits from classes 1 to 20; there must be at least 15 in all.
    for (std::int64_t classId = 1; classId <= 20; ++classId) {
        std::vector<TLibraryListItem> items;
        ASSERT_TRUE(module_.GetCircuitItems(classId, items));
        circuits.insert(circuits.end(), items.begin(), items.end());
    }
    ASSERT_GE(circuits.size(), 15u);
    // Without the outside DXF checker every circuit is still exercised, but one failure is
    // recorded so the unchecked DXF output is visible.
    const bool dxf = zor::test::HaveDXFChecker();
    if (!dxf)
        ADD_FAILURE() << "python3-ezdxf is not installed (installed by scripts/setup.sh): DXF files were not checked";
    for (const TLibraryListItem& circuit : circuits) {
        SCOPED_TRACE(circuit.caption.toStdString());
        io::MemoryStream data;
        ASSERT_TRUE(module_.LoadCircuitDataByRowID(circuit.rowId, data));
        // Clearing the drawing first makes each circuit's counts cover that circuit alone.
        ASSERT_EQ(Control().New(), com::S_OK);
        ASSERT_EQ(Control().LoadElements(com::StreamToVariant(data)), com::S_OK);
        const TPlaced placed = Placed();
        EXPECT_GE(placed.listed, 3);
        // Each listed symbol has a code of its own, so the list's codes name every one.
        EXPECT_EQ(placed.listedCodes.size(), static_cast<std::size_t>(placed.listed));
        EXPECT_FALSE(placed.listedCodes.contains(""));
        // Zero free ports means every port of every placed symbol is joined.
        EXPECT_EQ(FreePorts(), 0);
        EXPECT_EQ(PartsListCodes(), placed.listedCodes);

        // A save-and-reopen round trip must keep the symbol count and leave no port free.
        ASSERT_EQ(Control().SaveToFile(Path("circuit.zord")), com::S_OK);
        ASSERT_EQ(Control().New(), com::S_OK);
        ASSERT_EQ(Control().LoadFromFile(Path("circuit.zord")), com::S_OK);
        EXPECT_EQ(Placed().symbols, placed.symbols) << "the symbols come back";
        EXPECT_EQ(FreePorts(), 0) << "and their connections";

        // A variant array of nine line type names for ExportDXF, in which index i holds kinds[i].
        com::SafeArray names(com::VT_VARIANT, {{9, 0}});
        const char* kinds[] = {"CONTINUOUS", "DOT", "HIDDEN", "DASHED", "DASHDOT", "CENTER", "DIVIDE", "PHANTOM", "BORDER"};
        for (std::int32_t i = 0; i < 9; ++i)
            names.Put({&i, 1}, com::Variant::FromUtf8(kinds[i]));
        com::Variant lineTypes = com::Variant::FromArray(names);
        ASSERT_EQ(Control().ExportDXF(Path("circuit.dxf"), &lineTypes), com::S_OK);
        if (dxf) {
            const std::string checked = zor::test::CheckDXF((folder_.Path() / "circuit.dxf").string());
            // The checker's report must show zero errors and zero fixes; the whole report is
            // printed when it does not.
            EXPECT_NE(checked.find("errors 0\nfixes 0\n"), std::string::npos) << checked;
        }
    }
}

} // namespace
} // namespace zor::app::test
