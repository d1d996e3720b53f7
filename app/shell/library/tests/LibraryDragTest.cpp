/*
 * Tests for dragging library entries into drawings: symbols, circuits and parts travel from the
 * library panes into drawing windows through counting runners. Each runner copies the target and
 * path of a scripted runner aimed at one window. A run count of zero tells a refused drag from one
 * that started, and the elements then in the window's control show what arrived. Symbol entries
 * are reached by selecting class C111 in the symbol tree, which refills the symbol list, and then
 * finding the entry by its text.
 */
#include "LibraryPanesFixture.h"
#include "MainFrame.h"

#include "ProcessStateScope.h"
#include "language/LanguageStrings.h"

#include <QListView>
#include <QLabel>
#include <QMdiArea>

#include <cstring>

namespace zor::app::test {
namespace {

// Counts each Run before deferring to the scripted base, so a test can tell a drag refused before
// it started (runs stays 0) from one that ran.
class CountingRunner : public dragdrop::test::ScriptedDragRunner {
public:
    int runs = 0;
    Qt::DropAction Run(QWidget* source, std::unique_ptr<QMimeData> data, Qt::DropActions actions,
                       const Feedback& feedback) override {
        ++runs;
        return ScriptedDragRunner::Run(source, std::move(data), actions, feedback);
    }
};

class LibraryDragTest : public LibraryPanesTest {
protected:
    // The counting runner takes over the target and path of the scripted runner made for window,
    // so its drops land in that window.
    std::shared_ptr<CountingRunner> Into(TFrmDrawCAD& window) {
        auto runner = std::make_shared<CountingRunner>();
        const auto scripted = RunnerInto(window);
        runner->Target = scripted->Target;
        runner->Path = scripted->Path;
        return runner;
    }
    // Selecting node C111 refills ListView1. The search is linear by text and gives null when no
    // entry has that name.
    QListWidgetItem* Symbol(TLibraryPanes& panes, const QString& addName) {
        panes.TreeView1->setCurrentItem(Node(panes.TreeView1, QStringLiteral("C111")));
        for (int i = 0; i < panes.ListView1->count(); ++i)
            if (panes.ListView1->item(i)->text() == addName)
                return panes.ListView1->item(i);
        return nullptr;
    }
    static QString CodeOf(const com::ComPtr<vecdraft::IElement>& element) { return Code(*element.Get()); }
    // The symbols among the top-level elements; their connection points bring connectors.
    static std::vector<com::ComPtr<vecdraft::IElement>> Symbols(vecdraft::IVecdraft& control) {
        std::vector<com::ComPtr<vecdraft::IElement>> symbols;
        for (auto& element : TopLevel(control))
            if (KindOf(*element.Get()) == vecdraft::etElement)
                symbols.push_back(element);
        return symbols;
    }
};

TEST_F(LibraryDragTest, ASymbolLandsOnAnyWindowWithItsPropertiesAndThatDrawingsNextCode) {
    const auto main = ShownWithLibrary();
    TLibraryPanes& panes = Panes(*main);
    TFrmDrawCAD& first = *main->ActiveDrawingWindow();
    TFrmDrawCAD& second = *main->NewDrawingWindow();
    // Tiling and then Idle lay out both windows before any drag begins.
    main->MdiArea()->tileSubWindows();
    Idle();
    QListWidgetItem* item = Symbol(panes, QStringLiteral("Double-acting cylinder"));
    ASSERT_TRUE(item);

    // Pressed and moved the drag distance on the list, as a user drags.
    auto runner = Into(second);
    panes.SetDragRunner(runner);
    panes.ListView1->setCurrentItem(item);
    QWidget* viewport = panes.ListView1->viewport();
    const QPoint at = panes.ListView1->visualItemRect(item).center();
    // A 1-pixel move stays under startDragDistance, so it must not start a drag. The next move
    // goes startDragDistance + 2 beyond the press and must start exactly one.
    Mouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(viewport, QEvent::MouseMove, at + QPoint(1, 0));
    EXPECT_EQ(runner->runs, 0) << "a press alone is a click";
    Mouse(viewport, QEvent::MouseMove, at + QPoint(QApplication::startDragDistance() + 2, 0));
    Mouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    EXPECT_EQ(runner->runs, 1);
    // Exactly one symbol element, so connectors alone do not satisfy the count.
    ASSERT_EQ(Symbols(second.Control()).size(), 1u);
    const auto symbol = Symbols(second.Control()).front();
    const auto properties = PropertiesOf(*symbol.Get());
    for (const QString& name : {QStringLiteral("Model_Id"), QStringLiteral("Series_Id"), GPropertyCode, GPropertyName,
                                GPropertyModel, GPropertyComment, GPropertySymbolID})
        EXPECT_TRUE(HasProperty(*properties.Get(), name)) << name.toStdString();
    // The first symbol in an empty drawing is numbered A1. The direct drag below must give A2, the
    // drawing's next code.
    EXPECT_EQ(CodeOf(symbol), QStringLiteral("A1"));
    EXPECT_EQ(PropertyText(*properties.Get(), GPropertySymbolID), QStringLiteral("CYL-DA"));

    // Calling ListView1Drag directly skips the mouse gesture but goes through the same runner.
    EXPECT_TRUE(panes.ListView1Drag(item));
    EXPECT_EQ(CodeOf(Symbols(second.Control()).back()), QStringLiteral("A2"));
    for (const auto& dropped : Symbols(second.Control())) {
        com::VARIANT_BOOL listed = com::VARIANT_FALSE;
        Check(dropped->get_ShowInDetailList(&listed));
        EXPECT_NE(listed, com::VARIANT_FALSE) << "in the parts list";
    }
    // Onto the inactive window: numbered from its own drawing.
    ASSERT_EQ(main->ActiveDrawingWindow(), &second);
    panes.SetDragRunner(Into(first));
    EXPECT_TRUE(panes.ListView1Drag(item));
    ASSERT_EQ(Symbols(first.Control()).size(), 1u);
    EXPECT_EQ(CodeOf(Symbols(first.Control()).front()), QStringLiteral("A1"));
}

TEST_F(LibraryDragTest, CircuitsArriveAsTheirElementsAndPartsKeepTheirOwnProperties) {
    const auto main = ShownWithLibrary();
    TLibraryPanes& panes = Panes(*main);
    TFrmDrawCAD& window = *main->ActiveDrawingWindow();
    panes.SetDragRunner(Into(window));

    // A symbol first leaves its properties in the control.
    EXPECT_TRUE(panes.ListView1Drag(Symbol(panes, QStringLiteral("Double-acting cylinder"))));
    std::size_t count = TopLevel(window.Control()).size();

    // The class id is tried first as a 64-bit value and then as a plain int, so the lookup holds
    // whichever type the tree stored.
    QTreeWidgetItem* circuits = Node(panes.tvCircuitClass, QVariant::fromValue<qint64>(2));
    if (!circuits)
        circuits = Node(panes.tvCircuitClass, QVariant(2));
    ASSERT_TRUE(circuits);
    panes.tvCircuitClass->setCurrentItem(circuits);
    ASSERT_GT(panes.lvCircuit->model()->rowCount(), 0);
    EXPECT_TRUE(panes.lvCircuitDrag(panes.lvCircuit->model()->index(0, 0)));
    io::MemoryStream circuit;
    // The circuit's stored bytes are loaded by the row id that the list keeps under Qt::UserRole.
    ASSERT_TRUE(database_.LoadCircuitDataByRowID(panes.lvCircuit->model()->index(0, 0).data(Qt::UserRole).toLongLong(),
                                                 circuit));
    std::uint32_t trees = 0;
    // A raw 32-bit count is copied from the stored bytes in host byte order. It is compared below
    // with the number of members in the dropped group.
    std::memcpy(&trees, circuit.Bytes().data() + 20, sizeof trees);
    // The control groups a dropped list of several trees.
    ASSERT_EQ(TopLevel(window.Control()).size(), count + 1);
    com::ComPtr<vecdraft::IElements> members;
    Check(TopLevel(window.Control()).back()->get_Elements(members.Put()));
    ASSERT_TRUE(members);
    EXPECT_EQ(CountOf(*members.Get()), std::int32_t(trees)) << "each of the circuit's elements";
    count = TopLevel(window.Control()).size();

    QTreeWidgetItem* parts = Node(panes.tvPartClass, QStringLiteral("P1"));
    ASSERT_TRUE(parts);
    panes.tvPartClass->setCurrentItem(parts);
    ASSERT_GT(panes.lvParts->model()->rowCount(), 0);
    EXPECT_TRUE(panes.lvPartsDrag(panes.lvParts->model()->index(0, 0)));
    // The part is the newest top-level element, and its symbol id must not be the cylinder's from
    // the first drop.
    const auto all = TopLevel(window.Control());
    ASSERT_EQ(all.size(), count + 1);
    const auto part = PropertiesOf(*all.back().Get());
    EXPECT_NE(PropertyText(*part.Get(), GPropertySymbolID), QStringLiteral("CYL-DA"))
        << "the symbol's properties stay with the symbol's bytes";
}

TEST_F(LibraryDragTest, NothingIsDraggedOrSetWithoutAWindowItemOrData) {
    // Two entries are added to class C111 after the existing ones. One has a picture but no
    // element data, and the other has data that does not read as elements.
    Sql({QStringLiteral("INSERT INTO SYMBOL_DB (SYMBOL_ID, name_add_English, SYMBOL_IMAGE) SELECT "
                        "'PICTURE-ONLY', 'Picture only', SYMBOL_IMAGE FROM SYMBOL_DB WHERE SYMBOL_ID = 'CYL-DA'"),
         QStringLiteral("INSERT INTO SYMBOL_CLASS_DB (SYMBOL_ID, CLASS_ID, SYMBOL_INDEX) VALUES ('PICTURE-ONLY', "
                        "'C111', 9)"),
         QStringLiteral("INSERT INTO SYMBOL_DB (SYMBOL_ID, name_add_English, SYMBOL_DATA) VALUES ('DAMAGED', 'Damaged', "
                        "x'00112233445566778899aabbccddeeff0100000005')"),
         QStringLiteral("INSERT INTO SYMBOL_CLASS_DB (SYMBOL_ID, CLASS_ID, SYMBOL_INDEX) VALUES ('DAMAGED', "
                        "'C111', 10)")});
    const auto main = ShownWithLibrary();
    TLibraryPanes& panes = Panes(*main);
    TFrmDrawCAD& window = *main->ActiveDrawingWindow();
    const struct {
        const char* what;
        const char* item;
        bool preview;
    } cases[] = {
        {"preview", "Double-acting cylinder", true},
        {"no item", nullptr, false},
        {"no element data", "Picture only", false},
        {"damaged element data", "Damaged", false},
    };
    // Every case must be refused without running the runner and without leaving anything for the
    // control to drop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto runner = Into(window);
        panes.SetDragRunner(runner);
        // Preview is switched on only in the first case and reset after each case, so it cannot
        // refuse the later ones.
        window.SetPreview(c.preview);
        QListWidgetItem* item = c.item ? Symbol(panes, QString::fromLatin1(c.item)) : nullptr;
        ASSERT_EQ(item != nullptr, c.item != nullptr);
        EXPECT_FALSE(panes.ListView1Drag(item));
        window.SetPreview(false);
        EXPECT_EQ(runner->runs, 0);
        com::ComPtr<vecdraft::IElement> dropped;
        // An explicit drop on the control yields nothing, which shows the refused drag left no
        // templet behind.
        Check(window.Control().Drop({100, 100, 0}, dropped.Put()));
        EXPECT_FALSE(dropped) << "no templet was set";
    }
    EXPECT_TRUE(TopLevel(window.Control()).empty());
    QLabel& hint = *main->Frame()->Label(QStringLiteral("labHint"));
    // The hint still shows the last case's refusal, the damaged entry's, in English.
    EXPECT_EQ(hint.text(), QStringLiteral("The symbol Damaged cannot be read."));
    {
        // Inside this scope the same refusal is reported in German. The English language comes
        // back when the scope ends.
        const zor::test::ValueScope<QString> language{GLanguageName, QStringLiteral("German")};
        EXPECT_FALSE(panes.ListView1Drag(Symbol(panes, QStringLiteral("Damaged"))));
        EXPECT_EQ(hint.text(), QStringLiteral("Das Symbol Damaged kann nicht gelesen werden.")) << "in the user's language";
    }

    // The item is fetched while windows exist. After all windows close, the drag finds no target
    // window and the runner is never started.
    QListWidgetItem* item = Symbol(panes, QStringLiteral("Double-acting cylinder"));
    main->MdiArea()->closeAllSubWindows();
    Idle();
    ASSERT_FALSE(main->ActiveDrawingWindow());
    auto runner = std::make_shared<CountingRunner>();
    panes.SetDragRunner(runner);
    EXPECT_FALSE(panes.ListView1Drag(item));
    EXPECT_EQ(runner->runs, 0);
}

} // namespace
} // namespace zor::app::test
