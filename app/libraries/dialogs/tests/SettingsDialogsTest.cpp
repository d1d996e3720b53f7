/*
 * Tests the page set-up, options and DXF line-kind dialogs. PageSetTest sets a page on a real
 * drawing control, runs the dialog's FormShow and OK, and reads back the six page values the
 * control then holds. RecordingBoxes collects message texts, so rejected input is checked without
 * a box appearing. OptionTest gives TFrmOption a TVersion and a TCADInfo on one temp folder plus a
 * recording host. That host reads the settings inside each callback, so its call list shows both
 * the order of the calls and what had been written before each one. The DXF test reads back the
 * names that nine combos store in a table.
 */
#include "TestControlHost.h"

#include "dialogs/Option.h"
#include "dialogs/OptionHost.h"
#include "dialogs/PageSet.h"
#include "dialogs/SetDxfLineKind.h"
#include "language/MessageDlg.h"
#include "settings/CADInfo.h"
#include "settings/Version.h"

#include "typelib/VecdraftControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zor::app {
namespace {

// The page set-up over a real control: the page the control has, the dialog as the command shows it.
class PageSetTest : public ::testing::Test {
protected:
    // The control is created before Fresh, because Fresh hands it to the dialog.
    PageSetTest() {
        host_.Create();
        Fresh();
    }
    vecdraft::IVecdraft* Control() { return host_.Control(); }
    // The command makes the dialog anew for each use.
    void Fresh() {
        // reset replaces the dialog from the previous use.
        dialog_.reset(CreateForm<TFrmPageSet>());
        dialog_->Control = Control();
        // PaperInfo is shared by every dialog. Its names are set by index: entry 0 is "A5", entry
        // 2 is "A3", entry 5 is "A0".
        for (std::size_t i = 0; i < TFrmPageSet::PaperInfo.size(); ++i)
            TFrmPageSet::PaperInfo[i].name = QStringLiteral("A%1").arg(5 - static_cast<int>(i));
    }
    void Page(double width, double height, bool landscape = false) {
        Control()->put_PageWidth(width);
        Control()->put_PageHeight(height);
        Control()->put_PrintLandscape(landscape ? com::VARIANT_TRUE : com::VARIANT_FALSE);
    }
    struct TPage {
        double width, height, paperWidth, paperHeight;
        int code;
        bool landscape;
        // The defaulted comparison lets EXPECT_EQ compare whole pages.
        friend bool operator==(const TPage&, const TPage&) = default;
    };
    TPage Written() {
        // Values are zeroed first, so a getter that fails leaves known values behind.
        TPage page{};
        com::VARIANT_BOOL landscape = com::VARIANT_FALSE;
        vecdraft::TxPrintPaperSizes code = vecdraft::tPaperSizeCustom;
        Control()->get_PageWidth(&page.width);
        Control()->get_PageHeight(&page.height);
        Control()->get_PrinterPaperWidth(&page.paperWidth);
        Control()->get_PrinterPaperHeight(&page.paperHeight);
        Control()->get_PrintPaperSize(&code);
        Control()->get_PrintLandscape(&landscape);
        page.code = static_cast<int>(code);
        page.landscape = landscape != com::VARIANT_FALSE;
        return page;
    }

    test::TestControlHost host_{"zor_page_set"};
    std::unique_ptr<TFrmPageSet> dialog_;
};

TEST_F(PageSetTest, ThePageShowsAsItsPaperOrAsACustomSize) {
    struct Case {
        double width, height;
        int pageKind;
        const char* paper;
        bool portrait, custom;
    };
    const Case cases[] = {
        // A page that is none of the papers keeps its size: shown as custom, A5 chosen in the list.
        {100, 100, 0, "A5", true, true},
        {297, 210, 0, "A4", false, false},
        {210, 297, 0, "A4", true, false},
        {1189, 841, 0, "A0", false, false},
        {297, 210, 1, "A4", false, true}, // the custom size was chosen last time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " kind " << c.pageKind);
        // Each case gets a new dialog, as the command gives.
        Fresh();
        Page(c.width, c.height);
        dialog_->PageKind = c.pageKind;
        dialog_->FormShow();
        EXPECT_EQ(dialog_->CmbPageType->count(), 6);
        EXPECT_EQ(dialog_->CmbPageType->currentText().toStdString(), c.paper);
        EXPECT_EQ(dialog_->Rbhorizontal->isChecked(), c.portrait);
        EXPECT_EQ(dialog_->RbCustomPage->isChecked(), c.custom);
        EXPECT_EQ(dialog_->EdtWidth->isEnabled(), c.custom);
        EXPECT_EQ(dialog_->CmbPageType->isEnabled(), !c.custom);
        // The edits show the size as QString::number writes it, for example "1189".
        EXPECT_EQ(dialog_->EdtWidth->text(), QString::number(c.width));
        EXPECT_EQ(dialog_->EdtHeight->text(), QString::number(c.height));
    }
}

TEST_F(PageSetTest, OkWritesTheChosenPaperOrTheCustomSize) {
    Page(210, 297);
    dialog_->FormShow();
    // Index 2 is "A3" by the names set in Fresh.
    dialog_->CmbPageType->setCurrentIndex(2);
    dialog_->Rbvertical->setChecked(true);
    dialog_->BtnOk->click();
    // A3 in landscape gives a 420 by 297 page with paper 2970 by 4200 and code 8. In these cases
    // the paper values are ten times the page values.
    EXPECT_EQ(Written(), (TPage{420, 297, 2970, 4200, 8, true}));
    EXPECT_EQ(dialog_->Orientation, 2);
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);

    // OK on an unchanged page that is none of the papers keeps it.
    Fresh();
    Page(100, 150);
    dialog_->FormShow();
    dialog_->BtnOk->click();
    EXPECT_EQ(Written(), (TPage{100, 150, 1000, 1500, 0, false}));

    // The same dialog is reused after OK, without a call to Fresh.
    dialog_->RbCustomPageClick();
    // The surrounding spaces are ignored and 123.5 is written.
    dialog_->EdtWidth->setText(" 123.5 ");
    dialog_->EdtHeight->setText("80");
    dialog_->BtnOk->click();
    EXPECT_EQ(Written(), (TPage{123.5, 80, 1235, 800, 0, false}));
}

class RecordingBoxes final : public IMessageBoxRunner {
public:
    QAbstractButton* Run(QMessageBox& box) override {
        texts << box.text();
        return nullptr;
    }
    QStringList texts;
};

TEST_F(PageSetTest, ABadCustomSizeWritesNothingAndKeepsTheDialogOpen) {
    RecordingBoxes boxes;
    const TMessageBoxRunnerScope scope(boxes);
    Page(297, 210);
    // The paper code is set explicitly so that before holds an A4 code, which a bad input must not
    // overwrite.
    Control()->put_PrintPaperSize(vecdraft::tPaperSizeA4);
    const TPage before = Written();
    // The dialog is shown, so isVisible shows whether OK closed it.
    dialog_->show();
    // Beyond a kilometre, more than a drawing file holds.
    for (const char* bad : {"abc", "0", "-5", "1e400", "", "nan", "inf", "1e308", "1000000.5"}) {
        SCOPED_TRACE(bad);
        dialog_->RbCustomPageClick();
        dialog_->EdtHeight->setText(bad);
        dialog_->BtnOk->click();
        EXPECT_EQ(Written(), before);
        EXPECT_TRUE(dialog_->isVisible());
    }
    // Each of the nine rejected heights produces exactly one message.
    EXPECT_EQ(boxes.texts.size(), 9);
    // The first message quotes the text that was refused.
    EXPECT_TRUE(boxes.texts.front().contains("abc"));
    dialog_->hide();
}

// Reads the settings at each call, so the order of writes and calls shows.
class RecordingOptionHost final : public IOptionHost {
public:
    // Only references are kept; the version and CAD settings must outlive the host.
    RecordingOptionHost(const TVersion& version, const TCADInfo& cad) : version_(version), cad_(cad) {}
    void UpdateSpanLineButtons() override { calls << QStringLiteral("span buttons %1").arg(cad_.GetSpanLineType()); }
    void ShowAutoSaveState() override {
        calls << QStringLiteral("auto-save keep %1").arg(version_.GetKeepConnectLineTool());
    }
    void ApplySpanLineType() override { calls << "span type"; }
    void ApplyConnectorCodeVisibility() override {
        calls << QStringLiteral("codes %1").arg(cad_.GetShowConnectorCodeType());
    }
    QStringList calls;

private:
    const TVersion& version_;
    const TCADInfo& cad_;
};

class OptionTest : public ::testing::Test {
protected:
    QString VersionIni() const {
        QFile file(QString::fromStdString((folder_.Path() / "Version.ini").string()));
        // A missing file reads as an empty string, so the AutoSave check also passes when nothing
        // was written.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The members start in declaration order: the folder, then the settings on its path, then the
    // host, and last the dialog that uses all of them.
    zor::test::TempFolder folder_{"zor_option"};
    TVersion version_{folder_.Path()};
    TCADInfo cad_{folder_.Path()};
    RecordingOptionHost host_{version_, cad_};
    std::unique_ptr<TFrmOption> dialog_{CreateForm<TFrmOption>(version_, cad_, &host_)};
};

TEST_F(OptionTest, OkWritesOnlyChangedAutoSaveValuesAndTellsTheMainWindowInOrder) {
    cad_.SetSpanLineType(1);
    cad_.SetShowConnectorCodeType(2);
    dialog_->FormShow();
    EXPECT_FALSE(dialog_->CbAutoSave->isChecked());
    EXPECT_FALSE(dialog_->SpInterval->isEnabled());
    // A stored span type of 1 shows as rbRoundness.
    EXPECT_TRUE(dialog_->rbRoundness->isChecked());
    EXPECT_TRUE(dialog_->rbReturnToSelectTool->isChecked());
    EXPECT_TRUE(dialog_->RBHintAll->isChecked());

    dialog_->rbCross->setChecked(true);
    dialog_->rbKeepSelection->setChecked(true);
    dialog_->rbShowAll->setChecked(true);
    dialog_->BtnOk->click();
    EXPECT_FALSE(VersionIni().contains("AutoSave")) << VersionIni().toStdString();
    // OK writes each setting before the call that reports it. Span 0 comes from rbCross, keep 1
    // from rbKeepSelection, and codes 1 from rbShowAll.
    EXPECT_EQ(host_.calls, (QStringList{"span buttons 0", "auto-save keep 1", "span type", "codes 1"}));

    dialog_->FormShow();
    dialog_->CbAutoSave->click();
    EXPECT_TRUE(dialog_->SpInterval->isEnabled());
    dialog_->SpInterval->setValue(3);
    // The interval is held to 5 at the low end and 1000 at the high end.
    EXPECT_EQ(dialog_->SpInterval->value(), 5);
    dialog_->SpInterval->setValue(2000);
    EXPECT_EQ(dialog_->SpInterval->value(), 1000);
    dialog_->BtnOk->click();
    EXPECT_TRUE(version_.GetAutoSave());
    EXPECT_EQ(version_.GetAutoSaveInterval(), 1000);
    dialog_->FormShow();
    dialog_->CbAutoSave->click();
    EXPECT_FALSE(dialog_->SpInterval->isEnabled());
}

// Another program on the same data folder changes every setting while the
// dialog is open: OK writes back only what the user changed.
TEST_F(OptionTest, OkKeepsWhatAnotherProgramWroteMeanwhile) {
    struct Case {
        const char* name;
        std::function<void(TFrmOption&)> touch;
        bool autoSave;
        int interval, span;
        bool keep;
        int codes; // as stored afterwards
    } const cases[] = {
        {"nothing touched", [](TFrmOption&) {}, false, 20, 1, true, 2},
        {"auto-save", [](TFrmOption& d) { d.CbAutoSave->setChecked(false); }, false, 20, 1, true, 2},
        {"the interval", [](TFrmOption& d) { d.SpInterval->setValue(30); }, false, 30, 1, true, 2},
        {"crossing lines", [](TFrmOption& d) { d.rbRoundness->setChecked(true); }, false, 20, 1, true, 2},
        {"the tool", [](TFrmOption& d) { d.rbKeepSelection->setChecked(true); }, false, 20, 1, true, 2},
        {"connector codes", [](TFrmOption& d) { d.rbShowAll->setChecked(true); }, false, 20, 1, true, 1},
    };
    // A second pair of settings objects on the same folder plays the other program.
    TVersion otherVersion(folder_.Path());
    TCADInfo otherCad(folder_.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before each case; FormShow then displays these values.
        version_.SetAutoSave(true);
        version_.SetAutoSaveInterval(10);
        cad_.SetSpanLineType(0);
        version_.SetKeepConnectLineTool(false);
        cad_.SetShowConnectorCodeType(0);
        dialog_->FormShow();
        // These writes land after the dialog has read its values.
        otherVersion.SetAutoSave(false);
        otherVersion.SetAutoSaveInterval(20);
        otherCad.SetSpanLineType(1);
        otherVersion.SetKeepConnectLineTool(true);
        otherCad.SetShowConnectorCodeType(2);
        c.touch(*dialog_);
        dialog_->BtnOk->click();
        // Settings the user did not touch keep the other program's values (false, 20, 1, true, 2).
        // A touched one stores the dialog's value, for example 30 for the interval or 1 for
        // rbShowAll.
        EXPECT_EQ(version_.GetAutoSave(), c.autoSave);
        EXPECT_EQ(version_.GetAutoSaveInterval(), c.interval);
        EXPECT_EQ(cad_.GetSpanLineType(), c.span);
        EXPECT_EQ(version_.GetKeepConnectLineTool(), c.keep);
        EXPECT_EQ(cad_.GetShowConnectorCodeType(), c.codes);
    }
}

TEST(SetDxfLineKindTest, EachComboStoresTheDxfNameOfItsItemAndNoSelectionAnEmptyName) {
    const std::unique_ptr<TFrmSetDxfLineKind> dialog(CreateForm<TFrmSetDxfLineKind>());
    std::array<QString, 9> table;
    // Each entry starts as "old", so an entry that OK does not overwrite shows.
    table.fill("old");
    dialog->LineTypes = &table;
    const QStringList names = {"BYBLOCK", "BYLAYER", "CONTINUOUS", "DOT",     "HIDDEN", "DASHED",
                               "DASHDOT", "CENTER",  "DIVIDE",     "PHANTOM", "BORDER"};
    // The seventh combo picks index 0 (BYBLOCK). The last picks -1, which means no selection.
    const int chosen[9] = {2, 3, 4, 5, 6, 7, 0, 10, -1};
    for (std::size_t i = 0; i < 9; ++i) {
        dialog->Combos[i]->addItems(names);
        dialog->Combos[i]->setCurrentIndex(chosen[i]);
    }
    dialog->BtnOk->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const std::array<QString, 9> expected = {"CONTINUOUS", "DOT", "HIDDEN", "DASHED", "DASHDOT",
                                             "CENTER",     "BYBLOCK", "BORDER", ""};
    EXPECT_EQ(table, expected);
    // Eleven names fill indexes 0 to 10, so 11 is past the end and gives an empty name.
    EXPECT_EQ(TFrmSetDxfLineKind::DxfLineTypeName(11), "");
}

} // namespace
} // namespace zor::app
