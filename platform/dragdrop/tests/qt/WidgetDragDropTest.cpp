/*
 * Tests the Qt drag-and-drop layer with real Qt drag events. A scripted runner plays a path of
 * points onto a target widget, and the tests check which callbacks fire and in what order, how
 * often data is read or rendered, and what accept and action answer each event got. The fixture
 * binds two widgets to two components, and only the source side gets the runner. Log turns the
 * callbacks into one list of lines. Further tests cover the MIME adapters in both directions, the
 * mapping between Qt actions and drop effects, and the real QDrag runner on the offscreen
 * platform.
 */
#include "support/DragTestSupport.h"
#include "support/ScriptedDragRunner.h"

#include "dragdrop/DataObjectMimeData.h"
#include "dragdrop/DragDropConst.h"
#include "dragdrop/MimeDataObject.h"
#include "dragdrop/QtDropEffects.h"
#include "dragdrop/WidgetDragDrop.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace zor::dragdrop;
using zor::dragdrop::test::ScriptedDragRunner;
using zor::dragdrop::test::TestDataObject;
namespace com = zor::com;

namespace {

using ReadingDragDrop = zor::dragdrop::test::ReadingDragDrop<WidgetDragDrop>;

// Offers two formats of different lengths (four bytes and two bytes), so a test can tell from the
// bytes it read which format was rendered.
std::shared_ptr<TestDataObject> ElementsData() {
    auto data = std::make_shared<TestDataObject>();
    data->Offer(InitElementsFormatEtc(), {1, 2, 3, 4});
    data->Offer(InitTempletFormatEtc(), {5, 6});
    return data;
}

// Each callback appends one line tagged with the component's name, so a single vector shows how
// source and target events interleave.
struct Log {
    std::vector<std::string> Lines;
    void Watch(TDragDrop& d, const std::string& name) {
        d.OnQueryDrop = [this, name](TDataObject&, bool&) { Lines.push_back(name + " query"); };
        d.OnDragEnter = [this, name](TDataObject&, KeyState k, int x, int y, TDragDropEffect&) {
            Lines.push_back(name + " enter " + std::to_string(k) + " " + std::to_string(x) + "," + std::to_string(y));
        };
        d.OnDragOver = [this, name](KeyState, int x, int y, TDragDropEffect&) {
            Lines.push_back(name + " over " + std::to_string(x) + "," + std::to_string(y));
        };
        d.OnDragLeave = [this, name] { Lines.push_back(name + " leave"); };
        d.OnDrop = [this, name](TDataObject&, KeyState, int x, int y, TDragDropEffect&) {
            Lines.push_back(name + " drop " + std::to_string(x) + "," + std::to_string(y));
        };
        d.OnGiveFeedback = [this, name](TDragDropEffect e, HRESULT&) {
            Lines.push_back(name + " feedback " + std::to_string(int(e)));
        };
    }
};

// The widgets are declared before the components, so the components are destroyed first and never
// outlive the widgets they are bound to.
class WidgetDragDropTest : public ::testing::Test {
protected:
    WidgetDragDropTest() {
        for (QWidget* w : {&left, &right})
            w->resize(200, 150);
        sourceSide.SetControl(&left);
        targetSide.SetControl(&right);
        // Only the source has the scripted runner, so StartDrag on the source plays runner->Path
        // against runner->Target.
        sourceSide.SetDragRunner(runner);
    }

    QWidget left, right;
    ReadingDragDrop sourceSide, targetSide;
    std::shared_ptr<ScriptedDragRunner> runner = std::make_shared<ScriptedDragRunner>();
    Log log;
};

} // namespace

// Expected sequence: the query comes before the enter, one feedback reaches the source after the
// enter, each remaining path point becomes a move, and the drop lands on the last point. The data
// is rendered exactly once, for the drop.
TEST_F(WidgetDragDropTest, DragsFromOneWidgetToAnotherWithRealDragEvents) {
    log.Watch(sourceSide, "source");
    log.Watch(targetSide, "target");
    EXPECT_TRUE(right.acceptDrops());
    runner->Target = &right;
    runner->Path = {{10, 20}, {30, 40}, {50, 60}};
    runner->Modifiers = Qt::ShiftModifier;
    auto data = ElementsData();

    sourceSide.StartDrag(data);

    EXPECT_FALSE(sourceSide.Dragging());
    EXPECT_EQ(targetSide.DataReads, 1);
    EXPECT_EQ(targetSide.Read, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(data->Renders, 1);
    // The left button held for the drag, combined with the Shift modifier set on the runner above.
    const std::string enterKeys = std::to_string(MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(log.Lines,
              (std::vector<std::string>{"target query", "target enter " + enterKeys + " 10,20", "source feedback 1",
                                        "target over 30,40", "target over 50,60", "target drop 50,60"}));
    // Each answer is a pair of the accepted flag and the chosen action; with both sides offering
    // copy, every event takes copy.
    for (const auto& [accepted, action] : runner->Answers) {
        EXPECT_TRUE(accepted);
        EXPECT_EQ(action, Qt::CopyAction);
    }
}

// A drop on the widget the drag started from still reaches the drop callback at the last point. It
// leaves the data unread and unrendered.
TEST_F(WidgetDragDropTest, ADropOnTheSourceWidgetReadsNoData) {
    log.Watch(sourceSide, "source");
    runner->Target = &left;
    runner->Path = {{5, 5}, {6, 7}};
    auto data = ElementsData();

    sourceSide.StartDrag(data);

    EXPECT_EQ(sourceSide.DataReads, 0);
    EXPECT_EQ(data->Renders, 0);
    ASSERT_FALSE(log.Lines.empty());
    EXPECT_EQ(log.Lines.back(), "source drop 6,7");
    EXPECT_TRUE(runner->Answers.back().first);
}

// The first drag is refused by the query. The second is accepted but ends without a drop, so the
// target sees a leave instead of a drop.
TEST_F(WidgetDragDropTest, ARefusedEnterEndsTheDragAndALeaveReachesTheTarget) {
    log.Watch(targetSide, "target");
    bool accept = false;
    // Replaces the query hook that Log installed, so query events produce no log lines in this
    // test.
    targetSide.OnQueryDrop = [&](TDataObject&, bool& a) { a = accept; };
    runner->Target = &right;
    runner->Path = {{1, 1}, {2, 2}};

    auto refused = ElementsData();
    sourceSide.StartDrag(refused);
    EXPECT_EQ(runner->Answers.size(), 1u);
    EXPECT_FALSE(runner->Answers[0].first);
    // With the enter refused, neither the enter callback nor any later one runs.
    EXPECT_TRUE(log.Lines.empty());
    EXPECT_EQ(refused.use_count(), 1); // the target let go of it

    accept = true;
    // The runner ends the drag after the last move without dropping.
    runner->DropAtEnd = false;
    sourceSide.StartDrag(ElementsData());
    // The key state 1 is the left button alone, because no modifier is set in this test.
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"target enter 1 1,1", "target over 2,2", "target leave"}));
    EXPECT_EQ(targetSide.DataReads, 0);
}

// The handlers throw a standard exception, a logic error and a plain int. Each must be caught and
// turned into a refusal of that event. Answers is expected to hold only the latest drag's answers.
TEST_F(WidgetDragDropTest, NoExceptionCrossesTheEventDispatch) {
    bool failEnter = true, fail = true;
    int drops = 0;
    targetSide.OnDragEnter = [&](TDataObject&, KeyState, int, int, TDragDropEffect&) {
        if (failEnter)
            throw std::runtime_error("enter failed");
    };
    targetSide.OnDragOver = [&](KeyState, int, int, TDragDropEffect&) {
        if (fail)
            throw std::logic_error("over failed");
    };
    targetSide.OnDrop = [&](TDataObject&, KeyState, int, int, TDragDropEffect&) {
        ++drops;
        if (fail)
            throw 42;
    };
    runner->Target = &right;
    runner->Path = {{1, 1}, {2, 2}};

    // A failed enter is a refusal, which ends the drag on Qt.
    sourceSide.StartDrag(ElementsData());
    ASSERT_EQ(runner->Answers.size(), 1u);
    EXPECT_FALSE(runner->Answers[0].first);

    // A move or drop that fails refuses only that event.
    failEnter = false;
    sourceSide.StartDrag(ElementsData());
    ASSERT_EQ(runner->Answers.size(), 3u);
    EXPECT_TRUE(runner->Answers[0].first);
    EXPECT_FALSE(runner->Answers[1].first);
    EXPECT_FALSE(runner->Answers[2].first);
    // The drop callback ran even though it threw, and its answer was a refusal.
    EXPECT_EQ(drops, 1);

    fail = false;
    // Cleared so that the check below sees only the third drag's read.
    targetSide.Read.clear();
    sourceSide.StartDrag(ElementsData());
    EXPECT_EQ(drops, 2);
    EXPECT_TRUE(runner->Answers.back().first);
    EXPECT_EQ(targetSide.Read, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

// Events are sent straight to the widget, with no runner involved. This stands for a drag coming
// from outside, whose QMimeData was not built from a data object.
TEST_F(WidgetDragDropTest, ForeignMimeDataIsReadThroughItsRegisteredFormats) {
    runner->Target = &right;
    log.Watch(targetSide, "target");
    bool offersElements = false;
    targetSide.OnQueryDrop = [&](TDataObject& d, bool& accept) {
        offersElements = d.QueryGetData(InitElementsFormatEtc()) == com::S_OK;
        accept = offersElements || d.QueryGetData(InitTempletFormatEtc()) == com::S_OK;
    };

    // From another program: plain MIME data, with a format nobody registered.
    QMimeData foreign;
    // Bytes under the registered elements MIME type. These are what the drop should read.
    foreign.setData(QString::fromUtf8(kElementsMime.data(), kElementsMime.size()), QByteArray("\x07\x08", 2));
    // A MIME type with no registered format, which the data object exposes as nothing.
    foreign.setData("application/x-unknown", "zz");
    foreign.setText("text");
    QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction | Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&right, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(offersElements);
    QDropEvent drop(QPointF(4, 4), Qt::CopyAction | Qt::MoveAction, &foreign, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&right, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Both copy and move are offered, and the drop settles on copy.
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(targetSide.Read, (std::vector<std::uint8_t>{7, 8}));

    // Data with neither format is refused at the door.
    QMimeData text;
    text.setText("plain");
    QDragEnterEvent other(QPoint(4, 4), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&right, &other);
    EXPECT_FALSE(other.isAccepted());
}

// Rebinding the control makes the new widget accept drops and gives the old one back its earlier
// setting. Events on the old widget no longer reach the component, and a destroyed widget clears
// the binding.
TEST_F(WidgetDragDropTest, SwitchingOrLosingTheControlLeavesTheOldWidgetAlone) {
    log.Watch(targetSide, "target");
    QWidget third;
    third.setAcceptDrops(false);
    targetSide.SetControl(&third);
    EXPECT_TRUE(third.acceptDrops());
    EXPECT_FALSE(right.acceptDrops()); // given back its own setting

    auto mime = std::make_unique<DataObjectMimeData>(ElementsData());
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&right, &enter);
    EXPECT_TRUE(log.Lines.empty());

    {
        auto doomed = std::make_unique<QWidget>();
        targetSide.SetControl(doomed.get());
        // The component should notice the widget's destruction when the block ends.
        EXPECT_EQ(targetSide.Control(), doomed.get());
    }
    EXPECT_EQ(targetSide.Control(), nullptr);
    targetSide.SetControl(nullptr);

    // Dragging from a component without a control runs no drag.
    runner->Target = &left;
    runner->Path = {{1, 1}};
    sourceSide.SetControl(nullptr);
    sourceSide.StartDrag(ElementsData());
    // No answers means the runner was never asked to run a drag.
    EXPECT_TRUE(runner->Answers.empty());
}

// Formats are listed in the order they were offered. Listing and querying formats render nothing;
// only data() renders.
TEST(DataObjectMimeData, OffersEachFormatUnderItsMimeTypeAndRendersOnRequest) {
    auto data = ElementsData();
    data->SetData(FormatEtc{0x0001, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, false); // no MIME type: left out
    const DataObjectMimeData mime(data);
    const QString elements = QString::fromUtf8(kElementsMime.data(), kElementsMime.size());
    const QString templet = QString::fromUtf8(kTempletMime.data(), kTempletMime.size());
    EXPECT_EQ(mime.formats(), (QStringList{elements, templet}));
    EXPECT_TRUE(mime.hasFormat(templet));
    EXPECT_FALSE(mime.hasFormat("text/plain"));
    EXPECT_EQ(data->Renders, 0);

    EXPECT_EQ(mime.data(templet), QByteArray("\x05\x06", 2));
    EXPECT_TRUE(mime.data("text/plain").isEmpty());
    // A throwing render comes out as an empty byte array instead of an exception.
    data->Throws = true;
    EXPECT_TRUE(mime.data(elements).isEmpty());

    // In this process a target reaches the source's own data object.
    EXPECT_EQ(DataObjectOf(&mime), data);
}

// The data object reads from the QMimeData for as long as it exists. Afterwards GetData fails and
// leaves the medium empty, and a null QMimeData offers no formats.
TEST(MimeDataObject, RendersNothingOnceTheMimeDataIsGone) {
    auto mime = std::make_unique<QMimeData>();
    mime->setData(QString::fromUtf8(kTempletMime.data(), kTempletMime.size()), "abc");
    auto data = DataObjectOf(mime.get());
    EXPECT_EQ(data->Formats(), (std::vector<FormatEtc>{InitTempletFormatEtc()}));
    Medium medium;
    ASSERT_EQ(data->GetData(InitTempletFormatEtc(), medium), com::S_OK);
    EXPECT_EQ(medium.Bytes, (std::vector<std::uint8_t>{'a', 'b', 'c'}));

    mime.reset();
    EXPECT_EQ(data->GetData(InitTempletFormatEtc(), medium), com::E_FAIL);
    EXPECT_TRUE(medium.Bytes.empty());
    EXPECT_TRUE(DataObjectOf(nullptr)->Formats().empty());
}

// The five cases must map both ways unchanged. The checks after them cover one-way cases:
// TargetMoveAction counts as move, scroll has no Qt action, and QtDropAction picks a single
// action, with copy and move each beating link.
TEST(QtDropEffects, MapBothWays) {
    struct Case {
        Qt::DropActions actions;
        DropEffects effects;
    };
    const Case cases[] = {
        {Qt::IgnoreAction, DROPEFFECT_NONE},
        {Qt::CopyAction, DROPEFFECT_COPY},
        {Qt::MoveAction, DROPEFFECT_MOVE},
        {Qt::LinkAction, DROPEFFECT_LINK},
        {Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DropEffectsFromQt(c.actions), c.effects);
        EXPECT_EQ(QtDropActions(c.effects), c.actions);
    }
    EXPECT_EQ(DropEffectsFromQt(Qt::TargetMoveAction), DROPEFFECT_MOVE);
    EXPECT_EQ(QtDropActions(DROPEFFECT_SCROLL), Qt::DropActions());
    EXPECT_EQ(QtDropAction(DROPEFFECT_MOVE | DROPEFFECT_LINK), Qt::MoveAction);
    EXPECT_EQ(QtDropAction(DROPEFFECT_LINK | DROPEFFECT_COPY), Qt::CopyAction);
    EXPECT_EQ(QtDropAction(DROPEFFECT_SCROLL), Qt::IgnoreAction);

    EXPECT_EQ(KeyStateFromQt(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier,
                             Qt::LeftButton | Qt::RightButton | Qt::MiddleButton),
              MK_SHIFT | MK_CONTROL | MK_ALT | MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
    EXPECT_EQ(KeyStateFromQt(Qt::NoModifier, Qt::NoButton), 0u);
}

// Uses the component's own runner, not the scripted one.
TEST(QDragRunner, TheWindowSystemsDragRunsAndEnds) {
    // The offscreen platform has no drag of its own: the drag ends at once
    // without a drop. This runs the real runner's path through QDrag.
    QWidget widget;
    ReadingDragDrop component;
    component.SetControl(&widget);
    auto data = ElementsData();
    component.StartDrag(data);
    EXPECT_FALSE(component.Dragging());
    EXPECT_EQ(data->Renders, 0);
    // Runs pending deferred deletes, so that objects scheduled with deleteLater are gone before
    // the use count is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(data.use_count(), 1); // the drag's MIME data went with the drag
}
