/*
 * Tests the part-list column dialog by driving it as a user would, then checking the four name
 * lists it fills for its window: added, deleted, renamed (as old-new pairs) and read-only.
 * PartListDriver hands those lists to the dialog, seeds it with checked columns, and builds Add,
 * Rename and Delete from the dialog's own handlers, while message-box runners answer its
 * questions. PartListModelTest replays the lists onto the properties of two drawn elements and
 * checks that each sequence of edits and confirmations ends with the expected names and values.
 * Other tests cover the column buttons, the sorting controls, the delete question in each
 * language, and rebinding the lists to another window.
 */
#include "TestControlHost.h"

#include "dialogs/PartList.h"
#include "dialogs/ShapInfo.h"
#include "language/ColorCombo.h"
#include "language/LanguageFile.h"
#include "language/LanguageKeys.h"
#include "language/LanguageStrings.h"
#include "language/SafeFormat.h"
#include "language/MessageDlg.h"
#include "skin/SkinButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace zor::app {
namespace {

// Message-box runner that counts each question and returns the Yes button, so deletions go ahead
// without a real box appearing.
class AnswerYes : public IMessageBoxRunner {
public:
    QAbstractButton* Run(QMessageBox& box) override {
        ++asked;
        return box.button(QMessageBox::Yes);
    }
    int asked = 0;
};

// A window's four lists and the dialog driven as a user drives it.
class PartListDriver {
public:
    // The dialog is given pointers to the four lists in the order added, deleted, renamed,
    // read-only. Each seeded column is user-checkable and starts checked.
    explicit PartListDriver(QStringList columns, QStringList readOnly = {}) : readOnly_(std::move(readOnly)) {
        dialog_->SetNames({&added_, &deleted_, &renamed_, &readOnly_});
        for (const QString& name : columns) {
            auto* item = new QListWidgetItem(name, dialog_->CheckListBox1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    }
    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < dialog_->CheckListBox1->count(); ++i)
            items << dialog_->CheckListBox1->item(i)->text();
        return items;
    }
    void Select(const QString& name) { dialog_->CheckListBox1->setCurrentRow(static_cast<int>(Items().indexOf(name))); }
    // Double-clicking opens the inline editor on the current row, and Edit1Exit commits its text,
    // so every name change takes the same path as a user's edit.
    void Edit(const QString& text) {
        dialog_->CheckListBox1DblClick();
        dialog_->Edit1->setText(text);
        dialog_->Edit1Exit();
    }
    void Add(const QString& name) {
        dialog_->btnAddClick();
        Edit(name);
    }
    void Rename(const QString& from, const QString& to) {
        Select(from);
        Edit(to);
    }
    void Delete(const QString& name) {
        Select(name);
        dialog_->btnDeleteClick();
    }

    // Declared first, so the dialog exists before the constructor body hands it the lists.
    std::unique_ptr<TFrmPartList> dialog_{CreateForm<TFrmPartList>()};
    QStringList added_, deleted_, renamed_, readOnly_;
    AnswerYes yes_;
    // Declared after yes_, so the runner it installs is already built; while the driver lives,
    // questions go to yes_ unless a later scope takes over.
    TMessageBoxRunnerScope scope_{yes_};
};

TEST(PartListTest, ColumnButtonsAndSorting) {
    PartListDriver driver({"A", "B", "C"}, {"B"});
    TFrmPartList& dialog = *driver.dialog_;
    driver.Select("A");
    // A is already first, so Up leaves the order alone, and Down on the last row does the same. Up
    // on C then swaps it with B, and the selection stays on C.
    dialog.btnUpClick();
    EXPECT_EQ(driver.Items(), (QStringList{"A", "B", "C"}));
    driver.Select("C");
    dialog.btnDownClick();
    EXPECT_EQ(driver.Items(), (QStringList{"A", "B", "C"}));
    dialog.btnUpClick();
    EXPECT_EQ(driver.Items(), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(dialog.CheckListBox1->currentItem()->text(), "C");

    driver.Select("B");
    // B was passed in the read-only list, so Delete is disabled while B is selected and enabled
    // again for A.
    EXPECT_FALSE(dialog.btnDelete->isEnabled()) << "read-only";
    driver.Select("A");
    EXPECT_TRUE(dialog.btnDelete->isEnabled());

    dialog.rbAscendingSort->click();
    EXPECT_TRUE(dialog.cbbSortKey->isEnabled());
    dialog.cbbSortKey->addItems({"A", "B"});
    dialog.cbbSortKey->setCurrentIndex(1);
    // Choosing Unsorted disables the key box and empties its text; choosing either sort direction
    // enables it again.
    dialog.rbUnsorted->click();
    EXPECT_FALSE(dialog.cbbSortKey->isEnabled());
    EXPECT_EQ(dialog.cbbSortKey->currentText(), "");
    dialog.rbDescendingSort->click();
    EXPECT_TRUE(dialog.cbbSortKey->isEnabled());

    dialog.rbDisplayAccumulated->setChecked(true);
    // In accumulated display, entering the key box adds one quantity key to the two names, and
    // entering it again adds no second one. Switching back to all display leaves the count at 2.
    dialog.cbbSortKeyEnter();
    dialog.cbbSortKeyEnter();
    EXPECT_EQ(dialog.cbbSortKey->count(), 3) << "the quantity key once";
    dialog.rbDisplayAll->setChecked(true);
    dialog.cbbSortKeyEnter();
    EXPECT_EQ(dialog.cbbSortKey->count(), 2);
}

TEST(PartListTest, NamesAndOk) {
    PartListDriver driver({"A", "B"});
    TFrmPartList& dialog = *driver.dialog_;
    dialog.btnAddClick();
    // A new column starts in the added list as three spaces, and its row is checked.
    EXPECT_EQ(driver.added_, QStringList{"   "});
    EXPECT_EQ(dialog.CheckListBox1->currentItem()->checkState(), Qt::Checked);
    // OK drops a column that still holds only the blank placeholder, together with its entry in
    // added_, and marks the dialog accepted.
    dialog.BtnOkClick();
    EXPECT_EQ(driver.Items(), (QStringList{"A", "B"})) << "an unnamed column goes";
    EXPECT_TRUE(driver.added_.isEmpty());
    EXPECT_TRUE(dialog.Accepted);

    // "b" is refused because "B" exists, so names are compared without regard to case, and a
    // refused name leaves the list as it was.
    driver.Rename("A", "b");
    EXPECT_EQ(driver.Items(), (QStringList{"A", "B"})) << "a name another column has is refused";
    // A blank name removes the column, and A enters no rename pair.
    driver.Rename("A", "   ");
    EXPECT_EQ(driver.Items(), QStringList{"B"}) << "a blank name removes the column";
    EXPECT_TRUE(driver.renamed_.isEmpty());

    // OK while a name is being edited: the name lands on its own column first.
    dialog.btnAddClick();
    driver.Select("B");
    dialog.CheckListBox1DblClick();
    dialog.Edit1->setText("Renamed");
    // OK first commits the open edit to B, recording the pair B then Renamed, then drops the added
    // column that never got a name, and closes the editor.
    dialog.BtnOkClick();
    EXPECT_EQ(driver.Items(), QStringList{"Renamed"});
    EXPECT_EQ(driver.renamed_, (QStringList{"B", "Renamed"}));
    EXPECT_FALSE(dialog.Edit1->isVisible());

    // The caller's colour choice and mode survive showing.
    FillColorCombo(*dialog.CbFontColor, false);
    // The fill and the index are set before show, and show must keep them.
    dialog.CbFontColor->setCurrentIndex(5);
    dialog.show();
    EXPECT_EQ(dialog.CbFontColor->currentIndex(), 5);
}

TEST(PartListTest, DeletingSearchesTheNewNamesOnly) {
    PartListDriver driver({"N", "X"});
    // Deleting N finds N only among the new names (odd positions) of renamed_, and there it
    // matches nothing, so the pair stays and N goes to deleted_ after one question.
    driver.renamed_ = {"N", "M"}; // N was once renamed to M; the list's N is another column
    driver.Delete("N");
    EXPECT_EQ(driver.yes_.asked, 1);
    EXPECT_EQ(driver.renamed_, (QStringList{"N", "M"}));
    EXPECT_EQ(driver.deleted_, QStringList{"N"});
    EXPECT_EQ(driver.Items(), QStringList{"X"});
}

// Answers No, keeping the question asked.
class AnswerNo : public IMessageBoxRunner {
public:
    // Records each question's text and answers No, so nothing is deleted.
    QAbstractButton* Run(QMessageBox& box) override {
        asked << box.text();
        return box.button(QMessageBox::No);
    }
    QStringList asked;
};

// Deleting a column asks about that column, in every language; never about a folder.
TEST(PartListTest, DeletingAColumnAsksAboutTheColumn) {
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    const QString languageBefore = GLanguageName;
    // Loops over every language the program lists. SCOPED_TRACE names the language in any failure,
    // and each pass builds its own driver and runner.
    for (const std::string_view language : kLanguageNames) {
        SCOPED_TRACE(language);
        GLanguageName = QString::fromUtf8(language.data(), qsizetype(language.size()));
        PartListDriver driver({"Maker", "Bore"});
        AnswerNo no;
        // One recorded question proves that this runner, installed after the driver's Yes runner,
        // is the one that answers.
        const TMessageBoxRunnerScope answering(no);
        TFrmPartList& dialog = *driver.dialog_;
        dialog.show();
        QListWidget& list = *dialog.CheckListBox1;
        // Item 1 is Bore. The clicks go through the real widgets, so selecting the row and
        // pressing Delete use the list's and the button's own input handling.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
        QTest::mouseClick(dialog.btnDelete, Qt::LeftButton);
        ASSERT_EQ(no.asked.size(), 1);
        EXPECT_TRUE(no.asked[0].contains(QStringLiteral("Bore")));
        EXPECT_NE(no.asked[0], FormatLanguageText(ReadLanguageString(GLanguageName, LanguageKey::DirectoryDelete),
                                                  {QStringLiteral("Bore")}));
        EXPECT_EQ(driver.Items(), (QStringList{"Maker", "Bore"})) << "answered No";
    }
    // Restores the global language for the tests that follow.
    GLanguageName = languageBefore;
}

// The drawing's element properties, applied from the lists as the property command applies them.
class PartListModelTest : public ::testing::Test {
protected:
    // Both elements start with A="vA" and then N="vN", matching the columns each driver is seeded
    // with.
    PartListModelTest() {
        host_.Create();
        vecdraft::IVecdraft* control = host_.Control();
        com::ComPtr<vecdraft::IElement> socket;
        EXPECT_EQ(control->DrawConnectorSocket({10, 10, 0}, socket.Put()), com::S_OK);
        com::ComPtr<vecdraft::IConnectorElement> connector;
        EXPECT_EQ(control->DrawConnector({20, 20, 0}, {60, 20, 0}, connector.Put()), com::S_OK);
        elements_ = {socket, connector.As<vecdraft::IElement>()};
        for (const auto& element : elements_)
            for (const char16_t* name : {u"A", u"N"}) {
                std::int32_t index = 0;
                Properties(element)->Add(name, com::Variant::FromString(std::u16string(u"v") + name), &index);
            }
    }
    ~PartListModelTest() override { elements_.clear(); }
    static com::ComPtr<vecdraft::IProperties> Properties(const com::ComPtr<vecdraft::IElement>& element) {
        com::ComPtr<vecdraft::IProperties> properties;
        element->get_Properties(properties.Put());
        return properties;
    }
    // Renames, then deletions, then additions, over every element.
    void Apply(const PartListDriver& driver) {
        for (const auto& element : elements_) {
            const auto properties = Properties(element);
            // renamed_ is read as consecutive (old, new) pairs, and i + 1 < size skips an unpaired
            // last entry. For {"A","B","B","C"} this loop turns A into B and then B into C, giving
            // C=vA.
            for (int i = 0; i + 1 < driver.renamed_.size(); i += 2) {
                std::int32_t index = -1;
                properties->IndexOfName(driver.renamed_[i].toStdU16String(), &index);
                if (index != -1) {
                    properties->put_Names(index, driver.renamed_[i + 1].toStdU16String());
                    properties->put_IsTitles(index, com::VARIANT_TRUE);
                }
            }
            // Deletions run after renames, so a name is found under what the renames left.
            for (const QString& name : driver.deleted_) {
                std::int32_t index = -1;
                properties->IndexOfName(name.toStdU16String(), &index);
                if (index != -1)
                    properties->Delete(name.toStdU16String());
            }
            for (const QString& name : driver.added_) {
                std::int32_t index = -1;
                properties->IndexOfName(name.toStdU16String(), &index);
                // Only absent names are added, with an empty value, so a name already present
                // keeps its value. In "delete, confirm, add again" the first Apply removes A, and
                // the second appends it empty, giving N=vN, A=.
                if (index == -1)
                    properties->Add(name.toStdU16String(), com::Variant::FromString(u""), &index);
            }
        }
    }
    // Each element's properties as "name=value", in order; the same for every element.
    QStringList Columns() {
        QStringList first;
        for (const auto& element : elements_) {
            const auto properties = Properties(element);
            std::int32_t count = 0;
            properties->get_Count(&count);
            QStringList columns;
            for (std::int32_t i = 0; i < count; ++i) {
                com::BString name;
                properties->get_Names(i, &name);
                com::Variant value;
                properties->get_Values(name, &value);
                // Only one-letter names count; these cover every name the cases use, and longer
                // names are left out of the comparison.
                if (name == u"A" || name == u"N" || name.size() == 1)
                    columns << QString::fromStdU16String(name) + "=" + QString::fromStdU16String(value.String());
            }
            if (first.isEmpty())
                first = columns;
            // Both elements must end alike, since Apply treats each the same way.
            EXPECT_EQ(columns, first);
        }
        return first;
    }

    test::TestControlHost host_{"zor_part_list"};
    std::vector<com::ComPtr<vecdraft::IElement>> elements_;
};

TEST_F(PartListModelTest, EverySequenceEndsWithTheEditedColumnsValues) {
    using Step = std::function<void(PartListDriver&)>;
    const struct {
        const char* what;
        std::vector<Step> before, between; // edits before the first and before the second confirmation
        QStringList columns;
    } cases[] = {
        {"add X", {[](auto& d) { d.Add("X"); }}, {}, {"A=vA", "N=vN", "X="}},
        {"add then rename X to Y", {[](auto& d) { d.Add("X"); }, [](auto& d) { d.Rename("X", "Y"); }}, {}, {"A=vA", "N=vN", "Y="}},
        {"add, confirm, rename X to Y", {[](auto& d) { d.Add("X"); }}, {[](auto& d) { d.Rename("X", "Y"); }}, {"A=vA", "N=vN", "Y="}},
        {"rename A to B", {[](auto& d) { d.Rename("A", "B"); }}, {}, {"B=vA", "N=vN"}},
        {"A to B to C", {[](auto& d) { d.Rename("A", "B"); }, [](auto& d) { d.Rename("B", "C"); }}, {}, {"C=vA", "N=vN"}},
        {"A to B, confirm, to C", {[](auto& d) { d.Rename("A", "B"); }}, {[](auto& d) { d.Rename("B", "C"); }}, {"C=vA", "N=vN"}},
        {"A to B and back", {[](auto& d) { d.Rename("A", "B"); }, [](auto& d) { d.Rename("B", "A"); }}, {}, {"A=vA", "N=vN"}},
        {"rename then delete", {[](auto& d) { d.Rename("A", "B"); }, [](auto& d) { d.Delete("B"); }}, {}, {"N=vN"}},
        {"rename, confirm, delete", {[](auto& d) { d.Rename("A", "B"); }}, {[](auto& d) { d.Delete("B"); }}, {"N=vN"}},
        {"delete then add again", {[](auto& d) { d.Delete("A"); }, [](auto& d) { d.Add("A"); }}, {}, {"A=vA", "N=vN"}},
        {"delete, confirm, add again", {[](auto& d) { d.Delete("A"); }}, {[](auto& d) { d.Add("A"); }}, {"N=vN", "A="}},
        {"delete an added column", {[](auto& d) { d.Add("X"); }, [](auto& d) { d.Delete("X"); }}, {}, {"A=vA", "N=vN"}},
        {"add, confirm, delete it", {[](auto& d) { d.Add("X"); }}, {[](auto& d) { d.Delete("X"); }}, {"A=vA", "N=vN"}},
        {"a new column takes a renamed-away name", {[](auto& d) { d.Rename("A", "B"); }}, {[](auto& d) { d.Add("A"); }}, {"B=vA", "N=vN", "A="}},
        {"another column takes a renamed-away name",
         {[](auto& d) { d.Rename("A", "B"); }, [](auto& d) { d.Rename("N", "A"); }}, {}, {"B=vA", "A=vN"}},
        {"a name still to be deleted is refused", {[](auto& d) { d.Delete("A"); }, [](auto& d) { d.Rename("N", "A"); }}, {}, {"N=vN"}},
    };
    for (const auto& c : cases) {
        for (const auto& element : elements_) {
            const auto properties = Properties(element);
            // Each case resets both elements to A=vA then N=vN, whatever the previous case left;
            // deleting absent names is part of that reset.
            for (const char16_t* name : {u"A", u"B", u"C", u"X", u"Y"})
                properties->Delete(name);
            std::int32_t index = 0;
            properties->Delete(u"N");
            properties->Add(u"A", com::Variant::FromString(u"vA"), &index);
            properties->Add(u"N", com::Variant::FromString(u"vN"), &index);
        }
        // A fresh driver per case, so the four lists start empty and only this case's edits reach
        // Apply.
        PartListDriver driver({"A", "N"});
        for (const Step& step : c.before)
            step(driver);
        // Apply runs after each confirmation on the lists as they stand then, so an edit split
        // across confirmations must work from the names the first Apply left. For example, "A to
        // B, confirm, to C" still ends at C=vA.
        driver.dialog_->BtnOkClick();
        Apply(driver);
        for (const Step& step : c.between)
            step(driver);
        driver.dialog_->BtnOkClick();
        Apply(driver);
        Apply(driver); // a third confirmation changes nothing more
        EXPECT_EQ(Columns(), c.columns) << c.what;
    }
}

TEST(PartListTest, TheDialogBorrowsTheWindowsListsAndThePaletteIsBuilt) {
    // Two windows' lists; one window goes, the dialog is shown again for the other.
    const std::unique_ptr<TFrmPartList> dialog(CreateForm<TFrmPartList>());
    // A heap array, so the first window's lists can be freed while the dialog lives. After
    // SetNames switches to the second window's lists, adding a column must write only there.
    auto first = std::make_unique<QStringList[]>(4);
    QStringList second[4];
    dialog->SetNames({&first[0], &first[1], &first[2], &first[3]});
    dialog->show();
    dialog->btnAddClick();
    dialog->BtnOkClick();
    dialog->hide();
    first.reset();
    dialog->SetNames({&second[0], &second[1], &second[2], &second[3]});
    dialog->show();
    dialog->btnAddClick();
    EXPECT_EQ(second[0], QStringList{"   "});
    dialog->hide();

    TFrmShapInfo palette;
    // The shape palette is built with a fixed size, stays on top, and has an 18-pixel top panel,
    // three notebook pages and its close button at 136, 5.
    EXPECT_EQ(palette.size(), QSize(156, 158));
    EXPECT_TRUE(palette.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(palette.panTop->height(), 18);
    EXPECT_EQ(palette.Notebook1->count(), 3);
    EXPECT_EQ(palette.CloseButton->pos(), QPoint(136, 5));
}

} // namespace
} // namespace zor::app
