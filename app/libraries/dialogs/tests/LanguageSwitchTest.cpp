// The language dialog and the switch it runs, on a real drawing in a real
// control, with the starter library the build wrote.
#include "TestControlHost.h"

#include "database/DMSymbol.h"
#include "dialogs/LanguageSet.h"
#include "dialogs/LanguageSwitchHost.h"
#include "dialogs/Option.h"
#include "language/ElementNameLists.h"
#include "language/LanguageFile.h"
#include "language/LanguageKeys.h"
#include "language/LanguageStrings.h"
#include "settings/CADInfo.h"
#include "settings/Version.h"

#include "com/StreamToVariant.h"
#include "com/VariantConvert.h"
#include "io/MemoryStream.h"
#include "typelib/VecdraftControl.h"

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace zor::app {
namespace {

using com::ComPtr;
using vecdraft::IElement;
using vecdraft::IProperties;

// Every language installed but those named.
void InstallLanguages(const std::filesystem::path& folder, std::initializer_list<const char*> missing = {}) {
    // Writes Version.ini in the given folder, setting every flag of kLanguageFlags to 1 under
    // [Version] and then the named languages to 0. Passing {"Korean"} therefore leaves every
    // language installed but Korean.
    ini::IniFile ini(folder / "Version.ini");
    for (std::string_view language : kLanguageFlags)
        ini.WriteInteger("Version", language, 1);
    for (const char* language : missing)
        ini.WriteInteger("Version", language, 0);
}

// Each test gets a temporary folder where Korean is not installed. The destructor puts back the
// global language name that was current when the fixture was made.
class LanguageDialogTest : public ::testing::Test {
protected:
    LanguageDialogTest() { InstallLanguages(folder_.Path(), {"Korean"}); }
    ~LanguageDialogTest() override { GLanguageName = language_; }
    // FormShow is called explicitly after show, and the selection checks that follow rely on it
    // having run.
    void Show() {
        dialog_->show();
        dialog_->FormShow();
    }

    // Declared first, so it captures the global name before any other member is built.
    QString language_ = GLanguageName;
    zor::test::TempFolder folder_{"zor_language_dialog"};
    TVersion version_{folder_.Path()};
    // Built after version_, whose settings it reads. It gets no library and no switch host, so OK
    // here only stores settings and loads texts.
    std::unique_ptr<TFrmLanguageSet> dialog_{CreateForm<TFrmLanguageSet>(version_, nullptr, nullptr)};
};

// Row 8 is Portuguese and row 9 Russian.
TEST_F(LanguageDialogTest, ShowSelectsTheCurrentLanguageAndChecksTheDefaultOne) {
    version_.SetDefaultLanguageName("Portuguese");
    version_.SetUseArea(3);
    version_.SetSplashShowSet(false);
    GLanguageName = "Portuguese";
    Show();
    EXPECT_EQ(dialog_->SelectedRow(), 8);
    EXPECT_TRUE(dialog_->cbDefault->isChecked());
    EXPECT_FALSE(dialog_->cbDefault->isEnabled()) << "already the default";
    // A stored area of 3 shows as combo index 2. The splash test below stores index 3 as 4, so the
    // stored area is always one more than the index.
    EXPECT_EQ(dialog_->cbbArea->currentIndex(), 2);
    EXPECT_FALSE(dialog_->CbSet->isChecked());

    GLanguageName = "Russian";
    Show();
    EXPECT_EQ(dialog_->SelectedRow(), 9);
    EXPECT_FALSE(dialog_->cbDefault->isChecked());
    EXPECT_TRUE(dialog_->cbDefault->isEnabled());
    // Choosing the default language's row checks the default box again.
    dialog_->lvLanguage->setCurrentItem(dialog_->lvLanguage->topLevelItem(8));
    EXPECT_TRUE(dialog_->cbDefault->isChecked());

    GLanguageName = "Klingon";
    Show();
    // A language with no row leaves nothing selected.
    EXPECT_EQ(dialog_->SelectedRow(), -1);
}

// The keyboard starts from the selected row: Down goes to the next language.
TEST_F(LanguageDialogTest, TheKeysMoveOnFromTheSelectedLanguage) {
    GLanguageName = "German";
    Show();
    QTreeWidget& list = *dialog_->lvLanguage;
    // German is row 6.
    EXPECT_EQ(list.currentItem(), list.topLevelItem(6));
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(dialog_->SelectedRow(), 7);
    QTest::keyClick(&list, Qt::Key_Up);
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(dialog_->SelectedRow(), 5);
}

TEST_F(LanguageDialogTest, ALanguageNotInstalledCannotBeChosen) {
    GLanguageName = "English";
    Show();
    // The call greys and reports true only for a row whose language is not installed. Installed
    // rows give false, and so do the out-of-range rows -1 and 10.
    EXPECT_TRUE(dialog_->SetUnuseLanguageState(2));
    EXPECT_FALSE(dialog_->SetUnuseLanguageState(3));
    EXPECT_FALSE(dialog_->SetUnuseLanguageState(-1));
    EXPECT_FALSE(dialog_->SetUnuseLanguageState(10));
    EXPECT_EQ(dialog_->lvLanguage->topLevelItem(2)->foreground(1).color(), QColor(0xD4, 0xD0, 0xC8));
    EXPECT_NE(dialog_->lvLanguage->topLevelItem(3)->foreground(1).color(), QColor(0xD4, 0xD0, 0xC8));

    // Choosing a greyed row leaves no selection and disables the three controls. OK then keeps
    // English both as the current and as the default language.
    dialog_->lvLanguage->setCurrentItem(dialog_->lvLanguage->topLevelItem(2));
    EXPECT_EQ(dialog_->SelectedRow(), -1);
    EXPECT_FALSE(dialog_->cbDefault->isEnabled());
    EXPECT_FALSE(dialog_->cbbArea->isEnabled());
    EXPECT_FALSE(dialog_->CbSet->isEnabled());
    dialog_->btnOk->click();
    EXPECT_TRUE(dialog_->Accepted);
    EXPECT_EQ(GLanguageName.toStdString(), "English");
    EXPECT_EQ(version_.GetDefaultLanguageName().toStdString(), "English");
}

TEST_F(LanguageDialogTest, JunkInVersionIniReadsAsTheDefaults) {
    // Writes unreadable values on top of the fixture's file, for the French flag and for the area.
    ini::IniFile ini(folder_.Path() / "Version.ini");
    ini.WriteString("Version", "French", "yes");
    ini.WriteString("Version", "UseArea", "north");
    // "yes" is not read as installed, so the French row is greyed.
    EXPECT_TRUE(dialog_->SetUnuseLanguageState(5));
    Show();
    // The unreadable area falls back to the first combo entry.
    EXPECT_EQ(dialog_->cbbArea->currentIndex(), 0);
}

TEST_F(LanguageDialogTest, FromTheSplashOkStoresTheSettingsAndLoadsTheTexts) {
    // Real language files are needed for OK to load the French texts.
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    GLanguageName = "English";
    LoadLanguageStrings(GLanguageName, "Property");
    Show();
    // Row 5 is French.
    dialog_->lvLanguage->setCurrentItem(dialog_->lvLanguage->topLevelItem(5));
    dialog_->cbDefault->setChecked(true);
    dialog_->cbbArea->setCurrentIndex(3);
    dialog_->CbSet->setChecked(false);
    dialog_->btnOk->click();
    EXPECT_TRUE(dialog_->Accepted);
    EXPECT_EQ(GLanguageName.toStdString(), "French");
    EXPECT_EQ(version_.GetDefaultLanguageName().toStdString(), "French");
    EXPECT_EQ(version_.GetUseArea(), 4);
    EXPECT_FALSE(version_.GetSplashShowSet());
    // The previous property name keeps the English name the switch started from.
    EXPECT_EQ(GPrevPropertyName.toStdString(), "Name");
    EXPECT_EQ(GPropertyName, ReadLanguageString("French", LanguageKey::PropertyName));
    // The dialog re-reads its own caption from the new language's file.
    EXPECT_EQ(dialog_->cbDefault->text(), TLanguageFile::Open("French").Read("FrmLanguageSet", "cbDefault.Caption", {}));
    GLanguageName = "English";
    LoadLanguageStrings(GLanguageName, "Property");
}

// A drawing window's element-name list.
class NameList final : public IElementNameList {
public:
    // Entries whose id is not in the set keep their name, and ids in the set that the list does
    // not hold are ignored.
    void RenameEntries(const QSet<std::int32_t>& ids, const QString& name) override {
        for (auto& [id, entry] : entries)
            if (ids.contains(id))
                entry = name;
    }
    std::map<std::int32_t, QString> entries;
    // The switch reaches these lists only through their registration, and the test checks that the
    // connector's entry follows each switch.
    TElementNameListRegistration registration{*this};
};

// The main window's parts the switch reaches, with real trees filled from the library.
class SwitchHost final : public ILanguageSwitchHost {
public:
    vecdraft::IVecdraft* CurrentControl() override { return control; }
    QTreeWidget* SymbolClassTree() override { return &symbols; }
    QTreeWidget* CircuitClassTree() override { return &circuits; }
    // Counts calls and keeps the last node. The switch test expects one call per switch, with the
    // symbol tree's current item.
    void SymbolClassTreeChanged(QTreeWidgetItem* node) override {
        ++changes;
        changedNode = node;
    }
    // Counted so the test can expect one call per switch.
    void AfterDrawingTranslated() override { ++hooks; }

    vecdraft::IVecdraft* control = nullptr;
    QTreeWidget symbols, circuits;
    int changes = 0;
    int hooks = 0;
    QTreeWidgetItem* changedNode = nullptr;
};

struct TProperty {
    QString name, value;
    bool label;
    // Defaulted equality lets whole property vectors be compared in one check.
    friend bool operator==(const TProperty&, const TProperty&) = default;
    // Prints a property for gtest failures, for example "Name=V1 (label)".
    friend std::ostream& operator<<(std::ostream& out, const TProperty& p) {
        return out << p.name.toStdString() << "=" << p.value.toStdString() << (p.label ? " (label)" : "");
    }
};

struct TTitle {
    QString title;
    bool checked;
    friend bool operator==(const TTitle&, const TTitle&) = default;
    friend std::ostream& operator<<(std::ostream& out, const TTitle& t) {
        // Prints a title with its checked state, for example "Code+".
        return out << t.title.toStdString() << (t.checked ? "+" : "-");
    }
};

class LanguageSwitchTest : public ::testing::Test {
protected:
    LanguageSwitchTest() {
        // Every language is installed, so any row can be switched to.
        InstallLanguages(folder_.Path());
        GLanguageName = "English";
        // English is loaded before anything is drawn, so the drawing's property names start in
        // English.
        LoadLanguageStrings(GLanguageName, "Property");
        // The starter library's databases must open for any symbol to be dropped.
        EXPECT_TRUE(library_.OpenDatabases()) << "the build writes " ZOR_STARTER_DATA "/Data";
        control_.Create();
        // The host hands the switch the same control the drawing is built in.
        host_.control = control_.Control();
    }
    ~LanguageSwitchTest() override {
        // The COM pointers to elements and grids are released in the body, before any member is
        // destroyed. The language that was current before the test is then loaded again.
        elements_.clear();
        grids_.clear();
        GLanguageName = language_;
        LoadLanguageStrings(GLanguageName, "Property");
    }
    vecdraft::IVecdraft* Control() { return control_.Control(); }

    // Returns an owning pointer to the element's property list.
    static ComPtr<IProperties> Properties(IElement* element) {
        ComPtr<IProperties> properties;
        element->get_Properties(properties.Put());
        return properties;
    }
    // The properties a library symbol, a connector and a socket get when they are added.
    void Describe(IElement* element, const QString& code, const QString& name, const QString& symbolId) {
        // Adds seven properties in a fixed order: model ID, series ID, code, name, model, comment,
        // symbol ID. The name therefore sits at index 3 and the symbol ID at index 6, as the first
        // test and Expected assume. The names come from the current globals, so they are English
        // while the drawing is built.
        const auto properties = Properties(element);
        const QString values[] = {"", "", code, name, "", "", symbolId};
        const QString names[] = {"Model_Id", "Series_Id", GPropertyCode, GPropertyName, GPropertyModel,
                                 GPropertyComment, GPropertySymbolID};
        for (int i = 0; i < 7; ++i) {
            std::int32_t index = 0;
            properties->Add(names[i].toStdU16String(), com::Variant::FromString(values[i].toStdU16String()), &index);
        }
    }
    // Loads the symbol's data from the library, makes it the template, and drops it at (x, 100).
    // It then gives the symbol its ID as both the code and the symbol ID, and the library's name
    // for it.
    ComPtr<IElement> Drop(const QString& symbolId, double x) {
        io::MemoryStream data;
        EXPECT_TRUE(library_.LoadSymbolDataBySymbolID(symbolId, data));
        EXPECT_EQ(Control()->SetTempletElement(com::StreamToVariant(data), nullptr, vecdraft::etElement), com::S_OK);
        ComPtr<IElement> element;
        EXPECT_EQ(Control()->Drop({x, 100, 0}, element.Put()), com::S_OK);
        Describe(element.Get(), symbolId, library_.GetSymbolNameBySymbolID(symbolId), symbolId);
        return element;
    }
    // Five elements are built in an order Expected relies on: two library symbols, a socket with
    // symbol ID "X", the connector, and a socket the library does not know.
    void BuildDrawing() {
        Control()->New();
        elements_.push_back(Drop("V52-SOL-SOL", 100));
        elements_.push_back(Drop("CYL-DA", 200));
        ComPtr<IElement> socket;
        ASSERT_EQ(Control()->DrawConnectorSocket({300, 100, 0}, socket.Put()), com::S_OK);
        Describe(socket.Get(), "B1", "T-fitting", "X");
        elements_.push_back(socket);
        ComPtr<vecdraft::IConnectorElement> pipe;
        ASSERT_EQ(Control()->DrawConnector({100, 150, 0}, {200, 150, 0}, pipe.Put()), com::S_OK);
        // The connector is kept as a plain element, so all five elements are handled alike.
        elements_.push_back(pipe.As<IElement>());
        Describe(elements_.back().Get(), "C1", GPropertyConnectorName, "0");
        // A symbol the library does not know keeps the name it has.
        ComPtr<IElement> stranger;
        ASSERT_EQ(Control()->DrawConnectorSocket({400, 100, 0}, stranger.Put()), com::S_OK);
        Describe(stranger.Get(), "S1", "Mystery", "NOT-IN-LIBRARY");
        elements_.push_back(stranger);
        // Marks the valve's name as a label, so the switch must keep the flag on the renamed
        // property.
        Properties(elements_[0].Get())->put_IsLabel(GPropertyName.toStdU16String(), com::VARIANT_TRUE);

        // Two parts lists, each with a column order and checks of its own.
        for (double y : {300.0, 500.0}) {
            ComPtr<vecdraft::IGridElement> grid;
            // Each grid is updated once as drawn, and again after its titles are rearranged.
            ASSERT_EQ(Control()->DrawElementListGrid({10, y, 0}, grid.Put()), com::S_OK);
            grid->Update();
            grids_.push_back(grid);
        }
        const auto titles = [](vecdraft::IGridElement* grid) {
            ComPtr<vecdraft::ITitles> t;
            grid->get_Titles(t.Put());
            return t;
        };
        auto first = titles(grids_[0].Get());
        first->Move(6, 0); // the symbol ID first
        first->put_Checked(0, com::VARIANT_TRUE);
        first->put_Checked(3, com::VARIANT_TRUE);
        auto second = titles(grids_[1].Get());
        // The second grid moves the name column to 5, so the two grids' orders differ.
        second->Move(3, 5);
        second->put_Checked(5, com::VARIANT_TRUE);
        second->put_Checked(1, com::VARIANT_TRUE);
        for (auto& grid : grids_)
            grid->Update();

        // Two drawing windows' name lists: the connector's entry and a symbol's.
        elements_[3]->get_ID(&pipeId_);
        elements_[0]->get_ID(&valveId_);
        ASSERT_NE(pipeId_, valveId_);
        for (NameList& list : lists_)
            list.entries = {{pipeId_, GPropertyConnectorName}, {valveId_, "V1"}};

        library_.LoadSymbolClassTree(&host_.symbols);
        library_.LoadCircuitClassTree(&host_.circuits);
        for (QTreeWidget* tree : {&host_.symbols, &host_.circuits}) {
            // The deepest node of the tree's first branch.
            QTreeWidgetItem* node = tree->topLevelItem(0);
            ASSERT_NE(node, nullptr);
            while (node->childCount() > 0)
                node = node->child(node->childCount() - 1);
            // Each tree is selected at its deepest node and then collapsed. The switch must select
            // the node again and expand its parents, and the test checks both.
            tree->setCurrentItem(node);
            tree->collapseAll();
        }
    }

    // Reads every element's properties in index order, each as a name, a value and a label flag.
    std::vector<std::vector<TProperty>> DrawingProperties() {
        std::vector<std::vector<TProperty>> all;
        for (const auto& element : elements_) {
            const auto properties = Properties(element.Get());
            std::int32_t count = 0;
            properties->get_Count(&count);
            std::vector<TProperty> list;
            for (std::int32_t i = 0; i < count; ++i) {
                com::BString name;
                properties->get_Names(i, &name);
                com::Variant value;
                properties->get_Values(name, &value);
                com::VARIANT_BOOL label = com::VARIANT_FALSE;
                properties->get_IsLabel(name, &label);
                list.push_back({QString::fromStdU16String(name), QString::fromStdU16String(com::VariantToString(value)),
                                label != com::VARIANT_FALSE});
            }
            all.push_back(std::move(list));
        }
        return all;
    }
    // Reads every grid's titles in column order, each with its checked state.
    std::vector<std::vector<TTitle>> Tables() {
        std::vector<std::vector<TTitle>> tables;
        for (const auto& grid : grids_) {
            ComPtr<vecdraft::ITitles> titles;
            grid->get_Titles(titles.Put());
            std::int32_t count = 0;
            titles->Count(&count);
            std::vector<TTitle> table;
            for (std::int32_t i = 0; i < count; ++i) {
                com::BString title;
                com::VARIANT_BOOL checked = com::VARIANT_FALSE;
                titles->get_Item(i, &title);
                titles->get_Checked(i, &checked);
                table.push_back({QString::fromStdU16String(title), checked != com::VARIANT_FALSE});
            }
            tables.push_back(std::move(table));
        }
        return tables;
    }
    // What the drawing must read in the current language, from what it read in English.
    std::vector<std::vector<TProperty>> Expected(const std::vector<std::vector<TProperty>>& english,
                                                 const std::map<QString, QString>& englishNames) {
        // Starts from the English reading, so values not named here must come through the switch
        // unchanged.
        auto expected = english;
        for (std::size_t e = 0; e < expected.size(); ++e)
            for (TProperty& property : expected[e]) {
                // Names not in the map, such as "Model_Id", stay as they were.
                if (auto found = englishNames.find(property.name); found != englishNames.end())
                    property.name = found->second;
                // After renaming, only the name property changes value. The two library symbols
                // get the library's name for the symbol ID at index 6, and the connector gets the
                // connector name. The sockets' "T-fitting" and "Mystery" keep theirs.
                if (property.name == GPropertyName) {
                    if (e == 0 || e == 1)
                        property.value = library_.GetSymbolNameBySymbolID(expected[e][6].value);
                    if (e == 3)
                        property.value = GPropertyConnectorName;
                }
            }
        return expected;
    }
    // Unlike the dialog fixture, this does not call FormShow. It shows the dialog, selects the row
    // and clicks OK.
    void Switch(int row, TFrmLanguageSet& dialog) {
        dialog.show();
        dialog.lvLanguage->setCurrentItem(dialog.lvLanguage->topLevelItem(row));
        dialog.btnOk->click();
    }

    // Declared first, so it captures the language current before the fixture sets English.
    QString language_ = GLanguageName;
    const TLanguageFolderScope languages_{ZOR_LANGUAGE_DIR};
    zor::test::TempFolder folder_{"zor_language_switch"};
    TVersion version_{folder_.Path()};
    TCADInfo cad_{folder_.Path()};
    // The library reads the starter data the build wrote and uses the fixture's version settings.
    TDMSymbol library_{ZOR_STARTER_DATA, &version_};
    test::TestControlHost control_{"zor_language_switch_control"};
    SwitchHost host_;
    // Two name lists stand for two drawing windows, and each registers itself when made.
    NameList lists_[2];
    std::vector<ComPtr<IElement>> elements_;
    std::vector<ComPtr<vecdraft::IGridElement>> grids_;
    std::int32_t pipeId_ = 0;
    std::int32_t valveId_ = 0;
};

TEST_F(LanguageSwitchTest, TheDrawingTheTreesAndTheOpenFormsFollowEachSwitchAndComeBack) {
    BuildDrawing();
    const auto englishProperties = DrawingProperties();
    const auto englishTables = Tables();
    const QString symbolClass = host_.symbols.currentItem()->data(0, Qt::UserRole).toString();
    const QString circuitClass = host_.circuits.currentItem()->data(0, Qt::UserRole).toString();
    // The valve's name sits at index 3, named "Name", with the library's English name and the
    // label flag set.
    ASSERT_EQ(englishProperties[0][3], (TProperty{"Name", library_.GetSymbolNameBySymbolID("V52-SOL-SOL"), true}));
    // A form made at start and hidden, as the programs keep theirs.
    const std::unique_ptr<TFrmOption> option(CreateForm<TFrmOption>(version_, cad_, nullptr));
    // Given the library and the host, OK also runs the switch over the drawing, trees and forms.
    // The dialog fixture passes neither.
    const std::unique_ptr<TFrmLanguageSet> dialog(CreateForm<TFrmLanguageSet>(version_, &library_, &host_));

    int switches = 0;
    // Ends on English, so the last pass shows that everything comes back to its first reading.
    for (const int row : {5, 1, 3}) { // French, Chinese, English
        // kLanguageNames is indexed by row, so the row picks the expected language name.
        const char* language = kLanguageNames[static_cast<std::size_t>(row)].data();
        SCOPED_TRACE(language);
        Switch(row, *dialog);
        ++switches;
        EXPECT_TRUE(dialog->Accepted);
        EXPECT_EQ(GLanguageName.toStdString(), language);
        // Maps each English property name to the name the current language gives it.
        const std::map<QString, QString> names = {
            {"Code", GPropertyCode}, {"Name", GPropertyName}, {"Model", GPropertyModel},
            {"Comment", GPropertyComment}, {"SYMBOL_ID", GPropertySymbolID}};
        // Only English calls the name property "Name", so a language reusing it would make this
        // pass meaningless.
        EXPECT_EQ(GPropertyName == "Name", row == 3) << "each language names the properties its own way";
        // Names, values and label flags of every element.
        EXPECT_EQ(DrawingProperties(), Expected(englishProperties, names));
        // Each table keeps its own order and checks, with the new titles.
        auto tables = englishTables;
        for (auto& table : tables)
            for (TTitle& title : table)
                if (auto found = names.find(title.title); found != names.end())
                    title.title = found->second;
        // The expected tables start from the English ones, so a moved column or a lost check shows
        // up as a mismatch.
        EXPECT_EQ(Tables(), tables);
        for (const NameList& list : lists_) {
            // The connector's entry takes the new connector name each time, while "V1" is left as
            // it is.
            EXPECT_EQ(list.entries.at(pipeId_), GPropertyConnectorName);
            EXPECT_EQ(list.entries.at(valveId_), "V1");
        }
        // The trees come back with the same class chosen and shown.
        for (auto [tree, data] : {std::pair{&host_.symbols, symbolClass}, std::pair{&host_.circuits, circuitClass}}) {
            ASSERT_NE(tree->currentItem(), nullptr);
            EXPECT_EQ(tree->currentItem()->data(0, Qt::UserRole).toString(), data);
            for (QTreeWidgetItem* parent = tree->currentItem()->parent(); parent; parent = parent->parent())
                EXPECT_TRUE(parent->isExpanded());
        }
        // The host counters grow by one per switch, so each switch reported the tree change and
        // ran the hook once.
        EXPECT_EQ(host_.changedNode, host_.symbols.currentItem());
        EXPECT_EQ(host_.changes, switches);
        EXPECT_EQ(host_.hooks, switches);
        // Every form, shown or not.
        const TLanguageFile file = TLanguageFile::Open(GLanguageName);
        // The option form was made before any switch and never shown, yet it must read the new
        // language.
        EXPECT_EQ(option->LblFormCaption()->text(), file.Read("FrmOption", "LblFormCaption.Caption", {}));
        EXPECT_EQ(dialog->cbDefault->text(), file.Read("FrmLanguageSet", "cbDefault.Caption", {}));
        // Collapsed again, so the next switch must expand the parents itself.
        for (QTreeWidget* tree : {&host_.symbols, &host_.circuits})
            tree->collapseAll();
    }
}

// Columns added to a symbol move its properties; a language may name the symbol ID its own way.
TEST_F(LanguageSwitchTest, PropertiesAreFoundByTheirNamesAndTheSymbolIdIsRenamedWithTheOthers) {
    const zor::test::TempFolder texts("zor_language_texts");
    // A private copy of the language files, where only the French symbol ID name differs from the
    // English "SYMBOL_ID".
    std::filesystem::copy_file(std::filesystem::path(ZOR_LANGUAGE_DIR) / "English.ini", texts.Path() / "English.ini");
    QFile french(QString(ZOR_LANGUAGE_DIR) + "/French.ini");
    ASSERT_TRUE(french.open(QIODevice::ReadOnly));
    QByteArray text = french.readAll();
    // Requires the exact line ending in "\n". A file with a different line ending would stop the
    // test here rather than go on unchanged.
    ASSERT_TRUE(text.contains("PROPERTY_SYMBOL_ID=SYMBOL_ID\n"));
    text.replace("PROPERTY_SYMBOL_ID=SYMBOL_ID\n", "PROPERTY_SYMBOL_ID=ID_SYMBOLE\n");
    QFile copy(QString::fromStdString((texts.Path() / "French.ini").string()));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(text);
    copy.close();
    // From here on, strings load from the altered copy.
    const TLanguageFolderScope languages(texts.Path());

    Control()->New();
    // Dropped while English is loaded, so its properties carry the English names.
    const ComPtr<IElement> valve = Drop("V52-SOL-SOL", 100);
    // A column added before the name and one removed: the name at 4, the symbol ID at 6 no longer.
    const auto properties = Properties(valve.Get());
    properties->Delete(GPropertyModel.toStdU16String());
    std::int32_t index = 0;
    properties->Add(u"Maker", com::Variant::FromString(u"ZOR"), &index);
    properties->Delete(GPropertyName.toStdU16String());
    // The name is re-added under its English name with the value "old", which the switch must
    // replace with the library's name.
    properties->Add(GPropertyName.toStdU16String(), com::Variant::FromString(u"old"), &index);
    // The fixture's vectors now hold only this valve and this grid, so the helpers read them and
    // the destructor releases them.
    elements_ = {valve};
    ComPtr<vecdraft::IGridElement> grid;
    ASSERT_EQ(Control()->DrawElementListGrid({10, 300, 0}, grid.Put()), com::S_OK);
    grids_ = {grid};
    grid->Update();
    ComPtr<vecdraft::ITitles> titles;
    grid->get_Titles(titles.Put());
    std::int32_t symbolColumn = -1;
    // The symbol ID column is found by its English title and checked, so its rename must show in
    // the grid's titles.
    titles->IndexOf(u"SYMBOL_ID", &symbolColumn);
    ASSERT_GE(symbolColumn, 0);
    titles->put_Checked(symbolColumn, com::VARIANT_TRUE);
    const auto before = Tables();

    const std::unique_ptr<TFrmLanguageSet> dialog(CreateForm<TFrmLanguageSet>(version_, &library_, &host_));
    // Row 5 switches to French from the altered copy.
    Switch(5, *dialog);
    ASSERT_EQ(GPropertySymbolID.toStdString(), "ID_SYMBOLE");
    const auto after = DrawingProperties().front();
    // Returns the value of the first property with that name, or "(none)" when there is none.
    const auto named = [&](const QString& name) {
        for (const TProperty& property : after)
            if (property.name == name)
                return property.value;
        return QStringLiteral("(none)");
    };
    EXPECT_EQ(named("ID_SYMBOLE"), "V52-SOL-SOL");
    EXPECT_EQ(named(GPropertyName), library_.GetSymbolNameBySymbolID("V52-SOL-SOL"));
    // A property no language names keeps its name and value.
    EXPECT_EQ(named("Maker"), "ZOR");
    auto expected = before;
    // Each English title is replaced by the first pair that matches it, and titles matching no
    // pair stay as they are.
    for (TTitle& title : expected.front())
        for (const auto& [english, now] : {std::pair<QString, QString>{"SYMBOL_ID", "ID_SYMBOLE"},
                                           {"Name", GPropertyName}, {"Code", GPropertyCode},
                                           {"Comment", GPropertyComment}})
            if (title.title == english) {
                title.title = now;
                break;
            }
    EXPECT_EQ(Tables(), expected);
    // English is loaded again, and the fixture's destructor then restores the language current
    // before the test.
    LoadLanguageStrings("English", "Property");
}

} // namespace
} // namespace zor::app
