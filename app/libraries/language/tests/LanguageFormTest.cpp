/*
 * Builds a form with one named component of each supported kind and runs LoadFormLanguage on it.
 * Each component first gets the text "old", so what the language file changes and what it leaves
 * alone can be told apart. The language files are written into a TempLanguageFolder, which lives
 * as long as the test. TestForm::Get finds a component by its type and object name. Other tests
 * cover the font alone, the centring of list-view columns with blanks measured by a fixed
 * measurer, a component that throws, a huge line count, and how LabelText treats '&'.
 */
#include "LanguageFolder.h"

#include "language/LanguageForm.h"
#include "skin/ChildrenOfType.h"
#include "skin/SkinButton.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace zor::app {
namespace {

// Creates a child of parent, owned by it through QObject parenting, and names it. The object names
// are what the language file's keys refer to.
template <class T>
T* Add(QWidget* parent, const char* name) {
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A form with one component of each kind, its built-in texts all "old".
struct TestForm {
    // The test's form; its object name "frmTest" selects the [frmTest] section.
    QWidget form;
    TestForm() {
        form.setObjectName("frmTest");
        auto* layout = new QVBoxLayout(&form);
        // Only Label1 and Label2 sit in the layout. LabelFree stays outside it, so the test can
        // check that it is resized to its new text.
        for (const char* name : {"Label1", "Label2"})
            layout->addWidget(Add<QLabel>(&form, name));
        Add<QLabel>(&form, "LabelFree");
        // A skinned button is expected to take Caption and Hint just like a plain button does.
        Add<TSkinButton>(&form, "SkinButton1")->SetSkinButtonStyle(TSkinButtonStyle::sbsBtn);
        Add<QPushButton>(&form, "Button1");
        Add<QToolButton>(&form, "SpeedButton1");
        Add<QRadioButton>(&form, "Radio1");
        Add<QCheckBox>(&form, "Check1");
        Add<QGroupBox>(&form, "Group1")->setTitle("old");
        QWidget* frame = Add<QWidget>(&form, "Frame1");
        // FrameLabel sits two levels below the form, under an unnamed widget. It is still expected
        // to read the form's own section.
        Add<QLabel>(Add<QWidget>(frame, ""), "FrameLabel");
        Add<QFrame>(&form, "Panel1");
        Add<QLineEdit>(&form, "Edit1")->setText("old");
        Add<QSpinBox>(&form, "Spin1");
        Add<QTextEdit>(&form, "Rich1");
        Add<QTableWidget>(&form, "Grid1");
        for (const char* name : {"mem2Welcome", "Memo1"})
            Add<QPlainTextEdit>(&form, name)->setPlainText("old");
        for (const char* name : {"cbbArea", "CmbVerticalAlign", "ComboOther"})
            Add<QComboBox>(&form, name)->addItems({"old", "old"});
        // Index 1 is chosen so the test can check that translating the items keeps the current
        // choice.
        Get<QComboBox>("ComboOther")->setCurrentIndex(1);
        auto* tabs = Add<QTabBar>(&form, "Tabs1");
        tabs->addTab("old");
        tabs->addTab("old");
        // A form of its own placed in this one, as a docked form.
        Add<QLabel>(Add<QWidget>(&form, "frmDocked"), "DockedLabel");
        auto* list = Add<QTreeWidget>(&form, "ListView1");
        list->setHeaderLabels({"old", "old"});
        // Column 1 of each row holds "old", so SubItems[0] of row 1 is expected to fill text(1).
        list->addTopLevelItems({new QTreeWidgetItem({"a", "old"}), new QTreeWidgetItem({"b", "old"})});
        auto* menu = Add<QMenu>(&form, "mnuFile");
        menu->setTitle("old");
        Add<QAction>(menu, "mnuOpen")->setText("old");
        Add<QAction>(&form, "actSave")->setText("old");
        // The texts are set only after all the components exist, so that every label and button,
        // the skinned one included, starts from "old".
        for (QObject* o : form.findChildren<QObject*>()) {
            if (auto* label = qobject_cast<QLabel*>(o))
                label->setText("old");
            if (auto* button = qobject_cast<QAbstractButton*>(o))
                button->setText("old");
        }
    }
    template <class T>
    T* Get(const char* name) const {
        // Looks up a descendant of the form by type and object name through ChildOfType.
        return ChildOfType<T>(form, QString::fromLatin1(name));
    }
};

// [Font] gives the face every component should take. The [frmTest] keys use "Component.Property",
// and items use "[index]". The test expects Edit1.Caption and Memo1's lines to be ignored, and
// DockedLabel to read [frmDocked] instead of this section.
constexpr const char* kTestFile = R"([Font]
Name=Test Face
CharSet=134
[frmTest]
Label1.Caption=Save && &Close
Label1.Hint=label hint
LabelFree.Caption=a much longer caption than before
SkinButton1.Caption=skinned
SkinButton1.Hint=skin hint
Button1.Caption=&Push
SpeedButton1.Caption=speed
Radio1.Caption=radio
Check1.Caption=check
Group1.Caption=group
FrameLabel.Caption=in the frame
Panel1.Hint=panel hint
Edit1.Caption=never
mem2Welcome.Lines.Count=2
mem2Welcome.Lines.Strings[0]=first
mem2Welcome.Lines.Strings[1]=second
Memo1.Lines.Count=1
Memo1.Lines.Strings[0]=never
cbbArea.Items.Strings[0]=Asia
cbbArea.Items.Strings[2]=Europe
CmbVerticalAlign.Items.Strings[1]=Middle
ComboOther.Items.Strings[0]=other
Tabs1.Tabs.Strings[1]=second tab
DockedLabel.Caption=not the docked form's
ListView1.Column[1].Caption=Value
ListView1.Items.Item[1].SubItems[0]=second row
mnuFile.Caption=File
mnuOpen.Caption=&Open
mnuOpen.Hint=open hint
actSave.Caption=Save
[frmDocked]
DockedLabel.Caption=docked
)";

TEST(LanguageFormTest, TranslatesEveryKindOfComponent) {
    const test::TempLanguageFolder folder;
    folder.Write("German", kTestFile);
    TestForm t;
    LoadFormLanguage(&t.form, "German");

    // Each case has a label for the failure message, a getter that runs after the load, and the
    // text it should give.
    struct Case {
        const char* what;
        std::function<QString()> actual;
        QString expected;
    } const cases[] = {
        {"label, '&' as a label shows it", [&] { return t.Get<QLabel>("Label1")->text(); }, "Save & Close"},
        {"label hint", [&] { return t.Get<QLabel>("Label1")->toolTip(); }, "label hint"},
        {"label without keys", [&] { return t.Get<QLabel>("Label2")->text(); }, "old"},
        {"skinned button", [&] { return t.Get<QAbstractButton>("SkinButton1")->text(); }, "skinned"},
        {"skinned button hint", [&] { return t.Get<QAbstractButton>("SkinButton1")->toolTip(); }, "skin hint"},
        {"push button keeps its mnemonic", [&] { return t.Get<QAbstractButton>("Button1")->text(); }, "&Push"},
        {"speed button", [&] { return t.Get<QAbstractButton>("SpeedButton1")->text(); }, "speed"},
        {"radio button", [&] { return t.Get<QAbstractButton>("Radio1")->text(); }, "radio"},
        {"check box", [&] { return t.Get<QAbstractButton>("Check1")->text(); }, "check"},
        {"group box", [&] { return t.Get<QGroupBox>("Group1")->title(); }, "group"},
        {"a frame's component, with the form's section", [&] { return t.Get<QLabel>("FrameLabel")->text(); },
         "in the frame"},
        {"panel hint", [&] { return t.Get<QFrame>("Panel1")->toolTip(); }, "panel hint"},
        {"edit: font only", [&] { return t.Get<QLineEdit>("Edit1")->text(); }, "old"},
        {"named memo", [&] { return t.Get<QPlainTextEdit>("mem2Welcome")->toPlainText(); }, "first\nsecond"},
        {"other memo", [&] { return t.Get<QPlainTextEdit>("Memo1")->toPlainText(); }, "old"},
        {"another combo's item", [&] { return t.Get<QComboBox>("ComboOther")->itemText(0); }, "other"},
        {"another combo's item without key", [&] { return t.Get<QComboBox>("ComboOther")->itemText(1); }, "old"},
        {"another combo keeps its choice",
         [&] { return QString::number(t.Get<QComboBox>("ComboOther")->currentIndex()); }, "1"},
        {"tab", [&] { return t.Get<QTabBar>("Tabs1")->tabText(1); }, "second tab"},
        {"tab without key", [&] { return t.Get<QTabBar>("Tabs1")->tabText(0); }, "old"},
        {"a form placed in the form, with its own section", [&] { return t.Get<QLabel>("DockedLabel")->text(); },
         "docked"},
        {"list view sub-item", [&] { return t.Get<QTreeWidget>("ListView1")->topLevelItem(1)->text(1); },
         "second row"},
        {"list view sub-item without key", [&] { return t.Get<QTreeWidget>("ListView1")->topLevelItem(0)->text(1); },
         "old"},
        {"menu", [&] { return t.Get<QMenu>("mnuFile")->title(); }, "File"},
        {"menu item", [&] { return t.Get<QAction>("mnuOpen")->text(); }, "&Open"},
        {"menu item hint", [&] { return t.Get<QAction>("mnuOpen")->toolTip(); }, "open hint"},
        {"action", [&] { return t.Get<QAction>("actSave")->text(); }, "Save"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual(), c.expected) << c.what;

    // cbbArea began with two items; the file gives only [0] and [2]. The test expects five items,
    // with a single blank wherever no text was given.
    QStringList area;
    for (int i = 0; i < t.Get<QComboBox>("cbbArea")->count(); ++i)
        area << t.Get<QComboBox>("cbbArea")->itemText(i);
    EXPECT_EQ(area, QStringList({"Asia", " ", "Europe", " ", " "}));
    // CmbVerticalAlign had two items, and its key [1] is expected to leave it with three.
    EXPECT_EQ(t.Get<QComboBox>("CmbVerticalAlign")->count(), 3);
    EXPECT_EQ(t.Get<QComboBox>("CmbVerticalAlign")->itemText(1), "Middle");
    // trimmed() is needed because column captions may be centred with leading blanks (see
    // ListViewColumnsAreCentredWithBlanks).
    EXPECT_EQ(t.Get<QTreeWidget>("ListView1")->headerItem()->text(1).trimmed(), "Value");

    // Both the form and every kind of component, edits and grids among them, are expected to take
    // the face from [Font].
    EXPECT_EQ(t.form.font().family(), "Test Face");
    for (const char* name : {"Label1", "SkinButton1", "Group1", "Edit1", "Grid1", "mem2Welcome", "ListView1"})
        EXPECT_EQ(t.Get<QWidget>(name)->font().family(), "Test Face") << name;
    const QLabel* free = t.Get<QLabel>("LabelFree");
    // LabelFree has no layout to size it, so the load itself must widen it to fit the longer
    // caption.
    EXPECT_GE(free->width(), free->sizeHint().width()) << "a label outside a layout fits its new text";
}

TEST(LanguageFormTest, AFileWithoutTheFormsSectionStillGivesTheFont) {
    const test::TempLanguageFolder folder;
    // The file has [Font] but only another form's section, so the texts stay while the font still
    // changes.
    folder.Write("French", "[Font]\nName=Only Font\n[frmOther]\nLabel1.Caption=not this form\n");
    TestForm t;
    LoadFormLanguage(&t.form, "French");
    EXPECT_EQ(t.Get<QLabel>("Label1")->text(), "old");
    EXPECT_EQ(t.Get<QAbstractButton>("Button1")->text(), "old");
    EXPECT_EQ(t.Get<QLabel>("Label1")->font().family(), "Only Font");

    folder.Write("Spanish", "[Font]\nName=\n");
    // Neither a missing file nor an empty Name may reset the face, so the one from the French load
    // must stay.
    for (const char* language : {"Italian" /* no file at all */, "Spanish" /* an empty face */}) {
        LoadFormLanguage(&t.form, language);
        EXPECT_EQ(t.form.font().family(), "Only Font") << language;
    }
    EXPECT_EQ(t.Get<QLabel>("Label1")->text(), "old");
}

// Gives fixed widths so the centring can be worked out by hand: a blank is 4, "Forty" is 40, and
// any other text is 1000.
class FixedMeasurer final : public ICaptionMeasurer {
public:
    int TextWidth(const QFont&, const QString& text) const override {
        return text == " " ? 4 : text == "Forty" ? 40 : 1000;
    }
};

// The blanks expected below assume this measurer is the one used while scope is alive.
TEST(LanguageFormTest, ListViewColumnsAreCentredWithBlanks) {
    const test::TempLanguageFolder folder;
    folder.Write("English", "[frmTest]\nListView1.Column[0].Caption=Forty\n");
    const FixedMeasurer measurer;
    const TCaptionMeasurerScope scope(measurer);
    TestForm t;
    auto* list = t.Get<QTreeWidget>("ListView1");
    // Column 0 is set to 100 wide before the load, so the room left around "Forty" is known.
    list->setColumnWidth(0, 100);
    LoadFormLanguage(&t.form, "English");
    // Per the test's note, 56 / 4 gives 14 blank widths, and half of that, 7, goes in front of the
    // caption.
    EXPECT_EQ(list->headerItem()->text(0), QString(7, ' ') + "Forty") << "trunc(56 / 4 / 2) blanks";
    // "old" measures 1000, wider than the column, so it is left uncentred.
    EXPECT_EQ(list->headerItem()->text(1), "old") << "too wide to centre";
    LoadFormLanguage(&t.form, "English");
    // The blanks come from the file's "Forty" each time, so a second load gives 7 again, not 14.
    EXPECT_EQ(list->headerItem()->text(0), QString(7, ' ') + "Forty") << "a second translation adds none";
}

TEST(LanguageFormTest, AFailingComponentIsSkipped) {
    const test::TempLanguageFolder folder;
    // actBad lies between Label1 and actSave, so the test can check that the components after a
    // failure are still translated.
    folder.Write("English", "[frmTest]\nLabel1.Caption=one\nactBad.Caption=bad\nactSave.Caption=two\n");
    TestForm t;
    auto* bad = new QAction(&t.form);
    bad->setObjectName("actBad");
    // Setting actBad's text emits changed, and that throws inside the load.
    QObject::connect(bad, &QAction::changed, [] { throw std::runtime_error("cannot"); });
    // Created before actSave would be: move it in front.
    delete t.Get<QAction>("actSave");
    auto* save = Add<QAction>(&t.form, "actSave");
    LoadFormLanguage(&t.form, "English");
    EXPECT_EQ(t.Get<QLabel>("Label1")->text(), "one");
    EXPECT_EQ(save->text(), "two");
}

TEST(LanguageFormTest, AHugeLineCountReturnsAtOnce) {
    const test::TempLanguageFolder folder;
    folder.Write("English", "[frmTest]\nmem2Welcome.Lines.Count=2000000000\n"
                            "mem2Welcome.Lines.Strings[0]=a\nmem2Welcome.Lines.Strings[1]=b\n"
                            "mem2Welcome.Lines.Strings[3]=after a gap\n");
    TestForm t;
    const auto start = std::chrono::steady_clock::now();
    LoadFormLanguage(&t.form, "English");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Reading stops at the first missing line, so the line after the gap is not used.
    EXPECT_EQ(t.Get<QPlainTextEdit>("mem2Welcome")->toPlainText(), "a\nb");
}

TEST(LanguageFormTest, LabelTextHidesASingleAmpersand) {
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {{"&File", "File"}, {"a && b", "a & b"}, {"&&&x", "&x"}, {"end&", "end"}, {"", ""}, {"&&", "&"}};
    for (const auto& c : cases)
        EXPECT_EQ(LabelText(c.caption), c.shown) << c.caption;
}

} // namespace
} // namespace zor::app
