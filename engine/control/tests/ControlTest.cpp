/*
 * Checks the control's tool list against the tools it actually builds, how engine shift-state
 * flags become the host's integer, and what happens when the control is released while a text edit
 * is still open. The tool test compares the built tool names with the row names, leaving out the
 * tools reported as missing. It then fails with their names until none are missing.
 */
#include "support/GestureDriver.h"

#include "control/vecdraft/ControlTools.h"
#include "control/vecdraft/Vecdraft.h"
#include "model/document/CADViewData.h"
#include "model/document/DocumentNotices.h"
#include "view/InputRecords.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace zor {
namespace {

// The rows must be indexed 0 to 18 in list order. The built tools must answer the names of the
// rows that are not missing, in the same order.
TEST(ControlTools, TheListHasNineteenRowsAndEachBuiltToolAnswersItsRowsName) {
    const std::vector<TControlToolRow>& rows = ControlToolRows();
    ASSERT_EQ(rows.size(), 19u);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].index, static_cast<int>(i));
    EXPECT_STREQ(rows[9].name, "TLineTool");
    EXPECT_STREQ(rows[14].name, "TArrowLineTool");

    const std::vector<std::string> missing = MissingControlTools();
    std::vector<std::string> expected;
    for (const TControlToolRow& row : rows)
        if (std::find(missing.begin(), missing.end(), row.name) == missing.end())
            expected.push_back(row.name);
    std::vector<std::string> built;
    for (const auto& tool : CreateControlTools())
        built.push_back(tool->GetToolName());
    EXPECT_EQ(built, expected);
    std::string list;
    for (const std::string& name : missing)
        list += name + " ";
    EXPECT_TRUE(missing.empty()) << "tools not built yet: " << list;
}

TEST(ControlEvents, ShiftStatesBecomeTheHostsBits) {
    struct Case {
        TShiftState engine;
        std::int32_t host;
    };
    // Each row pairs a set of engine flags with the integer ShiftStateToInt must return for it.
    // The empty set must give 0.
    const Case cases[] = {
        {ssLeft | ssCtrl, 9},
        {ssRight | ssShift | ssAlt, 38},
        {ssMiddle, 16},
        {ssLeft | ssDouble, 1},
        {0, 0},
        {ssLeft | ssRight | ssShift | ssCtrl | ssMiddle | ssAlt | ssDouble, 63},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShiftStateToInt(c.engine), c.host) << c.engine;
}

// Notes what enters the drawing.
class AddedListener final : public IDocumentListener {
public:
    // Counts every ElementAdded notice, so the test can tell how many elements entered the
    // drawing.
    void ElementAdded(TElement&) override { ++added; }
    int added = 0;
};

TEST(ControlLifetime, GoingDownCommitsTheOpenTextEditWithoutFiringEvents) {
    const std::vector<std::string> missing = MissingControlTools();
    if (std::find(missing.begin(), missing.end(), "TTextTool") != missing.end())
        FAIL() << "TTextTool is not built into the control yet";
    QWidget container;
    container.resize(480, 360);
    container.show();
    com::ComPtr<TVecdraft> control = com::MakeObject<TVecdraft>();
    ASSERT_EQ(control->SetContainer(&container), com::S_OK);
    ASSERT_EQ(control->SetCurrTool(u"TextTool"), com::S_OK);
    TCADView& view = control->View();
    test::GestureDriver gestures(view);
    gestures.Drag(gestures.At(20, 20), gestures.At(60, 40));
    ASSERT_TRUE(view.TextEditorShowing());
    gestures.Type("pump");
    // The listener subscribes only after the typing, so the only addition it can see is the one
    // made when the control goes down.
    AddedListener listener;
    control->Document().Notices().Subscribe(listener);
    // Releasing the last reference tears the control down. The open edit must be committed as
    // exactly one new element.
    control.Reset();
    EXPECT_EQ(listener.added, 1) << "the typed text became an element";
}

} // namespace
} // namespace zor
