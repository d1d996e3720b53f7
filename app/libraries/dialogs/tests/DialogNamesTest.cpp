/*
 * Checks the dialogs' visible texts against the language files. Every dialog is built while one
 * language's strings are loaded, and the texts of its labels, buttons, group boxes, combo items,
 * tabs and list headers are read back. The first test builds all dialogs in English and then in
 * four other languages, and it flags any text that is unchanged and still reads as English. The
 * second test walks the keys the English file lists for each dialog's section. It requires each
 * dotted key to name a child component, and it compares captions and combo items with the values
 * in the loaded language's file. Both tests set the global language name themselves and clear it
 * at the end.
 */
#include "TestControlHost.h"

#include "dialogs/AboutBox.h"
#include "dialogs/ChangeModel.h"
#include "dialogs/CheckMessage.h"
#include "dialogs/GridAndSnap.h"
#include "dialogs/ImageProperty.h"
#include "dialogs/LanguageSet.h"
#include "dialogs/LayerAndBackground.h"
#include "dialogs/Option.h"
#include "dialogs/Origin.h"
#include "dialogs/PageSet.h"
#include "dialogs/PartList.h"
#include "dialogs/SeletElement.h"
#include "dialogs/SetDxfLineKind.h"
#include "dialogs/ShapInfo.h"
#include "dialogs/ShapeProperty.h"
#include "dialogs/SymbolProperty.h"
#include "dialogs/TextProperty.h"
#include "grid/StringGrid.h"
#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"
#include "settings/CADInfo.h"
#include "settings/Version.h"
#include "update/FrmSetProxy.h"
#include "update/FrmUpdate.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabBar>
#include <QTreeWidget>
#include <QTextStream>

#include <gtest/gtest.h>

#include <memory>

namespace zor::app {
namespace {

// The keys of one section of a language file, as written.
QStringList SectionKeys(const QString& language, const QString& section) {
    // The path is the build's ZOR_LANGUAGE_DIR plus the language name and ".ini", so "Chinese"
    // reads "<dir>/Chinese.ini". A failed open is recorded as a test failure, but it does not stop
    // the function.
    QFile file(QString(ZOR_LANGUAGE_DIR) + "/" + language + ".ini");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QTextStream in(&file);
    QStringList keys;
    // The flag is true only while the last section header seen is the wanted one, so keys written
    // before any header are never taken.
    bool inside = false;
    while (!in.atEnd()) {
        // Lines are trimmed, so indented headers and keys count too. A key is the text before its
        // first '=', so "cbDefault.Caption=Default" gives "cbDefault.Caption".
        const QString line = in.readLine().trimmed();
        // Every header flips the flag, so the next section ends the wanted one. The match is
        // exact, so case and spacing inside the brackets must agree.
        if (line.startsWith('['))
            inside = line == "[" + section + "]";
        else if (inside && line.contains('='))
            keys << line.section('=', 0, 0);
    }
    // Keys come back in file order, and duplicates are kept.
    return keys;
}

// Covers labels, every button kind QAbstractButton covers (push, check, radio, tool), and
// group-box titles. Any other object gives an empty string, and Texts still records that empty
// string as an entry for the component.
QString Caption(QObject* component) {
    if (auto* label = qobject_cast<QLabel*>(component))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(component))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(component))
        return group->title();
    return {};
}

// Every dialog, made as the programs make them.
std::vector<std::unique_ptr<QWidget>> AllDialogs(TVersion& version, TCADInfo& cad, const std::filesystem::path& folder) {
    // The vector owns every dialog, and they are destroyed with it. Both tests depend on the same
    // order of dialogs in every call, because the first test pairs the English and translated
    // builds by index.
    std::vector<std::unique_ptr<QWidget>> dialogs;
    // The change-model form is kept as a raw pointer as well, because the symbol-property form
    // below is built with it. It must therefore be made first.
    auto* changeModel = CreateForm<TFrmChangeModel>(nullptr);
    dialogs.emplace_back(changeModel);
    dialogs.emplace_back(CreateForm<TfrmLayerAndBackground>());
    dialogs.emplace_back(CreateForm<TFrmShapeProperty>());
    dialogs.emplace_back(CreateForm<TFrmTextProperty>());
    dialogs.emplace_back(CreateForm<TFrmImageProperty>());
    dialogs.emplace_back(CreateForm<TFrmSymbolProperty>(changeModel));
    dialogs.emplace_back(CreateForm<TFrmSeletElement>());
    dialogs.emplace_back(CreateForm<TFrmCheckMessage>());
    dialogs.emplace_back(CreateForm<TFrmPartList>());
    // The about box is built directly with new rather than through CreateForm, and it takes the
    // version object.
    dialogs.emplace_back(new TAboutBox(version));
    // The update and proxy forms are given the test's temporary folder, which serves as both the
    // install and the code folder for the update form.
    dialogs.emplace_back(CreateForm<TFrmUpdate>(TUpdateFolders{.install = folder, .code = folder}));
    dialogs.emplace_back(CreateForm<TFrmSetProxy>(folder));
    dialogs.emplace_back(CreateForm<TFrmGridAndSnap>());
    dialogs.emplace_back(CreateForm<TFrmOrigin>());
    // The option and language forms share the version and CAD-info objects, which the tests create
    // on the temporary folder. Their remaining pointer arguments are null.
    dialogs.emplace_back(CreateForm<TFrmOption>(version, cad, nullptr));
    dialogs.emplace_back(CreateForm<TFrmPageSet>());
    dialogs.emplace_back(CreateForm<TFrmSetDxfLineKind>());
    dialogs.emplace_back(CreateForm<TFrmLanguageSet>(version, nullptr, nullptr));
    dialogs.emplace_back(CreateForm<TFrmShapInfo>());
    return dialogs;
}

// Every text a user can read on a form, in the order of its components.
QStringList Texts(const QWidget& form) {
    QStringList texts;
    // findChildren searches recursively. Each component adds at least one entry, empty when it has
    // no caption, so two builds of the same form give lists that line up entry for entry.
    for (QObject* component : form.findChildren<QObject*>()) {
        // A combo box adds one entry per item instead of a caption, so a combo with three items
        // adds three entries. Tab bars add one entry per tab, and trees add one per header column.
        if (auto* combo = qobject_cast<QComboBox*>(component)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        } else if (auto* tabs = qobject_cast<QTabBar*>(component)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        } else if (auto* list = qobject_cast<QTreeWidget*>(component)) {
            for (int i = 0; i < list->columnCount(); ++i)
                texts << list->headerItem()->text(i).trimmed();
        } else {
            texts << Caption(component);
        }
    }
    return texts;
}

// Whether a text reads as English: a word of Latin letters that is no code
// (OK, DXF, A4), unit (mm), font family or the program's name.
bool ReadsAsEnglish(const QString& text) {
    // A text equal to an installed font family, such as an entry of a font combo, never counts.
    // The outcome therefore depends on the fonts of the machine running the test.
    if (QFontDatabase::families().contains(text))
        return false;
    // A word is a run of at least two ASCII letters, so single letters such as "X" never count.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    // Mnemonic '&' signs are removed first, so "Ca&ncel" is seen as the single word "Cancel"
    // rather than as "Ca" and "ncel".
    for (const QRegularExpressionMatch& match : word.globalMatch(QString(text).remove('&'))) {
        const QString found = match.captured();
        // A word counts unless it is "mm", "ZORDraw", or all capitals of at most five letters.
        // "DXF" and "OK" are skipped, while "Width" and the six-letter "CANCEL" both count.
        if (found != "mm" && found != "ZORDraw" && !(found == found.toUpper() && found.size() <= 5))
            return true;
    }
    // Empty text, or text made only of excluded words, does not read as English.
    return false;
}

TEST(DialogNamesTest, NoDialogShowsAnEnglishTextInALanguageOfAnotherScript) {
    // The scope points string loading at the build's language files for as long as this test runs.
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    // The version and CAD-info objects get a temporary folder of their own to read and write.
    const zor::test::TempFolder folder("zor_dialog_texts");
    TVersion version(folder.Path());
    TCADInfo cad(folder.Path());
    // The lambda sets the global language name, loads its strings, and then builds every dialog
    // fresh. It returns each dialog's object name paired with its texts, in the order AllDialogs
    // makes them.
    const auto textsIn = [&](const char* language) {
        GLanguageName = language;
        LoadLanguageStrings(GLanguageName, "Property");
        std::vector<std::pair<std::string, QStringList>> texts;
        for (const auto& dialog : AllDialogs(version, cad, folder.Path()))
            texts.emplace_back(dialog->objectName().toStdString(), Texts(*dialog));
        return texts;
    };
    const auto english = textsIn("English");
    for (const char* language : {"Chinese", "Japanese", "Korean", "Russian"}) {
        const auto translated = textsIn(language);
        // The same dialogs must come back for each language, or pairing them by index would
        // compare different forms.
        ASSERT_EQ(translated.size(), english.size());
        for (std::size_t d = 0; d < english.size(); ++d) {
            const auto& [form, before] = english[d];
            const QStringList& after = translated[d].second;
            // The number of texts must also match, because texts are paired by position. A
            // component that exists in only one build would shift every later pair.
            ASSERT_EQ(after.size(), before.size()) << language << " " << form;
            // A text passes if the translation changed it or it does not read as English. An
            // unchanged "mm" passes, while an unchanged "Width" fails and names the form.
            for (qsizetype i = 0; i < before.size(); ++i)
                EXPECT_TRUE(before[i] != after[i] || !ReadsAsEnglish(before[i]))
                    << language << " " << form << " shows " << before[i].toStdString();
        }
    }
    // The global name is cleared and the strings reloaded, so the English strings of this test do
    // not stay loaded.
    GLanguageName.clear();
    LoadLanguageStrings(GLanguageName, "Property");
}

TEST(DialogNamesTest, EveryKeyOfEveryDialogNamesOneOfItsComponentsAndIsTranslated) {
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    const zor::test::TempFolder folder("zor_dialog_names");
    TVersion version(folder.Path());
    TCADInfo cad(folder.Path());
    // English checks the English file against itself. Chinese checks that its file keeps every
    // English key and that its values reach the components.
    for (const char* language : {"English", "Chinese"}) {
        GLanguageName = language;
        LoadLanguageStrings(GLanguageName, "Property");
        // Expected values come from the file of the language being checked.
        const TLanguageFile file = TLanguageFile::Open(GLanguageName);
        const auto dialogs = AllDialogs(version, cad, folder.Path());
        for (const auto& dialog : dialogs) {
            const QString section = dialog->objectName();
            // Keys always come from the English file, so any key the Chinese file lacks is read as
            // the empty default and fails the caption comparison.
            const QStringList keys = SectionKeys("English", section);
            // Every dialog's object name must be a section of the English file that holds at least
            // one key.
            EXPECT_FALSE(keys.isEmpty()) << section.toStdString();
            for (const QString& key : keys) {
                // The component name is the part before the first dot, so "cbDefault.Caption"
                // looks up "cbDefault".
                const QString name = key.section('.', 0, 0);
                if (!key.contains('.'))
                    continue; // a text the dialog reads itself
                // findChild searches recursively and returns the first descendant with that object
                // name.
                QObject* component = dialog->findChild<QObject*>(name);
                // ASSERT ends the whole test at the first key whose component does not exist.
                ASSERT_NE(component, nullptr) << section.toStdString() << " " << key.toStdString();
                // Only keys with exactly one dot are compared as captions. Deeper keys such as
                // item lists are handled, or skipped, below.
                if (key.endsWith(".Caption") && key.count('.') == 1) { // not a list column
                    QString expected = file.Read(section.toStdString(), key.toStdString(), {});
                    // For labels the '&' signs of the file value are removed before comparing. For
                    // buttons and group boxes the value is compared with its '&' signs kept.
                    if (qobject_cast<QLabel*>(component))
                        expected.remove('&');
                    EXPECT_EQ(Caption(component), expected) << language << " " << section.toStdString() << " " << key.toStdString();
                }
                // A list's items, each in its place.
                if (auto* combo = qobject_cast<QComboBox*>(component); combo && key.contains(".Items.Strings[")) {
                    // The index is the text between the first '[' and the next ']', so
                    // "Strings[2]" compares item 2 of the combo.
                    const int index = key.section('[', 1).section(']', 0, 0).toInt();
                    EXPECT_EQ(combo->itemText(index), file.Read(section.toStdString(), key.toStdString(), {}))
                        << language << " " << section.toStdString() << " " << key.toStdString();
                }
            }
        }
    }
    // Only the name is cleared here; the strings of the last language checked are not reloaded.
    GLanguageName.clear();
}

} // namespace
} // namespace zor::app
