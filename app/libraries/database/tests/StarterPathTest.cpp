// The starter library the build wrote, on a user's path: found by name in
// several languages, dropped into a real control and connected port to port.
#include "database/DMSymbol.h"

#include "LibraryFixture.h"

#include "language/LanguageStrings.h"

#include "com/CreateInstance.h"
#include "com/StreamToVariant.h"
#include "com/VariantConvert.h"
#include "com/WideString.h"
#include "io/MemoryStream.h"

#include <QListView>

#include <map>

namespace zor::app::test {
namespace {

class StarterPathTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(module_.OpenDatabases()) << "the build writes " ZOR_STARTER_DATA "/Data"; }
    // GLanguageName is global, so restoring the value saved in language_ keeps a language set here
    // from reaching other tests.
    void TearDown() override { GLanguageName = language_; }

    // Places a library symbol the way a user does. Its data becomes the control's templet element,
    // with the given properties or none, and Drop puts it at the point. A failed load or drop is
    // recorded, and a null element may come back for the caller to check.
    com::ComPtr<vecdraft::IElement> Drop(const QString& symbolId, vecdraft::TxCADPoint at,
                                         vecdraft::IProperties* properties = nullptr) {
        io::MemoryStream data;
        EXPECT_TRUE(module_.LoadSymbolDataBySymbolID(symbolId, data));
        EXPECT_GT(data.Size(), 0);
        EXPECT_EQ(host_.Control()->SetTempletElement(com::StreamToVariant(data), properties, vecdraft::etElement),
                  com::S_OK);
        com::ComPtr<vecdraft::IElement> element;
        EXPECT_EQ(host_.Control()->Drop(at, element.Put()), com::S_OK);
        return element;
    }
    // Marks the free connection points and counts them.
    std::int32_t FreePorts() {
        // -1 stays if the control does not write a count.
        std::int32_t free = -1;
        EXPECT_EQ(host_.Control()->ValidateConnections(com::VARIANT_TRUE, &free), com::S_OK);
        return free;
    }

    // Taken when the fixture is built, before the test changes the global language.
    QString language_ = GLanguageName;
    TDMSymbol module_{ZOR_STARTER_DATA};
    ControlHost host_;
};

TEST_F(StarterPathTest, TheDoubleSolenoidValveIsFoundInFourLanguagesAndDrivesACylinder) {
    // Each search text is part of the valve's name in that language, in mixed or upper case.
    // SearchSymbolName must list V52-SOL-SOL among its rows.
    const std::pair<const char*, const char*> searches[] = {{"English", "DOUBLE SOLENOID"},
                                                           {"German", "beidseitig MAGNET"},
                                                           {"Russian", "ДВА ЭЛЕКТРОМАГНИТА"},
                                                           {"Chinese", "双电控"}};
    for (const auto& [language, typed] : searches) {
        SCOPED_TRACE(language);
        // The search depends on the global language, so the language is set before each search.
        GLanguageName = language;
        std::vector<TSymbolNameRow> rows;
        ASSERT_TRUE(module_.SearchSymbolName(QString::fromUtf8(typed), rows));
        QStringList ids;
        for (const TSymbolNameRow& row : rows)
            ids << row.symbolId;
        EXPECT_TRUE(ids.contains("V52-SOL-SOL")) << ids.join(", ").toStdString();
    }

    host_.Control()->New();
    const auto valve = Drop("V52-SOL-SOL", {100, 100, 0});
    const auto cylinder = Drop("CYL-DA", {100, 150, 0});
    ASSERT_TRUE(valve && cylinder);
    // Kept as the baseline, so the check after the pipe compares against the free ports before it.
    const std::int32_t before = FreePorts();
    EXPECT_EQ(before, 7) << "five valve ports and two cylinder ports";
    com::ComPtr<vecdraft::IConnectorElement> pipe;
    // The pipe is drawn between points near the valve and the cylinder, and ConnectTo then binds
    // it by port index. Joining two ports leaves 7 - 2 = 5 free.
    ASSERT_EQ(host_.Control()->DrawConnector({95, 110, 0}, {80, 140, 0}, pipe.Put()), com::S_OK);
    // Port 4 is the valve's fourth connection point (5, 1, 3, 4, 2).
    ASSERT_EQ(pipe->ConnectTo(valve.Get(), 3, com::VARIANT_TRUE), com::S_OK);
    ASSERT_EQ(pipe->ConnectTo(cylinder.Get(), 0, com::VARIANT_FALSE), com::S_OK);
    EXPECT_EQ(FreePorts(), before - 2);
}

TEST_F(StarterPathTest, ACircuitDropsInConnectedAndTheCircuitListShowsThumbnails) {
    std::vector<TLibraryListItem> items;
    // Class 2 must hold at least one circuit; its first circuit is dropped in and then listed.
    ASSERT_TRUE(module_.GetCircuitItems(2, items));
    ASSERT_FALSE(items.empty());
    io::MemoryStream data;
    ASSERT_TRUE(module_.LoadCircuitDataByRowID(items[0].rowId, data));
    host_.Control()->New();
    ASSERT_EQ(host_.Control()->LoadElements(com::StreamToVariant(data)), com::S_OK);
    com::ComPtr<vecdraft::IElements> elements;
    ASSERT_EQ(host_.Control()->get_Elements(elements.Put()), com::S_OK);
    std::int32_t count = 0;
    ASSERT_EQ(elements->get_Count(&count), com::S_OK);
    // Counts the top-level elements by type. operator[] starts a missing kind at 0, so kinds that
    // never appear read as 0.
    std::map<vecdraft::TxElementType, int> kinds;
    for (std::int32_t i = 0; i < count; ++i) {
        com::ComPtr<vecdraft::IElement> element;
        vecdraft::TxElementType kind{};
        ASSERT_EQ(elements->get_Items(i, element.Put()), com::S_OK);
        ASSERT_EQ(element->get_ElementType(&kind), com::S_OK);
        ++kinds[kind];
    }
    EXPECT_EQ(kinds[vecdraft::etElement], 4) << "source, valve, cylinder and silencer";
    EXPECT_EQ(kinds[vecdraft::etConnector], 3);
    EXPECT_EQ(FreePorts(), 0) << "every port is connected";

    QListView list;
    list.setIconSize(QSize(64, 48));
    // The list for the same class must have one row per item from GetCircuitItems. Its first
    // thumbnail must have at least one pixel with a gray level below 128.
    module_.LoadCircuitList(2, &list, host_.Control());
    ASSERT_EQ(list.model()->rowCount(), static_cast<int>(items.size()));
    const QImage thumbnail = list.model()->data(list.model()->index(0, 0), Qt::DecorationRole).value<QPixmap>().toImage();
    bool ink = false;
    for (int y = 0; y < thumbnail.height(); ++y)
        for (int x = 0; x < thumbnail.width(); ++x)
            ink = ink || qGray(thumbnail.pixel(x, y)) < 128;
    EXPECT_TRUE(ink);
}

TEST_F(StarterPathTest, FramesKeepTheirExactAdditionalNamesInEveryLanguage) {
    // The additional name is fixed text, so it must read the same whatever language is set.
    for (const QString& language : LibraryLanguages()) {
        GLanguageName = language;
        EXPECT_EQ(module_.GetSymbolAddNameBySymbolID("FRM-A4P"), "Frame-A4 P") << language.toStdString();
    }
}

// The title block's fields are the frame's properties: set through its
// properties, as the property command's rows are written back, each shows in
// its cell. The frame brings them, also when it is placed with the library
// pane's own properties, which are added beside them.
TEST_F(StarterPathTest, AFramesTitleBlockShowsWhatItsPropertiesAreSetTo) {
    // Six title-block fields with test values. Each must exist among the frame's properties and
    // then appear in the label of the same name.
    const std::pair<std::u16string, std::string> fields[] = {
        {u"Title", "Feed station"}, {u"Drawing No.", "ZD-0042"}, {u"Author", "M. Ito"},
        {u"Date", "2026-12-15"},    {u"Revision", "B"},          {u"Sheet", "1/2"}};
    com::ComPtr<vecdraft::IProperties> paneProperties;
    // The pane's properties hold only an empty Code, and the frame's own fields must still be
    // there beside it.
    ASSERT_EQ(com::CreateInstance(vecdraft::CLSID_Properties, paneProperties), com::S_OK);
    std::int32_t index = 0;
    ASSERT_EQ(paneProperties->Add(u"Code", com::Variant::FromUtf8(""), &index), com::S_OK);
    // Each frame is placed twice, once with no properties and once with the pane's, and both ways
    // must give the same title block.
    for (vecdraft::IProperties* placedWith : {static_cast<vecdraft::IProperties*>(nullptr), paneProperties.Get()}) {
        SCOPED_TRACE(placedWith ? "with the pane's properties" : "with its own properties");
        for (const char* frame : {"FRM-A4P", "FRM-A3L", "FRM-A2L"}) {
            SCOPED_TRACE(frame);
            host_.Control()->New();
            const auto element = Drop(frame, {100, 100, 0}, placedWith);
            ASSERT_TRUE(element);
            com::ComPtr<vecdraft::IProperties> properties;
            ASSERT_EQ(element->get_Properties(properties.Put()), com::S_OK);
            for (const auto& [name, value] : fields) {
                // -2 shows whether IndexOfName wrote an index; 0 or more means the frame already
                // has the field. Add then receives that index by pointer.
                std::int32_t at = -2;
                EXPECT_EQ(properties->IndexOfName(name, &at), com::S_OK);
                EXPECT_GE(at, 0);
                ASSERT_EQ(properties->Add(name, com::Variant::FromUtf8(value), &at), com::S_OK);
            }
            com::ComPtr<vecdraft::IElements> labels;
            ASSERT_EQ(element->get_Labels(labels.Put()), com::S_OK);
            std::int32_t count = 0;
            ASSERT_EQ(labels->get_Count(&count), com::S_OK);
            std::map<std::u16string, std::u16string> shown;
            // Maps each label's name to its caption, so the fields can be checked by name whatever
            // order the labels come in.
            for (std::int32_t i = 0; i < count; ++i) {
                com::ComPtr<vecdraft::IElement> item;
                ASSERT_EQ(labels->get_Items(i, item.Put()), com::S_OK);
                const auto label = item.As<vecdraft::ILabelElement>();
                ASSERT_TRUE(label);
                com::BString name, caption;
                ASSERT_EQ(label->get_LabelName(&name), com::S_OK);
                ASSERT_EQ(label->get_LabelCaption(&caption), com::S_OK);
                shown[name] = caption;
            }
            for (const auto& [name, value] : fields)
                EXPECT_EQ(shown[name], com::Utf8ToUtf16(value));
            // Starts as TRUE, so only a call that writes FALSE passes.
            com::VARIANT_BOOL listed = com::VARIANT_TRUE;
            ASSERT_EQ(element->get_ShowInDetailList(&listed), com::S_OK);
            EXPECT_EQ(listed, com::VARIANT_FALSE) << "a frame is no part";
        }
    }
}

} // namespace
} // namespace zor::app::test
