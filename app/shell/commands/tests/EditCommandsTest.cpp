/*
 * Drives the edit commands through the real main window and drawing control the way a user would:
 * items triggered, toolbar buttons clicked, keys and mouse events sent to the window or the
 * drawing view. Each test builds its drawing with the fixture's helpers, acts, and reads the
 * result back from the control, from the command and item states, from CAD.ini under Home() or
 * from the application clipboard. Where a test changes the drawing behind the commands' back, it
 * refreshes the states with UpdateCommandStates and Commands().UpdateAll before reading them.
 */
#include "EditCommandsFixture.h"

#include "settings/CADInfo.h"
#include "ini/IniFile.h"

#include <QClipboard>
#include <QFileDialog>
#include <QMdiArea>
#include <QMenu>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <map>
#include <optional>
#include <set>

namespace zor::app::test {
namespace {

// The name is the tool's class name, so "TLineTool" comes back as "LineTool"; a name without a
// leading T is kept whole.
std::u16string CurrentTool(TDrawingHost& host) {
    com::BString name;
    Check(host.Tools()->GetCurrentToolName(&name));
    // Named by its class.
    return name.starts_with(u'T') ? name.substr(1) : name;
}

TEST_F(EditCommandsTest, ToolCommandsReachEveryDrawingWindowAndRememberThePreviousTool) {
    TFrmDrawCAD* first = main_->ActiveDrawingWindow();
    TFrmDrawCAD* second = main_->NewDrawingWindow();
    // Every name the table gives is one the control knows; anything past the table is the select tool.
    std::int32_t count = 0;
    Check(first->Host().Tools()->GetToolCount(&count));
    // The control matches names without regard to case.
    std::set<QString> known;
    for (std::int32_t i = 0; i < count; ++i) {
        com::BString name;
        Check(first->Host().Tools()->GetToolName(i, &name));
        known.insert(QString::fromStdU16String(name).toLower());
    }
    // Tags 0 to 14 each name a tool the control has once the T is put back and case is ignored; a
    // tag naming "LineTool" must match "tlinetool".
    for (int tag = 0; tag < 15; ++tag)
        EXPECT_TRUE(known.count(QString::fromStdU16String(u"T" + TEditCommands::GetToolName(tag)).toLower())) << tag;
    EXPECT_EQ(TEditCommands::GetToolName(15), u"SelectTool");
    // A negative tag falls back the same way as one past the table.
    EXPECT_EQ(TEditCommands::GetToolName(-1), u"SelectTool");

    // A freshly shown main window starts with the select tool checked.
    EXPECT_TRUE(Command("ActSelectTool").Checked);
    // Triggering a tool command switches the current tool of every drawing window, not only the
    // active one.
    Item("TbtnLine")->trigger();
    for (TFrmDrawCAD* window : {first, second})
        EXPECT_EQ(CurrentTool(window->Host()), u"LineTool");
    EXPECT_EQ(CurrentTool(*main_->Vecdraft1()), u"SelectTool") << "the clipboard page keeps its tool";
    EXPECT_TRUE(Item("TbtnLine")->isChecked());
    // The tool commands are exclusive: checking one unchecks the others.
    EXPECT_FALSE(Item("TbtnSelect")->isChecked()) << "one tool checked at a time";
    // Clicking the checked button again keeps it checked.
    Item("TbtnLine")->trigger();
    EXPECT_TRUE(Item("TbtnLine")->isChecked());
    // The Insert menu's items choose the tools they name; the image tool
    // asks for its picture at once (cancelled here).
    int choosers = 0;
    // A file dialog opened by the image tool runs its own modal loop and blocks trigger() until it
    // closes. The timer keeps firing inside that loop, rejects any file dialog it finds and counts
    // it.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&choosers] {
        if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            ++choosers;
            static_cast<QDialog*>(chooser)->reject();
        }
    });
    watch.start(10);
    Item("NRectangle")->trigger();
    EXPECT_EQ(CurrentTool(first->Host()), u"RectangleTool");
    Item("NImage")->trigger();
    // Two drawing windows are open, and each one's image tool opened a chooser of its own.
    EXPECT_EQ(choosers, 2) << "the image tool of each drawing window asked for a picture";
    watch.stop();
    // Line is current again, so the first step below has a tool to remember.
    Item("TbtnLine")->trigger();

    struct Step {
        const char* item;
        const char* previous;
    } const steps[] = {{"TbtnSelect", "ActLine"}, {"TbtnConnectLine", "ActLine"}, {"TbtnEllipse", "ActEllipse"},
                       {"Select1", "ActEllipse"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.item);
        Item(step.item)->trigger();
        ASSERT_NE(Edit().PreviousTool(), nullptr);
        EXPECT_EQ(Edit().PreviousTool()->objectName(), QString::fromLatin1(step.previous));
        // PopupMenu1Popup prepares the context menu, setting NPrevAction's visibility and caption
        // from the remembered tool.
        Edit().PopupMenu1Popup();
        EXPECT_TRUE(Item("NPrevAction")->isVisible());
        EXPECT_EQ(Item("NPrevAction")->text(), Edit().PreviousTool()->Caption);
    }
    // The context menu's previous tool runs it.
    Item("NPrevAction")->trigger();
    // Run from the context menu, the remembered tool reaches the second window as well.
    EXPECT_EQ(CurrentTool(second->Host()), u"EllipseTool");

    // A new window draws with the select tool, and the select command says so.
    TFrmDrawCAD* third = main_->NewDrawingWindow();
    EXPECT_EQ(CurrentTool(third->Host()), u"SelectTool");
    EXPECT_TRUE(Item("TbtnSelect")->isChecked());
    EXPECT_FALSE(Item("TbtnEllipse")->isChecked());
}

TEST_F(EditCommandsTest, ViewSettingsFollowCadIniAndZoomItemsGiveTheirScales) {
    // Reads CAD.ini afresh on each call, so the value seen is the stored one.
    const auto stored = [this] { return TCADInfo(Home()).GetSnapToGrid(); };
    const bool before = stored();
    QAction* snap = Item("TbtnSnapToGrid");
    // Each trigger flips both the stored setting and the check; a second trigger brings both back.
    snap->trigger();
    EXPECT_EQ(stored(), !before);
    EXPECT_EQ(snap->isChecked(), !before);
    snap->trigger();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(snap->isChecked(), before);
    // Changed behind the program's back, the check follows the file when the loop is idle.
    TCADInfo(Home()).SetSnapToGrid(!before);
    main_->Commands().UpdateAll();
    // The idle update reads the file, so the check follows a value written from outside.
    EXPECT_EQ(snap->isChecked(), !before);

    const bool ruler = TCADInfo(Home()).GetShowRuler();
    // The ruler item stores its setting in CAD.ini the same way and checks itself to match.
    Item("NRuler")->trigger();
    EXPECT_EQ(TCADInfo(Home()).GetShowRuler(), !ruler);
    EXPECT_EQ(Item("NRuler")->isChecked(), !ruler);

    struct Zoom {
        const char* item;
        double scale;
    } const zooms[] = {{"NZoom50", 0.5}, {"NZoom75", 0.75}, {"NZoom100", 1}, {"NZoom200", 2}, {"NZoom400", 4}, {"NZoom800", 8}};
    for (const Zoom& zoom : zooms) {
        Item(zoom.item)->trigger();
        double scale = 0;
        Check(Control().get_DisplayScale(&scale));
        EXPECT_DOUBLE_EQ(scale, zoom.scale) << zoom.item;
    }

    // The span line type goes to the file, the buttons and the active window.
    Item("TbnRoundness")->trigger();
    // The stored type is 1 after Roundness, and the two line type buttons are exclusive.
    EXPECT_EQ(TCADInfo(Home()).GetSpanLineType(), 1);
    EXPECT_TRUE(Item("TbnRoundness")->isChecked());
    EXPECT_FALSE(Item("TbnCross")->isChecked());
    vecdraft::TxSpanLineType type{};
    Check(Control().get_SpanLineType(&type));
    // The active window's control got the new type too.
    EXPECT_EQ(type, vecdraft::tslRoundness);
}

TEST_F(EditCommandsTest, TilingLaysTheWindowsOutAsStripsAndFddLocksTheFirstSelected) {
    main_->NewDrawingWindow();
    main_->NewDrawingWindow();
    // The area the tiled windows share, read before tiling.
    const QSize area = main_->MdiArea()->viewport()->size();
    struct Tiling {
        const char* item;
        bool stacked;
    } const tilings[] = {{"NHorizontal", true}, {"NVertical", false}};
    // NHorizontal stacks the windows one above another; NVertical sets them side by side.
    for (const Tiling& tiling : tilings) {
        Item(tiling.item)->trigger();
        int covered = 0;
        for (TFrmDrawCAD* window : main_->DrawingWindows()) {
            EXPECT_FALSE(window->isMaximized());
            const QRect r = window->geometry();
            // Stacked windows each take the full width and share the height; side by side, each
            // takes the full height and they share the width.
            EXPECT_EQ(tiling.stacked ? r.width() : r.height(), tiling.stacked ? area.width() : area.height());
            covered += tiling.stacked ? r.height() : r.width();
        }
        // The shared sides add up to the viewport exactly, so the strips neither overlap nor leave
        // a gap.
        EXPECT_EQ(covered, tiling.stacked ? area.height() : area.width()) << tiling.item;
    }

    Element first = Socket(10, 10), second = Socket(40, 10);
    Select({first.Get(), second.Get()});
    // Ctrl+Q acts on the first selected element only: its width and height are locked while the
    // second stays unlocked.
    QTest::keyClick(main_.get(), Qt::Key_Q, Qt::ControlModifier);
    for (auto [element, locked] : {std::pair{first.Get(), true}, {second.Get(), false}}) {
        com::VARIANT_BOOL width = 0, height = 0, listed = 0;
        Check(element->get_LockWidth(&width));
        Check(element->get_LockHeight(&height));
        Check(element->get_ShowInDetailList(&listed));
        EXPECT_EQ(width != 0 && height != 0, locked);
        // A locked element is also shown in the detail list; for an unlocked one this is not
        // checked.
        EXPECT_TRUE(!locked || listed != 0);
    }
}

} // namespace
} // namespace zor::app::test

namespace zor::app::test {
namespace {

// Expectations as marks before a name: + enabled, - disabled, ^ shown,
// _ hidden; on a command (Act..., act...) they read its own states.
void ExpectStates(TEditCommands& edit, TCommandList& commands, const QStringList& marks) {
    for (const QString& mark : marks) {
        // The first character is the mark and the rest the name: "-NCut" expects NCut disabled,
        // "_Group1" expects Group1 hidden.
        const QChar kind = mark.front();
        const QString name = mark.mid(1);
        bool enabled = false, visible = false;
        // A name found among the commands that begins with "Act" in any case, such as "actRuler",
        // is read from the command; any other name from the item, which must exist.
        if (TCommand* command = commands.Find(name); command && name.startsWith(QLatin1StringView("Act"), Qt::CaseInsensitive)) {
            enabled = command->Enabled;
            visible = command->Visible;
        } else {
            QAction* item = edit.Item(name);
            ASSERT_NE(item, nullptr) << name.toStdString();
            enabled = item->isEnabled();
            visible = item->isVisible();
        }
        // + and ^ expect true, - and _ expect false.
        const bool expected = kind == u'+' || kind == u'^';
        // + and - compare the enabled state, ^ and _ the visible one.
        EXPECT_EQ(kind == u'+' || kind == u'-' ? enabled : visible, expected) << mark.toStdString();
    }
}

TEST_F(EditCommandsTest, CommandsAreAvailableByTheDrawingAndWhatIsSelected) {
    struct Scenario {
        const char* name;
        std::function<void()> setUp;
        QStringList marks;
    };
    // Sockets 30 apart along y = 20. The first is used to deselect everything, then each is
    // selected, so exactly count elements end up selected.
    const auto select = [this](int count) {
        std::vector<Element> kept;
        for (int i = 0; i < count; ++i)
            kept.push_back(Socket(20 + 30 * i, 20));
        Check(Control().Select(kept.front().Get(), vecdraft::saDeselectAll));
        for (const Element& element : kept)
            Check(Control().Select(element.Get(), vecdraft::saSelect));
    };
    // Written to CAD.ini, where the state update reads the chosen type.
    const auto connectorCodes = [this](int type) {
        ini::IniFile(Home() / "CAD.ini").WriteInteger("CAD", "ShowConnectorCodeType", type);
    };
    // Items offered for any non-empty selection; each scenario with a selection adds its own marks
    // to these.
    const QStringList selectionItems = {"+NCut", "+NCopy", "+NDelete", "+NRotate", "+NMirror", "+TbtnNudgeUp",
                                        "+TbtnRotateLeft", "+TbtnFront", "+NRightMenuLables", "+NProperty"};
    const Scenario scenarios[] = {
        {"no drawing",
         [this] {
             // Every drawing window is deleted, leaving the main window without a drawing, and the
             // states are then updated directly.
             for (TFrmDrawCAD* window : main_->DrawingWindows())
                 delete window;
             main_->UpdateCommandStates(true);
         },
         {"+NNew", "+NOpen", "-NClose", "-NSave", "-NPrint", "-NExportDiagram", "-NUndo", "-NCut", "-NPaste", "-NZoom",
          "-NGrid", "+NToolBar", "-NLine", "-NCascade", "-NOption", "+TbtnNew", "+TbtnOpen", "-TbtnSave", "-TbtnLine",
          "-TbtnGroup", "-TbtnSnapToGrid", "+TbnCross", "+TbnRoundness", "-NProperty", "-actRuler", "-ActAligntop",
          "-ActSpaceequallyH", "-ActGroup", "-ActUnGroup", "-ActUndo"}},
        {"a right click on empty space",
         [] {},
         {"+NClose", "+NSave", "+TbtnLine", "^Select1", "^ConnectLine1", "^NRightMenuPaste", "^NInsert1", "_NRightMenuCut",
          "_NRightMenuCopy", "_NRightMenuDelete", "_NRightMenuShpae", "_NRightMenuProperties", "_NRightMenuLables",
          "_Group1", "_UnGroup1", "_NExportpartslist1", "-NCut", "-TbtnNudgeUp", "-NProperty", "-ActGroup"}},
        {"one selected",
         [&] { select(1); },
         selectionItems + QStringList{"-ActAligntop", "-TbtnAligntop", "-ActSpaceequallyH", "-TbtnSpaceAcross", "_Group1",
                                      "_UnGroup1", "^NRightMenuCut", "_Select1", "^NExportDiagram2", "-ActGroup",
                                      "+ActUnGroup"}},
        {"two selected",
         [&] { select(2); },
         selectionItems + QStringList{"+ActAligntop", "+TbtnAlignright", "-ActSpaceequallyV", "-TbtnSpaceDown", "^Group1",
                                      "_UnGroup1", "+ActGroup", "+ActUnGroup"}},
        {"three selected",
         [&] { select(3); },
         selectionItems + QStringList{"+ActAligntop", "+ActSpaceequallyH", "+TbtnSpaceAcross", "+TbtnSpaceDown"}},
        {"a group",
         [&] {
             select(2);
             Check(Control().Combination());
         },
         {"^UnGroup1", "_Group1", "^NRightMenuLables", "+ActUnGroup", "-ActGroup", "-ActAligntop"}},
        {"a parts list",
         [this] {
             // A parts list needs parts to list.
             Symbol("CYL-DA", 20, 20, QStringLiteral("A1"));
             com::ComPtr<vecdraft::IGridElement> grid;
             Check(Control().DrawElementListGrid({50, 50, 0}, grid.Put()));
             Check(Control().Select(grid.Get(), vecdraft::saDeselectAll));
             Check(Control().Select(grid.Get(), vecdraft::saSelect));
         },
         {"^NExportpartslist1", "_NRightMenuLables", "_NExportDiagram2", "^NRightMenuProperties", "+ActShowPartsList"}},
        {"connector codes for all", [&] { connectorCodes(1); }, {"-NLabelConnectorCode"}},
        {"connector codes hidden for all", [&] { connectorCodes(2); }, {"-NLabelConnectorCode"}},
        {"connector codes one by one", [&] { connectorCodes(0); }, {"+NLabelConnectorCode"}},
        {"print preview with something to undo",
         [this] {
             Socket(10, 10);
             main_->ActiveDrawingWindow()->SetPreview(true);
         },
         {"-BtnUnDo", "+ActUndo", "+NUndo", "-BtnReDo"}},
    };
    // Each scenario starts from a newly shown main window, so nothing one sets up or selects
    // carries into the next.
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // The old window is destroyed before the new one is shown.
        main_.reset();
        main_ = Shown();
        scenario.setUp();
        // Without a drawing window the setup has already updated the states itself.
        if (!main_->DrawingWindows().isEmpty())
            main_->UpdateCommandStates(false);
        // The idle update runs last, for the states it computes.
        main_->Commands().UpdateAll();
        ExpectStates(Edit(), main_->Commands(), scenario.marks);
    }
}

} // namespace
} // namespace zor::app::test

namespace zor::app::test {
namespace {

// The one code label of an element: its caption and where it sits.
struct TCodeLabel {
    QString caption;
    vecdraft::TxCADPoint center{};
};
// Reads the first label of the element. When there is no labels collection, or it is empty, there
// is no code label and the result is empty.
std::optional<TCodeLabel> CodeLabel(IElement& element) {
    com::ComPtr<vecdraft::IElements> labels;
    Check(element.get_Labels(labels.Put()));
    if (!labels || CountOf(*labels.Get()) == 0)
        return std::nullopt;
    const Element label = ItemOf(*labels.Get(), 0);
    TCodeLabel code;
    com::BString caption;
    // The caption is read through ILabelElement, queried from the label.
    Check(label.As<vecdraft::ILabelElement>()->get_LabelCaption(&caption));
    code.caption = QString::fromStdU16String(caption);
    Check(label->get_Center(&code.center));
    return code;
}

// The control's change flag. Saving clears it, which is why the copy test saves first.
bool Changed(IVecdraft& control) {
    com::VARIANT_BOOL changed = com::VARIANT_FALSE;
    Check(control.get_IsChange(&changed));
    return changed != com::VARIANT_FALSE;
}

TEST_F(EditCommandsTest, CopyLeavesTheDrawingAloneAndPasteNumbersTheSymbolsWithTheirLabels) {
    // Sockets coded C1, C3, C4 and C5, with the symbol's C2, put C1 to C5 in use, so the first
    // symbol pasted gets C6.
    for (const char* code : {"C1", "C3", "C4", "C5"})
        Socket(200, 20, QString::fromLatin1(code));
    const Element symbol = Symbol("CYL-DA", 60, 60, QStringLiteral("C2"));
    const Element plain = Socket(100, 100, QStringLiteral("B1"));
    // Both elements show their code as a label before anything is copied.
    SetIsLabel(*symbol.Get(), GPropertyCode, true);
    SetIsLabel(*plain.Get(), GPropertyCode, true);
    // The user moved the label away from its default spot.
    {
        com::ComPtr<vecdraft::IElements> labels;
        Check(symbol->get_Labels(labels.Put()));
        // A label moved from its default spot has to keep that spot through the copy.
        Check(ItemOf(*labels.Get(), 0)->put_Center({90, 40, 0}));
    }
    // Saving clears the change flag, so a set flag afterwards can only come from the copy.
    Check(Control().SaveToFile(com::Utf8ToUtf16((Home() / "drawing.zord").string())));
    ASSERT_FALSE(Changed(Control()));
    const std::optional<TCodeLabel> placed = CodeLabel(*symbol.Get());
    ASSERT_TRUE(placed && placed->caption == QStringLiteral("C2"));

    Select({symbol.Get(), plain.Get()});
    // The states are refreshed and the context menu prepared so that NLabelCode shows whether the
    // selection's code labels are on.
    main_->UpdateCommandStates(false);
    Edit().PopupMenu1Popup();
    ASSERT_TRUE(Item("NLabelCode")->isChecked());
    // Copying must neither mark the drawing changed, nor move the label, nor change the code.
    Item("NCopy")->trigger();
    EXPECT_FALSE(Changed(Control())) << "a copy changes nothing";
    const std::optional<TCodeLabel> after = CodeLabel(*symbol.Get());
    ASSERT_TRUE(after);
    EXPECT_DOUBLE_EQ(after->center.x, placed->center.x);
    EXPECT_DOUBLE_EQ(after->center.y, placed->center.y);
    EXPECT_EQ(Code(*symbol.Get()), QStringLiteral("C2"));

    ASSERT_TRUE(Command("ActPaste").Enabled && Item("NPaste")->isEnabled()) << "the copy left a picture on the clipboard";
    Item("NPaste")->trigger();
    // What the paste added is what ends up selected.
    std::vector<Element> pasted = Selected();
    ASSERT_EQ(pasted.size(), 2u);
    // Keyed by element kind: one symbol and one socket were pasted, and each map holds its code or
    // label caption.
    std::map<vecdraft::TxElementType, QString> codes, captions;
    for (const Element& element : pasted) {
        codes[KindOf(*element.Get())] = Code(*element.Get());
        const std::optional<TCodeLabel> label = CodeLabel(*element.Get());
        captions[KindOf(*element.Get())] = label ? label->caption : QStringLiteral("(none)");
    }
    EXPECT_EQ(codes[vecdraft::etElement], QStringLiteral("C6"));
    EXPECT_EQ(captions[vecdraft::etElement], QStringLiteral("C6")) << "the new code reaches the copied label";
    EXPECT_EQ(codes[vecdraft::etConnectorSocket], QStringLiteral("B1")) << "only symbols are numbered";
    EXPECT_EQ(captions[vecdraft::etConnectorSocket], QStringLiteral("B1"));
    // The originals keep theirs.
    EXPECT_EQ(CodeLabel(*symbol.Get())->caption, QStringLiteral("C2"));

    // Copied with the code labels off: the pasted symbols show none, even once the item is checked again.
    Select({symbol.Get()});
    // The check at copy time decides; checking it again before the paste does not bring the labels
    // back.
    Item("NLabelCode")->setChecked(false);
    Item("NCopy")->trigger();
    Item("NLabelCode")->setChecked(true);
    Item("NPaste")->trigger();
    pasted = Selected();
    ASSERT_EQ(pasted.size(), 1u);
    // C6 went to the first paste, so this one gets C7, and it has no code label.
    EXPECT_EQ(Code(*pasted[0].Get()), QStringLiteral("C7"));
    EXPECT_FALSE(CodeLabel(*pasted[0].Get()));

    // Several symbols are numbered one after another.
    Select({symbol.Get(), pasted[0].Get()});
    Item("NCopy")->trigger();
    Item("NPaste")->trigger();
    QStringList numbered;
    for (const Element& element : Selected())
        numbered << Code(*element.Get());
    numbered.sort();
    // Sorted, so the pasting order does not matter; after C7 come C8 and C9.
    EXPECT_EQ(numbered, (QStringList{"C8", "C9"}));
}

// The new codes, and the code labels shown or taken away as copied, are
// part of the paste: one Undo takes all of it back, one Redo gives it again.
TEST_F(EditCommandsTest, APasteWithItsNewCodesAndLabelsIsOneUndoStep) {
    // One row per element in the drawing's order, its code and label caption as "C1/C1", or "C1/-"
    // without a label.
    const auto listing = [this] {
        QStringList rows;
        com::ComPtr<vecdraft::IElements> elements = ElementsOf(Control());
        for (std::int32_t i = 0; i < CountOf(*elements.Get()); ++i) {
            const Element element = ItemOf(*elements.Get(), i);
            const std::optional<TCodeLabel> label = CodeLabel(*element.Get());
            rows << Code(*element.Get()) + QStringLiteral("/") + (label ? label->caption : QStringLiteral("-"));
        }
        return rows;
    };
    const Element first = Symbol("CYL-DA", 60, 60, QStringLiteral("C1"));
    const Element second = Symbol("CYL-DA", 160, 60, QStringLiteral("C2"));
    for (IElement* symbol : {first.Get(), second.Get()})
        SetIsLabel(*symbol, GPropertyCode, true);
    // The same undo check for a paste copied with labels and one copied without. The second pass
    // runs on the drawing the first left after its redo.
    for (const bool labelsCopied : {true, false}) {
        SCOPED_TRACE(labelsCopied ? "labels copied" : "labels left off");
        Select({first.Get(), second.Get()});
        // The check at copy time decides, so it is set before Copy and put back before Paste.
        Item("NLabelCode")->setChecked(labelsCopied);
        Item("NCopy")->trigger();
        Item("NLabelCode")->setChecked(true);
        const QStringList was = listing();
        Item("NPaste")->trigger();
        const QStringList now = listing();
        // The paste added elements, so the undo below has something to take back.
        ASSERT_GT(now.size(), was.size());
        // A single Undo must return the listing to what it was before the paste, codes and labels
        // included.
        Check(Control().Undo());
        EXPECT_EQ(listing(), was);
        Check(Control().Redo());
        EXPECT_EQ(listing(), now);
    }
}

// Paste numbers what it pasted; when the clipboard gave nothing to paste,
// the selection is still the user's own, and keeps its codes.
TEST_F(EditCommandsTest, APasteThatPastesNothingLeavesTheSelectedSymbolsCodes) {
    const Element symbol = Symbol("CYL-DA", 60, 60, QStringLiteral("A1"));
    // The code label is off, and a paste must leave it off.
    SetIsLabel(*symbol.Get(), GPropertyCode, false);
    const std::int32_t elements = CountOf(*ElementsOf(Control()).Get());
    // Both clipboards carry a format with no bytes: one under the drawing's own clipboard format,
    // one under another program's.
    const struct {
        const char* what;
        const char* format;
    } clipboards[] = {{"an empty element block", "application/x-zor-cad-elements"},
                      {"data of another program", "application/x-other-program"}};
    for (const auto& c : clipboards) {
        SCOPED_TRACE(c.what);
        // setMimeData hands the data to the clipboard, which owns it from then on.
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(c.format), QByteArray());
        QApplication::clipboard()->setMimeData(data);
        Select({symbol.Get()});
        // The paste command is enabled by hand, so the trigger reaches the paste whatever the
        // state update made of these clipboards.
        Command("ActPaste").SetEnabled(true);
        Item("NPaste")->trigger();
        // Nothing was pasted, so the selected symbol keeps its code, its label stays off and the
        // element count is unchanged.
        EXPECT_EQ(Code(*symbol.Get()), QStringLiteral("A1"));
        EXPECT_FALSE(IsLabel(*symbol.Get(), GPropertyCode)) << "its label stays as the user left it";
        EXPECT_EQ(CountOf(*ElementsOf(Control()).Get()), elements);
    }
}

TEST_F(EditCommandsTest, ForeignDataUnderOurClipboardTypeIsReportedAndChangesNothing) {
    Socket(10, 10);
    com::ComPtr<vecdraft::IElements> elements;
    Check(Control().get_Elements(elements.Put()));
    const std::int32_t before = CountOf(*elements.Get());
    auto* data = new QMimeData;
    // Bytes under the drawing's own format that do not form a drawing.
    data->setData(QStringLiteral("application/x-zor-cad-elements"), QByteArrayLiteral("\xff\xff\xff\x7f not a drawing"));
    // Paste is offered for the picture beside it.
    data->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QApplication::clipboard()->setMimeData(data);
    messages.texts.clear();
    Item("NPaste")->trigger();
    // Exactly one message reports the failed read, and the drawing keeps its element count.
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(CountOf(*elements.Get()), before);
}

} // namespace
} // namespace zor::app::test

namespace zor::app::test {
namespace {

TEST_F(EditCommandsTest, EditingKeysInAFocusedTextFieldStayInTheField) {
    // Two elements are selected, so the editing keys would have something to act on if they
    // reached the commands.
    const Element first = Socket(10, 10), second = Socket(40, 10);
    Select({first.Get(), second.Get()});
    com::ComPtr<vecdraft::IElements> elements;
    Check(Control().get_Elements(elements.Put()));
    // A search field of the library panel, and the view's own in-place text editor.
    auto* search = new QLineEdit(main_->Frame()->Notebook1()->widget(1));
    search->show();
    // The in-place text editor the drawing view owns, shown here as if a text were being edited.
    QPlainTextEdit* editor = main_->ActiveDrawingWindow()->Host().View()->findChild<QPlainTextEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->show();
    const auto fieldText = [&](QWidget* field) {
        return field == search ? search->text() : editor->toPlainText();
    };
    // The same keys go to each field in turn.
    for (QWidget* field : {static_cast<QWidget*>(search), static_cast<QWidget*>(editor)}) {
        SCOPED_TRACE(field->metaObject()->className());
        if (field == search)
            search->setText(QStringLiteral("valve"));
        else
            editor->setPlainText(QStringLiteral("valve"));
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        // Home then Delete removes the first letter, so "valve" becomes "alve" in the field and no
        // element is deleted.
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_Delete);
        EXPECT_EQ(fieldText(field), QStringLiteral("alve"));
        // Select all and cut empty the field; the text goes to the clipboard, so Ctrl+V puts
        // "alve" back.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(fieldText(field), QString());
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(fieldText(field), QStringLiteral("alve"));
        // The commands bound to the same keys did nothing: the selection and both elements remain.
        EXPECT_EQ(Selected().size(), 2u) << "the selection stays";
        EXPECT_EQ(CountOf(*elements.Get()), 2);
    }
    editor->hide();
}

} // namespace
} // namespace zor::app::test

namespace zor::app::test {
namespace {

TEST_F(EditCommandsTest, TheConnectorToolJoinsTwoPortsDrawnWithTheMouse) {
    // Both symbols come from the library: the cylinder dropped at (80, 100) and the valve at (200,
    // 100).
    const Element cylinder = Symbol("CYL-DA", 80, 100), valve = Symbol("V52-SOL-SOL", 200, 100);
    // Fit brings both symbols into the view, so their ports have pixels inside it.
    Check(Control().Fit());
    QWidget* view = main_->ActiveDrawingWindow()->Host().View();
    // The ports are kept in the symbol's own frame, whose origin the drop put at the drop point.
    const auto port = [&](IElement& element, std::int32_t index, double x0, double y0) {
        com::ComPtr<vecdraft::IPoints> points;
        Check(element.get_ConnectionPoints(points.Put()));
        vecdraft::TxCADPoint at{};
        Check(points->get_Items(index, &at));
        at.x += x0;
        at.y += y0;
        std::int32_t x = 0, y = 0;
        Check(Control().WorldToWindow(at.x, at.y, at.z, &x, &y));
        EXPECT_TRUE(view->rect().contains(x, y)) << x << "," << y << " in " << view->width() << "x" << view->height() << " world " << at.x << "," << at.y;
        return QPoint(x, y);
    };
    const QPoint from = port(*cylinder.Get(), 0, 80, 100), to = port(*valve.Get(), 1, 200, 100);

    // The button is clicked on its toolbar, so the command runs as it would from the mouse.
    QTest::mouseClick(main_->Frame()->ToolBar(QStringLiteral("TbDrawing"))->widgetForAction(Item("TbtnConnectLine")),
                      Qt::LeftButton);
    ASSERT_TRUE(Command("ActConnectLine").Checked);
    // Sent to the view as the window system delivers them, the button held while moving.
    const auto send = [view](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    // A hover first, then the press on the cylinder's port.
    send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Four moves along the line, the last one at the valve's port; step 2 is halfway, from + (to -
    // from) * 2 / 4.
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);

    com::ComPtr<vecdraft::IElements> elements;
    Check(Control().get_Elements(elements.Put()));
    com::ComPtr<vecdraft::IConnectorElement> connector;
    // The drawing is searched for an element of the connector kind; if there are several, the last
    // one found is kept.
    for (std::int32_t i = 0; i < CountOf(*elements.Get()); ++i)
        if (const Element element = ItemOf(*elements.Get(), i); KindOf(*element.Get()) == vecdraft::etConnector)
            connector = element.As<vecdraft::IConnectorElement>();
    ASSERT_TRUE(connector) << "no connector was drawn";
    // An element's handle, or 0 for none, so a connector missing an end does not compare equal to
    // the symbol.
    const auto handle = [](IElement* element) {
        std::int32_t value = 0;
        if (element)
            Check(element->get_Handle(&value));
        return value;
    };
    Element begin, end;
    std::int32_t beginPort = -1, endPort = -1;
    // The connector must run from port 0 of the cylinder to port 1 of the valve.
    Check(connector->get_BeginElement(begin.Put()));
    Check(connector->get_EndElement(end.Put()));
    Check(connector->get_BeginConnectionPoint(&beginPort));
    Check(connector->get_EndConnectionPoint(&endPort));
    EXPECT_EQ(handle(begin.Get()), handle(cylinder.Get()));
    EXPECT_EQ(beginPort, 0);
    EXPECT_EQ(handle(end.Get()), handle(valve.Get()));
    EXPECT_EQ(endPort, 1);
}

} // namespace
} // namespace zor::app::test

namespace zor::app::test {
namespace {

TEST_F(EditCommandsTest, LabelAndConnectorCodeItemsActOnEachSelectedElement) {
    const Element symbol = Symbol("V52-SOL-SOL", 60, 60, QStringLiteral("A1"));
    const Element socket = Socket(120, 60, QStringLiteral("B1"));
    // The symbol gets a name property; the socket has none.
    AddProperty(*PropertiesOf(*symbol.Get()).Get(), GPropertyName, QStringLiteral("Valve"));
    Select({symbol.Get(), socket.Get()});
    // Refreshes the context menu, so NLabelName shows whether the first selected element has its
    // name label, here not.
    Edit().PopupMenu1Popup();
    EXPECT_FALSE(Item("NLabelName")->isChecked());
    // Opening the submenu names its items in the drawing's language.
    Item("NRightMenuLables")->menu()->popup(QPoint(10, 10));
    EXPECT_EQ(Item("NLabelCode")->text(), GPropertyCode);
    EXPECT_EQ(Item("NLabelName")->text(), GPropertyName);
    Item("NRightMenuLables")->menu()->hide();
    // One trigger turns the name label on for every selected element, the socket without a name
    // included.
    Item("NLabelName")->trigger();
    EXPECT_TRUE(IsLabel(*symbol.Get(), GPropertyName));
    EXPECT_TRUE(IsLabel(*socket.Get(), GPropertyName));
    Edit().PopupMenu1Popup();
    EXPECT_TRUE(Item("NLabelName")->isChecked()) << "checked from the first selected element";

    // Each element turns its own way, and its members with it.
    const auto shown = [](IElement& element) {
        com::VARIANT_BOOL on = com::VARIANT_FALSE;
        Check(element.get_BConnectorCode(&on));
        return on != com::VARIANT_FALSE;
    };
    // The socket's code is on before the toggle; the symbol's state is read, whatever it is.
    Check(socket->put_BConnectorCode(com::VARIANT_TRUE));
    const bool symbolBefore = shown(*symbol.Get());
    // Each element flips from its own state: the symbol to the opposite of before, the socket from
    // on to off.
    Item("NLabelConnectorCode")->trigger();
    EXPECT_EQ(shown(*symbol.Get()), !symbolBefore);
    EXPECT_FALSE(shown(*socket.Get()));
    // The symbol's members follow the symbol's new state.
    com::ComPtr<vecdraft::IElements> members = ChildrenOf(*symbol.Get());
    for (std::int32_t i = 0; i < CountOf(*members.Get()); ++i)
        EXPECT_EQ(shown(*ItemOf(*members.Get(), i).Get()), !symbolBefore);

    // "ShowConnectorCodeType" 2 hides every code in the drawing, 0 leaves them.
    ini::IniFile(Home() / "CAD.ini").WriteInteger("CAD", "ShowConnectorCodeType", 2);
    Edit().ApplyConnectorCodeVisibility();
    EXPECT_FALSE(shown(*symbol.Get()));
    // The socket's code is turned on by hand, and type 0 must leave it on.
    Check(socket->put_BConnectorCode(com::VARIANT_TRUE));
    ini::IniFile(Home() / "CAD.ini").WriteInteger("CAD", "ShowConnectorCodeType", 0);
    Edit().ApplyConnectorCodeVisibility();
    EXPECT_TRUE(shown(*socket.Get()));
}

} // namespace
} // namespace zor::app::test

namespace zor::app::test {
namespace {

// Where ZOR_SCREENSHOTS names a folder, the menus are saved there to be looked at.
void SaveShot(QWidget& widget, const char* name) {
    // With the variable unset or empty nothing is saved.
    const QByteArray folder = qgetenv("ZOR_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // The file is the folder, the name and ".png"; a failed save fails the test.
    EXPECT_TRUE(widget.grab().save(QString::fromLocal8Bit(folder) + u'/' + QString::fromLatin1(name) + ".png"));
}

TEST_F(EditCommandsTest, ARightClickOpensTheContextMenuForWhatIsUnderIt) {
    // A single valve, fitted into view so that its middle has a pixel.
    const Element valve = Symbol("V52-SOL-SOL", 100, 100, QStringLiteral("A1"));
    Check(Control().Fit());
    QWidget* view = main_->ActiveDrawingWindow()->Host().View();
    vecdraft::TxCADRect rect{};
    Check(valve->get_Rect(&rect));
    const auto pixel = [&](double x, double y) {
        std::int32_t px = 0, py = 0;
        Check(Control().WorldToWindow(x, y, 0, &px, &py));
        return QPoint(px, py);
    };
    // A press and then a release at the same point; the press carries the button as held, the
    // release none.
    const auto click = [view](QPoint at, Qt::MouseButton button) {
        for (auto [type, held] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(button)},
                                  {QEvent::MouseButtonRelease, Qt::MouseButtons()}}) {
            QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        }
    };
    const auto rightClick = [&](QPoint at) { click(at, Qt::RightButton); };
    // Items that belong to a selection and items that belong to empty space; what is under the
    // right click decides which group shows.
    const QStringList selectionItems = {"NRightMenuCut", "NRightMenuCopy", "NRightMenuDelete", "NRightMenuShpae",
                                        "NRightMenuLables", "NExportDiagram2", "NRightMenuProperties"};
    const QStringList emptyItems = {"Select1", "ConnectLine1", "NInsert1", "NRightMenuPaste"};
    // The names whose items are visible, in the given order, so the result can be compared with
    // the whole list.
    const auto shown = [this](const QStringList& names) {
        QStringList visible;
        for (const QString& name : names)
            if (Edit().Item(name)->isVisible())
                visible << name;
        return visible;
    };

    Select({valve.Get()});
    // The middle of the valve's rectangle, in view pixels.
    rightClick(pixel((rect.LeftTop.x + rect.RightBottom.x) / 2, (rect.LeftTop.y + rect.RightBottom.y) / 2));
    QMenu* menu = Edit().PopupMenu1();
    ASSERT_TRUE(menu->isVisible());
    // Over a selected element all selection items show and none of the empty-space items.
    EXPECT_EQ(shown(selectionItems), selectionItems);
    EXPECT_EQ(shown(emptyItems), QStringList());
    SaveShot(*menu, "context_menu_selection");
    menu->hide();

    // Empty space far from the valve.
    Item("TbtnLine")->trigger();
    Item("TbtnSelect")->trigger();
    // A left click far from the valve clears the selection before the right click.
    click(QPoint(5, 5), Qt::LeftButton);
    rightClick(QPoint(5, 5));
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(shown(emptyItems), emptyItems);
    EXPECT_EQ(shown(selectionItems), QStringList());
    // On empty space the context menu offers the remembered tool under its command's caption.
    EXPECT_TRUE(Item("NPrevAction")->isVisible());
    EXPECT_EQ(Item("NPrevAction")->text(), Command("ActLine").Caption);
    SaveShot(*menu, "context_menu_empty");
    menu->hide();

    QMenu* edit = main_->Frame()->Menu(QStringLiteral("NEdit"));
    edit->popup(QPoint(20, 20));
    SaveShot(*edit, "edit_menu");
    edit->hide();
}

} // namespace
} // namespace zor::app::test

namespace zor::app::test {
namespace {

TEST_F(EditCommandsTest, TheClipboardPageMenuOffersCutCopyAndDeleteForItsSelection) {
    // The clipboard page's own control, apart from the drawing windows'.
    IVecdraft& page = *main_->Vecdraft1()->Control();
    Element socket;
    Check(page.DrawConnectorSocket({20, 20, 0}, socket.Put()));
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        // First pass with nothing selected, second with the socket selected.
        Check(page.Select(socket.Get(), selected ? vecdraft::saSelect : vecdraft::saDeselectAll));
        // PopupMenu2Popup sets the page menu's items from the page's selection.
        Edit().PopupMenu2Popup();
        for (const char* name : {"Cut1", "Copy1", "Delete3"})
            EXPECT_EQ(Item(name)->isEnabled(), selected) << name;
        // Paste follows the shared paste command, not the page's selection.
        EXPECT_EQ(Item("Paste1")->isEnabled(), Command("ActPaste").Enabled) << "as the Edit menu's Paste";
    }
    // Without a drawing window the commands have no control to act on: with
    // a selection on the page and a copy to paste, none is offered.
    Check(page.Copy());
    for (TFrmDrawCAD* window : main_->DrawingWindows())
        window->close();
    // Runs pending deferred deletions, so windows removed by closing are gone before the current
    // control is asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(main_->CurrentDrawingControl(), nullptr);
    Edit().PopupMenu2Popup();
    // Without a drawing control even Paste, with a copy waiting, is off.
    for (const char* name : {"Cut1", "Copy1", "Delete3", "Paste1"})
        EXPECT_FALSE(Item(name)->isEnabled()) << name;
}

// One state for Paste, whatever showed it last: a context menu opened with
// an empty clipboard, then a copy, leave every item, button and Ctrl+V able
// to paste, and an emptied clipboard takes them all away.
TEST_F(EditCommandsTest, PastesItemsButtonsAndKeyFollowTheClipboardTogether) {
    const Element cylinder = Symbol("CYL-DA", 60, 60);
    Check(Control().Fit());
    QWidget* view = main_->ActiveDrawingWindow()->Host().View();
    const auto click = [view](QPoint at, Qt::MouseButton button) {
        for (auto [type, held] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(button)},
                                  {QEvent::MouseButtonRelease, Qt::MouseButtons()}}) {
            QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        }
    };
    const auto elements = [this] { return CountOf(*ElementsOf(Control()).Get()); };
    // Every way to paste: the Edit menu, the toolbar, the drawing's context menu and the clipboard
    // page's menu.
    const QStringList items = {"NPaste", "TbtnPaste", "NRightMenuPaste", "Paste1"};
    const auto expectAll = [&](bool enabled, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Command("ActPaste").Enabled, enabled);
        // A hidden item (the context menu's, beside a selection) is disabled by being hidden.
        for (const QString& name : items)
            if (Edit().Item(name)->isVisible()) {
                EXPECT_EQ(Edit().Item(name)->isEnabled(), enabled) << name.toStdString();
            }
    };

    QApplication::clipboard()->clear();
    click(QPoint(5, 5), Qt::LeftButton);
    // A right click on empty space opens the context menu while the clipboard is empty.
    click(QPoint(5, 5), Qt::RightButton);
    QMenu* menu = Edit().PopupMenu1();
    ASSERT_TRUE(menu->isVisible());
    menu->hide();
    // The main window is made active again after the menu, before keys are sent to it.
    QApplication::setActiveWindow(main_.get());
    main_->UpdateCommandStates(false);
    expectAll(false, "nothing to paste");
    const std::int32_t before = elements();
    // With nothing to paste, Ctrl+V adds no element.
    QTest::keyClick(main_.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(elements(), before);

    Select({cylinder.Get()});
    main_->UpdateCommandStates(false);
    // Ctrl+C copies the selected cylinder, after which the clipboard holds a picture.
    QTest::keyClick(main_.get(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasImage()) << "Ctrl+C copied";
    // No state update runs between the copy and this check: the clipboard's change alone enabled
    // every paste.
    expectAll(true, "after a copy, no menu opened since");
    QTest::keyClick(main_.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_GT(elements(), before) << "Ctrl+V pasted";
    main_->UpdateCommandStates(false);
    expectAll(true, "after the states were set again");

    QApplication::clipboard()->clear();
    // Emptying the clipboard takes paste away at once, before any state update.
    expectAll(false, "the clipboard emptied by another program");
    main_->UpdateCommandStates(false);
    expectAll(false, "after the states were set again");
}

} // namespace
} // namespace zor::app::test

namespace zor::app::test {
namespace {

// The symbol tool's hidden control: a selection there offers the connection
// point; losing it returns every drawing window to the select tool.
TEST_F(EditCommandsTest, TheSymbolToolSelectionOffersTheConnectionPointAndLosingItSelects) {
    // The symbol tool's hidden control, with a socket of its own to select.
    TDrawingHost& tool = *main_->SymbolToolVecdraft();
    Element socket;
    Check(tool.Control()->DrawConnectorSocket({20, 20, 0}, socket.Put()));
    // Shown as the symbol tool shows it: a hidden item never reads enabled.
    Command("ActConectionPoint").SetVisible(true);
    QAction* point = Item("TbtnConectionPoint");

    // With Line current, deselecting in the symbol tool's control leaves the connection point
    // disabled and puts every drawing window back on the select tool.
    Item("TbtnLine")->trigger();
    Check(tool.Control()->Select(socket.Get(), vecdraft::saDeselectAll));
    EXPECT_FALSE(point->isEnabled());
    EXPECT_TRUE(Item("TbtnSelect")->isChecked());
    EXPECT_EQ(CurrentTool(main_->ActiveDrawingWindow()->Host()), u"SelectTool");

    Item("TbtnLine")->trigger();
    // Selecting there instead enables the connection point and keeps the line tool.
    Check(tool.Control()->Select(socket.Get(), vecdraft::saSelect));
    EXPECT_TRUE(point->isEnabled());
    EXPECT_TRUE(Item("TbtnLine")->isChecked()) << "a selection keeps the tool";
}

} // namespace
} // namespace zor::app::test

namespace zor::app::test {
namespace {

// Pasted shapes and connectors without a code are numbered as they arrive: a
// code handed out, or brought by an element pasted before, is in use for the
// next, as if the drawing were read again for each.
TEST_F(EditCommandsTest, PastedElementsWithoutCodesAreNumberedOneAfterAnother) {
    // In a new window, a and b get B1 and B2, the copy of B7 keeps its code, and d gets B8, after
    // B7. Duplicated in the same drawing, where B7 is already in use, a gets B8, b B9, the copy
    // keeps B7 and d gets B10; sorted as text, "B10" comes before "B7".
    struct Case {
        const char* item;
        bool newWindow;
        QStringList codes;
    } const cases[] = {
        {"NPaste", true, {"B1", "B2", "B7", "B8"}},
        {"NDuplication", false, {"B10", "B7", "B8", "B9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Each case gets a drawing window of its own.
        main_->NewDrawingWindow();
        const auto uncoded = [this](double x) {
            Element socket = Socket(x, 10);
            // Clearing the properties removes the code the socket was drawn with.
            Check(PropertiesOf(*socket.Get())->Clear());
            return socket;
        };
        // Drawn and selected in this order: a, b, the socket coded B7, then d.
        const Element a = uncoded(10), b = uncoded(30), c7 = Socket(50, 10, QStringLiteral("B7")), d = uncoded(70);
        Select({a.Get(), b.Get(), c7.Get(), d.Get()});
        main_->UpdateCommandStates(false);
        Item("NCopy")->trigger();
        if (c.newWindow)
            main_->NewDrawingWindow();
        main_->UpdateCommandStates(false);
        // Whether paste is offered is another test's; here the numbering counts.
        Command("ActPaste").SetEnabled(true);
        Item(c.item)->trigger();
        QStringList codes;
        for (const Element& element : Selected())
            codes << Code(*element.Get());
        codes.sort();
        EXPECT_EQ(codes, c.codes);
    }
}

} // namespace
} // namespace zor::app::test

namespace zor::app::test {
namespace {

// Undo and redo answer the program's own keys and the platform's usual ones,
// and their menu items name them all.
TEST_F(EditCommandsTest, UndoAndRedoAnswerTheirOwnAndThePlatformsKeys) {
    const auto elements = [this] { return CountOf(*ElementsOf(Control()).Get()); };
    // The states are set and the idle update runs before each key, so undo and redo are enabled
    // for what was just drawn.
    const auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        main_->UpdateCommandStates(false);
        main_->Commands().UpdateAll();
        QTest::keyClick(main_.get(), key, modifiers);
    };
    struct Keys {
        const char* what;
        Qt::Key undo;
        Qt::Key redo;
        Qt::KeyboardModifiers redoModifiers;
    } const cases[] = {{"Ctrl+U, Ctrl+R", Qt::Key_U, Qt::Key_R, Qt::ControlModifier},
                       {"Ctrl+Z, Ctrl+Y", Qt::Key_Z, Qt::Key_Y, Qt::ControlModifier},
                       {"Ctrl+Z, Ctrl+Shift+Z", Qt::Key_Z, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}};
    for (const Keys& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case draws one socket, so one undo takes exactly that socket away.
        Socket(20, 20);
        const std::int32_t drawn = elements();
        press(c.undo, Qt::ControlModifier);
        EXPECT_EQ(elements(), drawn - 1) << "undone";
        press(c.redo, c.redoModifiers);
        EXPECT_EQ(elements(), drawn) << "redone";
    }
    // The menu item lists all of its keys after a tab, the program's own key first.
    EXPECT_TRUE(Item("NUndo")->text().endsWith(QStringLiteral("\tCtrl+U, Ctrl+Z"))) << Item("NUndo")->text().toStdString();
    EXPECT_TRUE(Item("NRedo")->text().endsWith(QStringLiteral("\tCtrl+R, Ctrl+Y, Ctrl+Shift+Z")))
        << Item("NRedo")->text().toStdString();
    QMenu* edit = main_->Frame()->Menu(QStringLiteral("NEdit"));
    edit->popup(QPoint(20, 20));
    SaveShot(*edit, "edit_menu_undo_keys");
    edit->hide();
}

} // namespace
} // namespace zor::app::test

namespace zor::app::test {
namespace {

// Insert > Text, a click on the drawing and typing: the text is placed
// where the click was, without a box being dragged first.
TEST_F(EditCommandsTest, AClickWithTheTextToolPlacesATextThere) {
    QWidget* view = main_->ActiveDrawingWindow()->Host().View();
    const auto click = [view](QPoint at) {
        for (auto [type, held] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                                  {QEvent::MouseButtonRelease, Qt::MouseButtons()}}) {
            QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        }
    };
    const std::int32_t before = CountOf(*ElementsOf(Control()).Get());
    Item("NText")->trigger();
    // The click at (120, 100) opens the in-place editor with its top-left corner exactly there.
    click(QPoint(120, 100));
    auto* editor = view->findChild<QPlainTextEdit*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible()) << "the click opened the editor";
    EXPECT_EQ(editor->geometry().topLeft(), QPoint(120, 100));
    QTest::keyClicks(editor, QStringLiteral("Cylinder 1A1"));
    // A click elsewhere ends the editing: the editor is then hidden or empty, and the text is one
    // new element.
    click(QPoint(300, 300));
    EXPECT_FALSE(editor->isVisible() && !editor->toPlainText().isEmpty());
    EXPECT_EQ(CountOf(*ElementsOf(Control()).Get()), before + 1);
}

} // namespace
} // namespace zor::app::test

namespace zor::app::test {
namespace {

// The parts list's command is offered while the drawing holds a parts list and
// checked while the lists show, as the idle update finds it whatever changed
// the drawing; its menu item goes off with it.
TEST_F(EditCommandsTest, ThePartsListCommandFollowsTheDrawingsListsAtIdle) {
    TCommand& command = Command("ActShowPartsList");
    QAction* item = Item("NAccessList");
    com::ComPtr<vecdraft::IGridElement> grid;
    // Sets the control's property directly, without going through the command.
    const auto shown = [this](bool on) {
        Check(Control().put_ElementListGridVisible(on ? com::VARIANT_TRUE : com::VARIANT_FALSE));
    };
    // The states expected after each step and the idle update. Deleting the parts list disables
    // the command and its item, while Checked keeps its last value.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool enabled, checked, itemEnabled;
    } const steps[] = {
        {"a parts list drawn",
         [&] {
             Symbol("CYL-DA", 20, 20, QStringLiteral("A1"));
             Check(Control().DrawElementListGrid({50, 50, 0}, grid.Put()));
             shown(true);
         },
         true, true, true},
        {"the lists hidden by the control", [&] { shown(false); }, true, false, true},
        {"the lists shown from the menu", [&] { item->trigger(); }, true, true, true},
        {"the parts list deleted",
         [&] {
             Check(Control().Select(grid.Get(), vecdraft::saDeselectAll));
             Check(Control().Select(grid.Get(), vecdraft::saSelect));
             Check(Control().Delete());
         },
         false, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // Only the idle update runs, so the command has to find each change by itself.
        main_->Commands().UpdateAll();
        EXPECT_EQ(command.Enabled, step.enabled);
        EXPECT_EQ(command.Checked, step.checked);
        EXPECT_EQ(item->isEnabled(), step.itemEnabled);
    }
}

} // namespace
} // namespace zor::app::test
