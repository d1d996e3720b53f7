// Each command that calls the control and nothing else, driven through its
// menu item, button or context item with real clicks, against a control
// that records the members it was asked for.
#include "EditCommandsFixture.h"

#include "typelib/VecdraftControlStubs.h"

#include "com/ComObject.h"

#include <QMenu>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace zor::app::test {
namespace {

using namespace vecdraft;

// Writes a VARIANT_BOOL the way the expected strings spell it: any nonzero value records as "true"
// and zero as "false", so Paste(VARIANT_FALSE) becomes "Paste(false)".
std::string Bool(VARIANT_BOOL value) {
    return value ? "true" : "false";
}

// The selection the recording control hands out. It answers a fixed count and writes its z-order
// calls into the list it was given, which is the control's own, so calls on the control and on its
// selection come out in one order.
class RecordingSelection final : public ComImpl<IElementsStub> {
public:
    explicit RecordingSelection(QStringList& calls) : calls_(calls) {}
    // A count of three is enough for the commands that need two selected elements (aligning) and
    // for those that need three (spacing), so all of them start enabled.
    HRESULT get_Count(std::int32_t* count) override {
        *count = 3;
        return S_OK;
    }
    // The flag picks all the way or one step, as the table shows: TbtnFront records
    // BringToFront(true), TbtnForward BringToFront(false).
    HRESULT BringToFront(VARIANT_BOOL top) override { return Record("BringToFront(" + Bool(top) + ")"); }
    HRESULT SendToBack(VARIANT_BOOL bottom) override { return Record("SendToBack(" + Bool(bottom) + ")"); }

private:
    // Reporting success lets a command that makes several calls go on to the next one; that is how
    // Cut records both Copy and Delete.
    HRESULT Record(const std::string& call) {
        calls_ << QString::fromStdString(call);
        return S_OK;
    }
    // A reference into the creating control's list, so the control has to outlive every selection
    // it handed out.
    QStringList& calls_;
};

// Three elements selected, everything to undo and redo; the members the
// commands call are written down with their arguments.
class RecordingControl final : public ComImpl<IVecdraftStub> {
public:
    // The calls in the order they arrived, each with its arguments as text; cleared before each
    // click and joined with spaces to compare.
    QStringList calls;
    // Set by the state test so that get_Selection fails and the state update meets a control error
    // part way through.
    bool failSelection = false;

    // Each call makes a new selection that records into the same list; Detach passes its reference
    // on to the caller's out pointer.
    HRESULT get_Selection(IElements** result) override {
        if (failSelection)
            return ReportError(IID_IVecdraft, E_FAIL, u"The selection is gone.");
        *result = MakeObject<RecordingSelection>(calls).Detach();
        return S_OK;
    }
    HRESULT get_EnableUndo(VARIANT_BOOL* result) override { return True(result); }
    HRESULT get_EnableRedo(VARIANT_BOOL* result) override { return True(result); }
    HRESULT get_ElementListGridCount(std::int32_t* result) override {
        *result = 0;
        return S_OK;
    }
    HRESULT get_ElementListGridVisible(VARIANT_BOOL* result) override {
        *result = VARIANT_FALSE;
        return S_OK;
    }
    HRESULT Undo() override { return Record("Undo"); }
    HRESULT Redo() override { return Record("Redo"); }
    HRESULT Copy() override { return Record("Copy"); }
    HRESULT Delete() override { return Record("Delete"); }
    HRESULT Paste(VARIANT_BOOL special) override { return Record("Paste(" + Bool(special) + ")"); }
    HRESULT SelectAll() override { return Record("SelectAll"); }
    HRESULT Combination() override { return Record("Combination"); }
    HRESULT UnCombination(std::int32_t index) override { return Record("UnCombination(" + std::to_string(index) + ")"); }
    // The angle goes through Number, so 90.0 records as "90" and the right-rotate button's -90.0
    // as "-90".
    HRESULT Rotate(double degree) override { return Record("Rotate(" + Number(degree) + ")"); }
    HRESULT Mirror(std::int32_t x, std::int32_t y) override {
        return Record("Mirror(" + std::to_string(x) + "," + std::to_string(y) + ")");
    }
    // The enum is recorded as its integer, which is what the table gives, e.g. NAligntop with
    // AlignElement(0) and NAlignright with AlignElement(3).
    HRESULT AlignElement(TxAlignElement align) override { return Record("AlignElement(" + std::to_string(align) + ")"); }
    HRESULT Inching(TxCADPoint offset) override {
        return Record("Inching(" + Number(offset.x) + "," + Number(offset.y) + "," + Number(offset.z) + ")");
    }
    HRESULT SpaceElement(std::int32_t mode) override { return Record("SpaceElement(" + std::to_string(mode) + ")"); }
    HRESULT SameSize(TxSameSizeType mode) override { return Record("SameSize(" + std::to_string(mode) + ")"); }
    // A property set records as "DisplayScale:=" and its value, so it can't be mistaken for a
    // call; a scale of 1.0 reads "DisplayScale:=1".
    HRESULT put_DisplayScale(double scale) override { return Record("DisplayScale:=" + Number(scale)); }
    HRESULT Zoom(VARIANT_BOOL out) override { return Record("Zoom(" + Bool(out) + ")"); }
    HRESULT Fit() override { return Record("Fit"); }
    HRESULT FitTo(TxFitArea area) override { return Record("FitTo(" + std::to_string(area) + ")"); }

private:
    // QString::number's default format drops a zero fraction, so 2.0 gives "2" and 0.5 gives
    // "0.5".
    static std::string Number(double value) { return QString::number(value).toStdString(); }
    static HRESULT True(VARIANT_BOOL* result) {
        *result = VARIANT_TRUE;
        return S_OK;
    }
    HRESULT Record(const std::string& call) {
        calls << QString::fromStdString(call);
        return S_OK;
    }
};

class CommandWiringTest : public EditCommandsTest {
protected:
    CommandWiringTest() {
        // From here on the commands get the recorder as their control. The states are then
        // computed against it (three selected, undo and redo available), which is why every item
        // of the table starts enabled.
        Edit().SetControlSource([this] { return recorder_.Get(); });
        main_->UpdateCommandStates(false);
        main_->Commands().UpdateAll();
    }
    // A button is clicked on its bar; a menu item in its menu, opened where it is.
    void Click(QAction* item) {
        // A toolbar is tried first, so an action that sits both on a bar and in a menu is clicked
        // as a button.
        for (QObject* object : item->associatedObjects()) {
            if (auto* bar = qobject_cast<QToolBar*>(object)) {
                QTest::mouseClick(bar->widgetForAction(item), Qt::LeftButton);
                return;
            }
        }
        for (QObject* object : item->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(object)) {
                // The menu has to be open for the click to land. actionGeometry is in the menu's
                // own coordinates, which is what a click on the menu widget takes.
                menu->popup(QPoint(50, 50));
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                return;
            }
        }
        // The failure is non-fatal, so the row's expectation still runs and shows that nothing was
        // recorded.
        ADD_FAILURE() << "nowhere to click " << item->objectName().toStdString();
    }

    com::ComPtr<RecordingControl> recorder_ = MakeObject<RecordingControl>();
};

TEST_F(CommandWiringTest, EachItemCallsItsMembersWithTheirArguments) {
    // The object name of an item, then the calls its click must make, in order and separated by
    // spaces. Cut is a copy followed by a delete, and Same Size is a width call followed by a
    // height call.
    const std::pair<const char*, const char*> table[] = {
        {"NUndo", "Undo"},
        {"BtnUnDo", "Undo"},
        {"NRedo", "Redo"},
        {"BtnReDo", "Redo"},
        {"NCut", "Copy Delete"},
        {"TbtnCut", "Copy Delete"},
        {"NDelete", "Delete"},
        {"NSelectAll", "SelectAll"},
        {"NDuplication", "Copy Paste(false)"},
        {"TbtnGroup", "Combination"},
        {"TbtnUnGroup", "UnCombination(0)"},
        {"NRotate90", "Rotate(90)"},
        {"NRotate180", "Rotate(180)"},
        {"NRotate270", "Rotate(270)"},
        {"TbtnRotateLeft", "Rotate(90)"},
        {"TbtnRotateRight", "Rotate(-90)"},
        {"NMirrorVertical", "Mirror(1,0)"},
        {"TbtnFilpVertical", "Mirror(1,0)"},
        {"NMirrorHorizontal", "Mirror(0,1)"},
        {"TbtnFilpHorizontal", "Mirror(0,1)"},
        // The context menu's mirror items are crossed over.
        {"NRightMenuFilpvertical", "Mirror(0,1)"},
        {"NRightMenuFilpHorizontal", "Mirror(1,0)"},
        {"NAligntop", "AlignElement(0)"},
        {"NAlignmiddle", "AlignElement(5)"},
        {"NAlignbottom", "AlignElement(1)"},
        {"NAlignleft", "AlignElement(2)"},
        {"NAligncenter", "AlignElement(4)"},
        {"NAlignright", "AlignElement(3)"},
        {"TbtnAligntop", "AlignElement(0)"},
        {"TbtnAlignright", "AlignElement(3)"},
        {"TbtnNudgeUp", "Inching(0,1,0)"},
        {"TbtnNudgeDown", "Inching(0,-1,0)"},
        {"TbtnNudgeLeft", "Inching(-1,0,0)"},
        {"TbtnNudgeRigth", "Inching(1,0,0)"},
        {"TbtnSpaceAcross", "SpaceElement(0)"},
        {"TbtnSpaceDown", "SpaceElement(1)"},
        {"NRightMenuSamewidth", "SameSize(0)"},
        {"NRightMenuSameheight", "SameSize(1)"},
        {"NRightMenuSamesize", "SameSize(0) SameSize(1)"},
        {"TbtnFront", "BringToFront(true)"},
        {"TbtnBack", "SendToBack(true)"},
        {"TbtnForward", "BringToFront(false)"},
        {"TbtnBackward", "SendToBack(false)"},
        {"NRightMenuForward", "BringToFront(false)"},
        {"TbtnZoomTo100", "DisplayScale:=1"},
        {"TbtnZoomIn", "Zoom(false)"},
        {"TbtnZoomOut", "Zoom(true)"},
        {"NFittoWindow", "Fit"},
        {"TbtnZoomToFit", "Fit"},
        {"NFittoPageWidth", "FitTo(3)"},
        {"NZoomToFit", "FitTo(2)"},
        {"NZoom200", "DisplayScale:=2"},
        {"NRotate", ""}, // a heading runs nothing
    };
    for (const auto& [item, expected] : table) {
        SCOPED_TRACE(item);
        recorder_->calls.clear();
        QAction* action = Item(item);
        ASSERT_NE(action, nullptr);
        // A disabled action would not fire on a click, and the row would then fail with an empty
        // list that hides the cause.
        ASSERT_TRUE(action->isEnabled());
        Click(action);
        // Joined with single spaces to match the table, e.g. NCut gives "Copy Delete"; the
        // heading's row expects an empty string.
        EXPECT_EQ(recorder_->calls.join(u' '), QString::fromLatin1(expected));
        // Any text collected in messages means the command reported something instead of only
        // calling the control.
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    }
}

TEST_F(CommandWiringTest, ShortcutsReachTheirCommands) {
    const std::pair<QKeySequence, const char*> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_U), "Undo"},      {QKeySequence(Qt::CTRL | Qt::Key_R), "Redo"},
        {QKeySequence(Qt::CTRL | Qt::Key_X), "Copy Delete"}, {QKeySequence(Qt::CTRL | Qt::Key_A), "SelectAll"},
        {QKeySequence(Qt::Key_Delete), "Delete"},          {QKeySequence(Qt::CTRL | Qt::Key_Z), "Undo"},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), "Redo"},      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "Redo"},
    };
    // The keys go to the focused drawing view, as a user types them with a drawing in front.
    QWidget* view = main_->ActiveDrawingWindow()->Host().View();
    view->setFocus();
    for (const auto& [key, expected] : keys) {
        SCOPED_TRACE(key.toString().toStdString());
        recorder_->calls.clear();
        QTest::keySequence(view, key);
        EXPECT_EQ(recorder_->calls.join(u' '), QString::fromLatin1(expected));
    }
}

// A name mistyped in the table links nothing and fails nowhere else.
TEST_F(CommandWiringTest, EachItemOfTheTableIsThereAndLinkedByOneRowUnderOneKindOfRule) {
    QSet<QString> ids;
    for (const TCommandRow& row : CommandRows()) {
        EXPECT_FALSE(ids.contains(QString::fromLatin1(row.id))) << row.id << " twice";
        ids.insert(QString::fromLatin1(row.id));
    }
    QSet<QString> seen;
    for (const TCommandRow& row : CommandRows()) {
        SCOPED_TRACE(row.id);
        // A row computed on a change must not also need any of the idle-time conditions, so each
        // command is kept up to date by one kind of rule.
        EXPECT_FALSE((row.needs & cnOnChange) && (row.needs & (cnDrawing | cnTwo | cnThree | cnUngroup | cnPicture)))
            << "found both at idle and on a change";
        // A non-empty runs field has to be the id of a row of the table.
        if (*row.runs) {
            EXPECT_TRUE(ids.contains(QString::fromLatin1(row.runs))) << row.runs;
        }
        const TCommand& command = Command(row.id);
        // items is a comma-separated list of object names; SkipEmptyParts makes an empty list or a
        // stray comma yield no name.
        for (const QString& name : QString::fromLatin1(row.items).split(u',', Qt::SkipEmptyParts)) {
            QAction* item = Item(name.toLatin1().constData());
            ASSERT_NE(item, nullptr) << name.toStdString();
            EXPECT_FALSE(seen.contains(name)) << name.toStdString() << " in two rows";
            seen.insert(name);
            // Finding the item is not enough: the command must hold that very QAction among its
            // linked items.
            EXPECT_TRUE(std::ranges::any_of(command.Items(), [item](const QAction* linked) { return linked == item; }))
                << name.toStdString();
        }
    }
}

TEST_F(CommandWiringTest, AControlErrorWhileStatesAreComputedKeepsTheEarlierStates) {
    ASSERT_TRUE(Item("NCut")->isEnabled());
    ASSERT_TRUE(Command("ActAligntop").Enabled);
    recorder_->failSelection = true;
    main_->UpdateCommandStates(false);
    EXPECT_TRUE(messages.texts.isEmpty()) << "swallowed";
    // The items the failing step would have set keep what the last good update gave them rather
    // than going off.
    EXPECT_TRUE(Item("NCut")->isEnabled()) << "the earlier state";
    EXPECT_TRUE(Item("NCopy")->isEnabled());
    // The final step still runs, with no selection to count.
    EXPECT_FALSE(Command("ActAligntop").Enabled);
    EXPECT_FALSE(Item("TbtnSpaceAcross")->isEnabled());
}

} // namespace
} // namespace zor::app::test
