/*
 * Covers the language globals and the helpers built on them. LoadLanguageStrings fills the globals
 * from a language file, falling back to defaults, and keeps the names it had before.
 * ReadLanguageString gives every declared key a non-empty text, whatever state the file is in. The
 * tests also cover the delimited-field and safe-format helpers, the colour table, combo and
 * painter, and the message dialogs run through a scripted runner. The last test checks the shipped
 * language files themselves.
 */
#include "LanguageFolder.h"
#include "ProcessStateScope.h"

#include "language/ColorCombo.h"
#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"
#include "language/SafeFormat.h"
#include "skin/WideMessageDlg.h"

#include <QAbstractItemView>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace zor::app {
namespace {

TEST(LanguageStringsTest, GlobalsTakeTheFileOrTheirDefaultsAndKeepThePreviousNames) {
    const test::TempLanguageFolder folder;
    folder.Write("English", "[String]\nPROPERTY_CODE=Code\nColor2=Red\nLsBYLAYER=By layer\nMSG076=Open backup?\n"
                            "[Property]\nPROPERTY_SYMBOL_ID=SYMBOL_ID\n[FrmSymbolProperty]\nLabel7.Caption=Name\n");
    folder.Write("German", "[String]\nPROPERTY_CODE=Kennung\n[FrmSymbolProperty]\nLabel7.Caption=Bezeichnung\n"
                           "[Own]\nPROPERTY_SYMBOL_ID=Symbol\n");
    // The second argument names the section that PROPERTY_SYMBOL_ID is read from.
    LoadLanguageStrings("English", "Property");
    // GPropertyName is taken from [FrmSymbolProperty] Label7.Caption, not from [String].
    EXPECT_EQ(GPropertyName, "Name");
    // The key Color2 lands at index 1. Index 0 has no key in the file, so it keeps its default.
    EXPECT_EQ(GColorNames[1], "Red");
    EXPECT_EQ(GColorNames[0], "clBlack") << "default";
    EXPECT_EQ(GLineTypeNames[10], "By layer");
    EXPECT_EQ(GLineTypeNames[0], "Solid");
    EXPECT_EQ(GMsg076, "Open backup?");
    EXPECT_EQ(GMsg075, QString::fromUtf8(LanguageKey::MSG075.fallback)) << "a missing message has its built-in text";
    EXPECT_EQ(GFontStyleNames[3], "StrikeOut");
    EXPECT_EQ(GLayerColorFirst, "Layer color First");

    // The German file has no [Property] section, so the symbol ID has to come from [Own].
    LoadLanguageStrings("German", "Own");
    EXPECT_EQ(GPropertyName, "Bezeichnung");
    EXPECT_EQ(GPropertyCode, "Kennung");
    EXPECT_EQ(GPropertySymbolID, "Symbol") << "read from the section named";
    EXPECT_EQ(GPropertyModel, "Model");
    // Each GPrev global holds the value from the English load, which the German load replaced.
    EXPECT_EQ(GPrevPropertyName, "Name");
    EXPECT_EQ(GPrevPropertyCode, "Code");
    EXPECT_EQ(GPrevPropertySymbolID, "SYMBOL_ID");

    EXPECT_EQ(ReadLanguageString("German", LanguageKey::PropertyCode), "Kennung");
    EXPECT_EQ(ReadLanguageString("German", LanguageKey::PropertyModel), "Model") << "missing key";
    // "../German" is not one of the language names, so the key's built-in text is returned.
    EXPECT_EQ(ReadLanguageString("../German", LanguageKey::PropertyCode), "Code") << "no such language";
}

// A language file that is missing, cut short, full of NULs or with blank
// values still gives every message and caption a whole text.
TEST(LanguageStringsTest, EveryKeyHasATextWhateverStateTheFileIsIn) {
    const test::TempLanguageFolder folder;
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string text; // empty: no file at all
    } cases[] = {
        {"missing", ""},
        {"blank values", "[String]\nSaveChangeTo=\nMSG076=  \nDisplayScale=\n[FrmMain]\nlabMainTitle.Caption=\n"},
        {"binary", "\0\xFF\xFE[Str\0ing\nSaveChangeTo\n\x89PNG\r\n"s},
        {"cut short", "[String]\nPROPERTY_CODE=Kennung\nSaveCh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed before each case, so that the previous case's file never lingers,
        // and "missing" really has none.
        std::filesystem::remove(folder.Folder() / "German.ini");
        if (!c.text.empty())
            folder.Write("German", c.text);
        // The "blank values" case has MSG076 set to spaces only. Trimming before the check shows
        // that such a value also falls back to the built-in text.
        for (const TLanguageKey& key : kLanguageKeys) {
            // The font keeps the form's own, the title the program's caption.
            if (key.section == "Font" || key.key == LanguageKey::MainTitle.key)
                continue;
            EXPECT_FALSE(ReadLanguageString("German", key).trimmed().isEmpty()) << key.section << " " << key.key;
        }
        LoadLanguageStrings("German", "Property");
        for (const QString* message :
             {&GMsgInformation, &GMsgRestart, &GMsg061, &GMsg076, &GMsgFileSizeOverFlow})
            EXPECT_FALSE(message->isEmpty());
        // ValueScope sets GLanguageName to German just for this iteration.
        const test::ValueScope<QString> language(GLanguageName, QStringLiteral("German"));
        // SaveChangeTo is blank, absent or cut short in every case, so the built-in text is what
        // gets formatted.
        EXPECT_EQ(LanguageMessage(LanguageKey::SaveChangeTo, {"a.zord"}), "Save changes to a.zord?");
    }
}

TEST(LanguageStringsTest, GetDelimitedField) {
    const QString buttons = "Yes;No;OK;Cancel";
    const struct {
        QString text;
        int n;
        QString field;
    } cases[] = {
        {buttons, 2, "No"},       {buttons, 1, "Yes"},     {buttons, 4, "Cancel"},  {buttons, 5, ""},
        {buttons, 0, ""},         {buttons, -3, ""},       {"  a;b  ", 2, "b"},     {"  a;b  ", 1, "a"},
        {"a;;c", 2, ""},          {"a;;c", 3, "c"},        {"", 1, ""},             {"only", 1, "only"},
        {"a; b ;c", 2, " b "},    {"a;", 2, ""},           {"a;", 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDelimitedField(c.text, u';', c.n), c.field) << c.text.toStdString() << " " << c.n;
}

TEST(LanguageStringsTest, SafeFormatterNeverReadsPastItsArguments) {
    const struct {
        QString text;
        QStringList arguments;
        QString result;
    } cases[] = {
        {"%d %s %%", {"7"}, "7 %s %"},
        {"%s", {}, "%s"},
        {"%0:s and %0:s", {"a"}, "a and a"},
        {"%1:s %s", {"a", "b", "c"}, "b c"},
        {"%x %n %p %08d", {"a"}, "%x %n %p %08d"},
        {"Delete %s?", {"/tmp/%s dir"}, "Delete /tmp/%s dir?"},
        {"100%", {"a"}, "100%"},
        {"%9:s", {"a"}, "%9:s"},
        {"%f%%", {"75"}, "75.00%"},
        {"%.0f %.1f %1:.3f", {"74.6", "-0.26"}, "75 -0.3 -0.260"},
        {"%f %s", {"abc"}, "%f abc"},
        {"%.1s %.f %.12f", {"1"}, "%.1s %.f 1.000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatLanguageText(c.text, c.arguments), c.result) << c.text.toStdString();
}

TEST(LanguageStringsTest, ColorToIndexAnswersBlackOutsideTheTable) {
    // ColorToIndex returns the index of each of the seven table entries.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ColorToIndex(GColorTable[static_cast<std::size_t>(i)]), i);
    // Any value outside the table is answered with 0.
    EXPECT_EQ(ColorToIndex(0x123456), 0);
    EXPECT_EQ(ColorToIndex(0x80000005), 0);
}

TEST(LanguageStringsTest, ColorComboShowsTheSevenSwatchesWithEitherText) {
    // The names are set to short letters so that each item's text is easy to check.
    GColorNames = {"k", "r", "g", "y", "b", "f", "a"};
    GLayerColorFirst = "layer";
    TColorCombo combo;
    for (bool layer : {false, true}) {
        FillColorCombo(combo, layer);
        ASSERT_EQ(combo.count(), 7);
        EXPECT_EQ(combo.currentIndex(), 0);
        // The test expects the layer flag to swap item 3's text for GLayerColorFirst.
        EXPECT_EQ(combo.itemText(3), layer ? "layer" : "y");
        EXPECT_EQ(combo.view()->sizeHintForRow(0), kColorItemHeight);
    }
    for (int i = 0; i < 7; ++i) {
        QImage image(100, 20, QImage::Format_RGB32);
        QPainter painter(&image);
        // The fifth argument is true only for item 2, which is the only item expected to get the
        // highlight background.
        DrawColorItem(painter, image.rect(), i, "layer", i == 2, false);
        painter.end();
        // The table stores red in the low byte, then green, then blue. The test unpacks it that
        // way and expects exactly that colour at the swatch's point (10, 10).
        EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, QColor(GColorTable[static_cast<std::size_t>(i)] & 0xFF,
                                                         GColorTable[static_cast<std::size_t>(i)] >> 8 & 0xFF,
                                                         GColorTable[static_cast<std::size_t>(i)] >> 16 & 0xFF)
                                                      .rgb() & 0xFFFFFF)
            << "swatch " << i;
        // Point (90, 2) lies beside the swatch: it is the highlight colour for item 2 and white
        // for all the others.
        EXPECT_EQ(QColor(image.pixel(90, 2)), i == 2 ? QColor(0xB5, 0xB2, 0xFF) : QColor(Qt::white)) << i;
    }
}

// Answers with the button whose text starts with pressText, after looking at the box.
class ScriptedRunner final : public IMessageBoxRunner {
public:
    QString pressText;
    QStringList seen;
    Qt::WindowFlags flags;
    // Records the window flags and every button's text. It returns the button whose text equals
    // pressText, or null, which stands for a box closed without a button.
    QAbstractButton* Run(QMessageBox& box) override {
        seen.clear();
        flags = box.window()->windowFlags();
        QAbstractButton* press = nullptr;
        for (QAbstractButton* button : box.buttons()) {
            seen << button->text();
            if (!pressText.isEmpty() && button->text() == pressText)
                press = button;
        }
        return press;
    }
};

TEST(LanguageStringsTest, MessageDialogTakesTheButtonTextsAndAnswersModalResults) {
    ScriptedRunner runner;
    const TMessageBoxRunnerScope scope(runner);
    QMessageBox plain(QMessageBox::Question, "", "", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Qt's own Cancel text is read from a plain box, so the check does not depend on Qt's
    // language.
    const QString qtCancel = plain.button(QMessageBox::Cancel)->text();

    runner.pressText = "Nein";
    // The texts are matched to Yes, No, OK and Cancel in that order. "Ja;Nein" has no fourth
    // field, so Cancel keeps its own caption, and pressing "Nein" gives mrNo.
    EXPECT_EQ(LangMessageDlg("m", "c", TMsgDlgType::mtConfirmation, "Ja;Nein", mbYes | mbNo | mbCancel), mrNo);
    EXPECT_EQ(runner.seen.size(), 3);
    EXPECT_TRUE(runner.seen.contains("Ja"));
    EXPECT_TRUE(runner.seen.contains(qtCancel)) << "a missing text keeps the button's own caption";

    runner.pressText = "Abbrechen";
    // With four texts, only the OK and Cancel buttons are shown; Cancel shows "Abbrechen", so
    // pressing it gives mrCancel.
    EXPECT_EQ(LangMessageDlg("m", "c", TMsgDlgType::mtWarning, "Ja;Nein;Gut;Abbrechen", mbOK | mbCancel), mrCancel);
    EXPECT_TRUE(runner.seen.contains("Gut"));
    runner.pressText = "Gut";
    EXPECT_EQ(LangMessageDlg("m", "c", TMsgDlgType::mtInformation, "Ja;Nein;Gut;Abbrechen", mbOK), mrOk);

    runner.pressText.clear();
    // A box closed without a button answers mrCancel when it has Cancel, and mrNone when it does
    // not.
    EXPECT_EQ(LangMessageDlg("m", "c", TMsgDlgType::mtError, "", mbYes | mbNo | mbCancel), mrCancel)
        << "closed without a button";
    EXPECT_EQ(LangMessageDlg("m", "c", TMsgDlgType::mtError, "", mbYes | mbNo), mrNone);

    runner.pressText = "Show";
    EXPECT_EQ(LangMessageDlgWide("m", "c", TMsgDlgType::mtInformation, "Show;Hide", mbYes | mbNo), mrYes);
    // The wide dialog is expected to be frameless.
    EXPECT_TRUE(runner.flags.testFlag(Qt::FramelessWindowHint)) << "no buttons of the window system's";
}

// Every key the programs look up is in every shipped language file.
TEST(LanguageStringsTest, EveryDeclaredKeyIsInEveryLanguageFile) {
    // Reads each shipped file straight from the folder named by ZOR_LANGUAGE_DIR, not through the
    // temporary folder.
    for (std::string_view language : kLanguageNames) {
        const TLanguageFile file =
            TLanguageFile::FromFile(std::filesystem::path(ZOR_LANGUAGE_DIR) / (std::string(language) + ".ini"));
        ASSERT_FALSE(file.IsEmpty()) << language;
        for (const TLanguageKey& key : kLanguageKeys)
            EXPECT_TRUE(file.Has(key.section, key.key)) << language << ": [" << key.section << "] " << key.key;
        // Every file must also give a font face, which TranslatesEveryKindOfComponent shows all
        // components take.
        EXPECT_FALSE(file.Read(LanguageKey::FontName).isEmpty()) << language;
    }
}

} // namespace
} // namespace zor::app
