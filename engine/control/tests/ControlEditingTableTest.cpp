// Every tool of the control chosen by name and used with real input, and the
// thin editing members called as a host calls them: each leaves the step it
// should in the history, an undo gives back the drawing's record byte for
// byte and a redo the record the edit made, and the host hears of what was
// added and of the selection.

#include "support/GestureDriver.h"

#include "control/vecdraft/Vecdraft.h"
#include "editing/history/CommandList.h"
#include "editing/service/EditService.h"
#include "io/MemoryStream.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/geometry/Geometry.h"
#include "model/ole/FileChooser.h"
#include "tools/drawing/ImageTool.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zor {
namespace {

using com::HRESULT;
using com::S_OK;

// Counts what the control tells its host.
class TEventCounter final : public com::ComImpl<vecdraft::IVecdraftEventsHandlerStub> {
public:
    HRESULT OnElementAfterAdd(vecdraft::IElement*) override {
        ++added;
        return S_OK;
    }
    HRESULT OnSelectionChange() override {
        ++selectionChanges;
        return S_OK;
    }
    int added = 0;
    int selectionChanges = 0;
};

// The file a user picks in the picture dialog.
class TPickedFile final : public IFileChooser {
public:
    std::optional<std::string> ChooseFileToOpen(const std::string&) override { return path; }
    std::string path;
};

// What a row expects: the steps it adds to the history, the elements the
// host hears of as added, how many more elements the drawing holds (members
// of groups counted),
// whether the selection changes, and the geometry of the element listed
// last (none: not checked).
struct TOutcome {
    int steps;
    int added;
    int more;
    bool selectionChanges;
    std::optional<std::uint8_t> geometry;
};

class ControlEditing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        container.resize(480, 360);
        container.show();
        ASSERT_EQ(control->SetContainer(&container), S_OK);
        ASSERT_EQ(control->FindConnectionPoint(vecdraft::DIID_IVecdraftEvents, point.Put()), S_OK);
        ASSERT_EQ(point->Advise(sink->Unknown(), &cookie), S_OK);
    }
    void TearDown() override { point->Unadvise(cookie); }

    // Starts afresh: an empty drawing centred on the origin.
    void Restart() {
        ASSERT_EQ(control->New(), S_OK);
        ASSERT_EQ(control->SetCenter(0, 0, 0), S_OK);
        ASSERT_EQ(control->SetCurrTool(u"SelectTool"), S_OK);
    }

    // The drawing's record without its next free ID: an ID once handed out
    // is not handed out again, so an undone add leaves that counter moved.
    QByteArray Record() const {
        io::MemoryStream stream;
        control->View().SaveToStream(stream);
        QByteArray record(reinterpret_cast<const char*>(stream.Bytes().data()),
                          static_cast<qsizetype>(stream.Bytes().size()));
        // After the record's GUID and version.
        constexpr qsizetype nextIdAt = 20;
        if (record.size() >= nextIdAt + 4)
            record.replace(nextIdAt, 4, QByteArray(4, '\0'));
        return record;
    }
    int Steps() const { return control->EditService().History().CurrentIndex() + 1; }
    int Elements() const { return control->Document().GetElements().Count(); }
    TElement* Last() const {
        const TElements& elements = control->Document().GetElements();
        return elements.Count() ? elements.GetItem(elements.Count() - 1) : nullptr;
    }

    QPoint At(double x, double y) const { return gesture.At(x, y); }
    void Drag(double x0, double y0, double x1, double y1) { gesture.Drag(At(x0, y0), At(x1, y1)); }
    void Click(double x, double y) { gesture.Click(At(x, y)); }
    // A rectangle drawn by hand, selected alone afterwards.
    void DrawRectangle(double x0, double y0, double x1, double y1) {
        ASSERT_EQ(control->SetCurrTool(u"RectangleTool"), S_OK);
        Drag(x0, y0, x1, y1);
        ASSERT_EQ(control->SetCurrTool(u"SelectTool"), S_OK);
    }
    void Socket(double x, double y) {
        com::ComPtr<vecdraft::IElement> element;
        ASSERT_EQ(control->DrawConnectorSocket({x, y, 0}, element.Put()), S_OK);
    }

    // Runs the action and checks its outcome; a step must undo to the record
    // before it and redo to the record after it.
    void Check(const std::function<void()>& action, const TOutcome& expected) {
        const QByteArray before = Record();
        const int steps = Steps();
        const int elements = Elements();
        sink->added = sink->selectionChanges = 0;
        action();
        EXPECT_EQ(Steps(), steps + expected.steps);
        EXPECT_EQ(sink->added, expected.added);
        EXPECT_EQ(Elements(), elements + expected.more);
        EXPECT_EQ(sink->selectionChanges > 0, expected.selectionChanges) << sink->selectionChanges;
        if (expected.geometry) {
            ASSERT_NE(Last(), nullptr);
            ASSERT_NE(Last()->GetGeometry(), nullptr);
            EXPECT_EQ(Last()->GetGeometry()->GeometryType(), *expected.geometry);
        }
        if (expected.steps == 0)
            return;
        const QByteArray after = Record();
        EXPECT_NE(after, before);
        ASSERT_EQ(control->Undo(), S_OK);
        EXPECT_EQ(Record(), before) << "undo";
        ASSERT_EQ(control->Redo(), S_OK);
        EXPECT_EQ(Record(), after) << "redo";
    }

    QTemporaryDir dir;
    QWidget container;
    com::ComPtr<TVecdraft> control = com::MakeObject<TVecdraft>();
    com::ComPtr<TEventCounter> sink = com::MakeObject<TEventCounter>();
    com::ComPtr<com::IConnectionPoint> point;
    std::uint32_t cookie = 0;
    test::GestureDriver gesture{control->View()};
};

TEST_F(ControlEditing, EachToolChosenByNameMakesItsStepWithRealInput) {
    TPickedFile picked;
    picked.path = dir.filePath("picture.bmp").toStdString();
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(picked.path), "BMP"));
    for (const auto& tool : control->Tools())
        if (auto* image = dynamic_cast<TImageTool*>(tool.get()))
            image->SetFileChooser(&picked);

    struct Row {
        const char16_t* name;
        std::function<void()> before;
        std::function<void()> use;
        TOutcome expected;
    };
    double scale = 0;
    TCADPoint centre{};
    const Row rows[] = {
        // A corner grip pulled out: the rectangle grows.
        {u"SelectTool", [&] { DrawRectangle(-40, -20, -10, 0); }, [&] { Drag(-10, 0, 0, 10); }, {1, 0, 0, false, {}}},
        {u"ViewZoomTool",
         [&] { control->get_DisplayScale(&scale); },
         [&] {
             Click(0, 0);
             double now = 0;
             control->get_DisplayScale(&now);
             EXPECT_GT(now, scale);
         },
         {0, 0, 0, false, {}}},
        {u"ViewMoveTool",
         [&] { centre = control->View().GetCenter(); },
         [&] {
             Drag(0, 0, 20, 0);
             EXPECT_NEAR(control->View().GetCenter().X, centre.X - 20, 1);
         },
         {0, 0, 0, false, {}}},
        {u"RectangleTool", nullptr, [&] { Drag(-40, -20, -10, 0); }, {1, 1, 1, true, gtRectangle}},
        {u"CircleTool", nullptr, [&] { Drag(20, 20, 40, 20); }, {1, 1, 1, true, gtCircle}},
        {u"PolyLineTool",
         nullptr,
         [&] {
             Click(-40, 20);
             Click(-20, 30);
             gesture.DoubleClick(At(-20, 30));
         },
         {1, 1, 1, true, gtPolyLine}},
        {u"PolygonTool",
         nullptr,
         [&] {
             Click(-40, 20);
             Click(-20, 30);
             Click(-20, 10);
             gesture.DoubleClick(At(-20, 10));
         },
         {1, 1, 1, true, gtPolygon}},
        // The press after the typing commits the text.
        {u"TextTool",
         nullptr,
         [&] {
             Drag(-40, 20, 0, 0);
             gesture.Type("Pump");
             Click(30, -30);
         },
         {1, 1, 1, true, gtTextGeometry}},
        // Chosen by name, it asks for the picture and places it at once.
        {u"ImageTool", nullptr, nullptr, {1, 1, 1, true, gtImageGeometry}},
        {u"LineTool", nullptr, [&] { Drag(-40, -20, 10, 0); }, {1, 1, 1, true, gtPolyLine}},
        {u"ArcTool",
         nullptr,
         [&] {
             Click(-40, 0);
             Click(-20, 20);
             Click(0, 0);
         },
         {1, 1, 1, true, gtArc}},
        {u"EllipseTool", nullptr, [&] { Drag(-40, -20, 0, 0); }, {1, 1, 1, true, gtEllipse}},
        {u"SquareTool", nullptr, [&] { Drag(-40, -20, -10, 0); }, {1, 1, 1, true, gtRectangle}},
        {u"IsocelesTriangleTool", nullptr, [&] { Drag(-40, -20, -10, 0); }, {1, 1, 1, true, gtPolygon}},
        {u"ArrowLineTool", nullptr, [&] { Drag(-40, -20, 10, 0); }, {1, 1, 1, true, gtArrowHead}},
        // A click just off the selected rectangle's side puts a connection
        // point on the side.
        {u"ConnectionPointTool",
         [&] { DrawRectangle(-40, -20, -10, 0); },
         [&] { Click(-9, -10); },
         {1, 0, 0, false, {}}},
        {u"ConnectorLineTool",
         [&] {
             Socket(-40, 30);
             Socket(0, 30);
         },
         // The new connector is not selected.
         [&] { Drag(-40, 30, 0, 30); },
         {1, 1, 1, false, gtPolyLine}},
        {u"EllipseBy3PointTool",
         nullptr,
         [&] {
             Click(-20, 0);
             Click(0, 0);
             Click(-20, 10);
         },
         {1, 1, 1, true, gtEllipse}},
        // Chosen by name with one line selected, it joins the line's ends.
        {u"CreateConnectorTool",
         [&] {
             ASSERT_EQ(control->SetCurrTool(u"LineTool"), S_OK);
             Drag(-40, -20, 10, 0);
         },
         nullptr,
         {1, 1, 1, true, gtPolyLine}},
    };
    ASSERT_EQ(std::size(rows), control->Tools().size());
    for (const Row& row : rows) {
        const std::string name = com::Utf16ToUtf8(row.name);
        SCOPED_TRACE(name);
        Restart();
        if (row.before)
            row.before();
        Check(
            [&] {
                ASSERT_EQ(control->SetCurrTool(row.name), S_OK);
                com::BString current;
                ASSERT_EQ(control->GetCurrentToolName(&current), S_OK);
                EXPECT_EQ(com::Utf16ToUtf8(current), "T" + name);
                if (row.use)
                    row.use();
            },
            row.expected);
    }
}

TEST_F(ControlEditing, TheThinEditingMembersMakeTheirStepsAsAHostCallsThem) {
    // Three rectangles of different sizes, unevenly spaced, all selected.
    const auto three = [&] {
        DrawRectangle(-60, -10, -40, 10);
        DrawRectangle(-30, -5, -20, 20);
        DrawRectangle(10, 0, 40, 10);
        ASSERT_EQ(control->SelectAll(), S_OK);
    };
    struct Row {
        const char* name;
        std::function<void()> before;
        std::function<HRESULT()> call;
        TOutcome expected;
        std::function<void()> after;
    };
    const Row rows[] = {
        {"Copy",
         three,
         [&] { return control->Copy(); },
         {0, 0, 0, false, {}},
         [] {
             const QMimeData* data = QGuiApplication::clipboard()->mimeData();
             ASSERT_NE(data, nullptr);
             EXPECT_TRUE(data->hasFormat("application/x-zor-cad-elements"));
         }},
        {"Paste",
         [&] {
             three();
             ASSERT_EQ(control->Copy(), S_OK);
         },
         [&] { return control->Paste(com::VARIANT_FALSE); },
         {1, 3, 3, true, gtRectangle},
         nullptr},
        {"Cut", three, [&] { return control->Cut(); }, {1, 0, -3, true, {}}, nullptr},
        {"Rotate", three, [&] { return control->Rotate(90); }, {1, 0, 0, false, {}}, nullptr},
        {"Mirror", three, [&] { return control->Mirror(1, 0); }, {1, 0, 0, false, {}}, nullptr},
        {"Combination", three, [&] { return control->Combination(); }, {1, 1, 1, true, {}}, nullptr},
        {"UnCombination",
         [&] {
             three();
             ASSERT_EQ(control->Combination(), S_OK);
         },
         [&] { return control->UnCombination(0); },
         {1, 0, -1, true, {}},
         nullptr},
        {"AlignElement", three, [&] { return control->AlignElement(vecdraft::aeTop); }, {1, 0, 0, false, {}}, nullptr},
        {"SameSize", three, [&] { return control->SameSize(vecdraft::ssWidth); }, {1, 0, 0, false, {}}, nullptr},
        {"SpaceElement",
         three,
         [&] { return control->SpaceElement(vecdraft::seHorizontal); },
         {1, 0, 0, false, {}},
         nullptr},
        {"Flush", three, [&] { return control->Flush(); }, {0, 0, 0, false, {}}, nullptr},
        {"Resize", three, [&] { return control->Resize(); }, {0, 0, 0, false, {}}, nullptr},
        {"PrintPreview",
         three,
         [&] { return control->PrintPreview(com::VARIANT_TRUE, 0); },
         {0, 0, 0, false, {}},
         [&] {
             EXPECT_TRUE(control->EditService().GetPrintPreview());
             ASSERT_EQ(control->PrintPreview(com::VARIANT_FALSE, 0), S_OK);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        row.before();
        Check([&] { ASSERT_EQ(row.call(), S_OK) << com::Utf16ToUtf8(com::TakeErrorDescription()); }, row.expected);
        if (row.after)
            row.after();
    }
}

} // namespace
} // namespace zor
