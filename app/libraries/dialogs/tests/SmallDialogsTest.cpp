/*
 * Tests the change-model dialog, the change button of the symbol dialog, the element picker, the
 * about box and the check message. ChangeModelTest writes series and model rows into the symbol
 * library's tables and opens them through TDMSymbol. With the use area set to 2, a model whose
 * AREA2 is 0 is left out. SeletElementTest draws three sockets on a real control and hands them to
 * TFrmSeletElement. It then checks that choosing a row selects and previews its element, while
 * Filling suppresses both and temporary files stay inside the test's own folder.
 */
#include "database/tests/LibraryFixture.h"

#include "TestControlHost.h"

#include "database/DMSymbol.h"
#include "dialogs/AboutBox.h"
#include "dialogs/ChangeModel.h"
#include "dialogs/CheckMessage.h"
#include "dialogs/SeletElement.h"
#include "dialogs/SymbolProperty.h"
#include "grid/StringGrid.h"
#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"
#include "settings/Version.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace zor::app {
namespace {

using F = TLibraryFile;

class ChangeModelTest : public ::testing::Test {
protected:
    // Use area 2 makes the AREA2 column decide which models count in this area.
    ChangeModelTest() : version_(files_.Folder()) { version_.SetUseArea(2); }
    // Only AREA2 varies; every other area column is 1. The values bind to the placeholders in
    // order.
    void Model(int id, const QString& series, const QString& modelNo, const QString& link, int area2 = 1) {
        files_.Exec(F::Symbol,
                    "INSERT INTO MODEL_DB (ID, SERIES_ID, MODEL_NO, SYMBOL_LINK, ALL_AREA, AREA1, AREA2, AREA3, AREA4) "
                    "VALUES (?, ?, ?, ?, 1, 1, ?, 1, 1)",
                    {id, series, modelNo, link, area2});
    }
    void Series(const QString& id, const QString& name) {
        files_.Exec(F::Symbol, "INSERT INTO SERIES_DB (SERIES_ID, SERIES_NAME) VALUES (?, ?)", {id, name});
    }
    QStringList Models() const {
        QStringList models;
        for (int row = 0; row < dialog_->SgModelNo->RowCount(); ++row)
            models << dialog_->SgModelNo->Cell(0, row);
        return models;
    }

    test::LibraryFolder files_{"zor_change_model"};
    TVersion version_;
    TDMSymbol library_{files_.Folder(), &version_};
    std::unique_ptr<TFrmChangeModel> dialog_{CreateForm<TFrmChangeModel>(&library_)};
};

TEST_F(ChangeModelTest, SeriesAndModelsOfTheSymbolInTheArea) {
    Series("S1", "Alpha");
    Series("S2", "Beta");
    Series("S3", "Gamma");
    Model(1, "S2", "B-1", "V1");
    Model(2, "S1", "A-2", "V1");
    Model(3, "S1", "A-1", "V1");
    Model(4, "S1", "A-3", "V2");
    Model(5, "S3", "G-1", "V1", 0); // not sold in this area
    Model(6, "S3", "G-2", "V2");
    ASSERT_TRUE(library_.OpenDatabases());

    dialog_->SymbolID = "V1";
    // All three series are listed, sorted by name. Gamma is listed even though its only V1 model
    // is outside the area.
    EXPECT_EQ(dialog_->FillSeries(), 3);
    EXPECT_EQ(dialog_->CmbSeries->itemText(0).toStdString(), "Alpha");
    EXPECT_EQ(dialog_->CmbSeries->itemText(2).toStdString(), "Gamma");
    EXPECT_EQ(dialog_->SeriesID.toStdString(), "S1");
    // Only S1's V1 models appear, sorted: A-3 belongs to V2.
    EXPECT_EQ(Models(), (QStringList{"A-1", "A-2"}));
    // Column 3 of the row holds the series id.
    EXPECT_EQ(dialog_->SgModelNo->Cell(3, 0).toStdString(), "S1");
    EXPECT_EQ(dialog_->SgModelNo->Row(), 0);
    EXPECT_TRUE(dialog_->BtnOk->isEnabled());

    // A series without models here empties the list: nothing of the one before to accept.
    dialog_->CmbSeries->setCurrentIndex(2);
    dialog_->CmbSeriesChange();
    EXPECT_EQ(dialog_->SeriesID.toStdString(), "S3");
    // G-1 is excluded by the area, so a single blank row is left.
    EXPECT_EQ(Models(), QStringList{""});
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(dialog_->SgModelNo->Cell(col, 0).toStdString(), "") << col;
    EXPECT_FALSE(dialog_->BtnOk->isEnabled());
    dialog_->show();
    dialog_->BtnOk->click();
    // With OK disabled, the click does not accept the dialog.
    EXPECT_FALSE(dialog_->Accepted);

    dialog_->CmbSeries->setCurrentIndex(1);
    dialog_->CmbSeriesChange();
    // Beta's only V1 model is B-1, and OK now accepts.
    EXPECT_EQ(Models(), QStringList{"B-1"});
    dialog_->BtnOk->click();
    EXPECT_TRUE(dialog_->Accepted);
}

TEST_F(ChangeModelTest, TheSymbolDialogOffersAChangeOnlyWithSeriesAndTakesTheChoice) {
    Series("S1", "First");
    Series("S2", "Second");
    Model(1, "S1", "F-1", "V1");
    Model(2, "S2", "S-1", "V1");
    Model(3, "S2", "S-2", "V1");
    ASSERT_TRUE(library_.OpenDatabases());
    const std::unique_ptr<TFrmSymbolProperty> symbol(CreateForm<TFrmSymbolProperty>(dialog_.get()));
    symbol->SymbolID = "no models";
    symbol->show();
    EXPECT_EQ(dialog_->FillSeries(), 0);
    // The change button is disabled when the symbol has no series.
    EXPECT_FALSE(symbol->SpeedButton1->isEnabled());
    symbol->hide();

    symbol->SymbolID = "V1";
    // Five rows make row 3 exist, the row that receives the chosen model below.
    symbol->SgValue->SetRowCount(5);
    symbol->EdtSymbolSeries->setText("Second");
    symbol->EdtSymbolModel->setText("S-2");
    symbol->show();
    EXPECT_TRUE(symbol->SpeedButton1->isEnabled());
    // The modal change-model dialog answers at once.
    QMetaObject::invokeMethod(
        dialog_.get(), [this] { dialog_->BtnOk->click(); }, Qt::QueuedConnection);
    symbol->SpeedButton1Click();
    // S-2 is the second model of "Second", so the dialog opened with the symbol's own model
    // selected.
    EXPECT_EQ(dialog_->SgModelNo->Row(), 1) << "the symbol's model was chosen";
    EXPECT_EQ(symbol->EdtSymbolSeries->text(), "Second");
    EXPECT_EQ(symbol->EdtSymbolModel->text(), "S-2");
    EXPECT_EQ(symbol->SgValue->Cell(1, 3), "S-2");
    EXPECT_EQ(symbol->SeriesID, "S2");
}

// A real control with three sockets, counting its selection changes.
class SeletElementTest : public ::testing::Test {
protected:
    SeletElementTest() {
        // The counter is attached before Create, so every selection change is counted.
        host_.Host().Events.OnSelectionChange = [this] { ++selectionChanges_; };
        host_.Create();
        for (double x : {10.0, 40.0, 70.0}) {
            com::ComPtr<vecdraft::IElement> element;
            EXPECT_EQ(host_.Control()->DrawConnectorSocket({x, 20, 0}, element.Put()), com::S_OK);
            elements_.push_back(element);
        }
        // Row 1 maps to the first socket, so row 3 maps to elements_[2]; four rows leave room for
        // the three.
        dialog_->Control = host_.Control();
        dialog_->Elements = &elements_;
        dialog_->sgElementList->SetRowCount(4);
    }
    ~SeletElementTest() override {
        // The dialog goes first, because it holds a pointer to elements_.
        dialog_.reset();
        elements_.clear();
    }

    test::TestControlHost host_{"zor_select_element"};
    TFrmSeletElement::TElements elements_;
    int selectionChanges_ = 0;
    std::unique_ptr<TFrmSeletElement> dialog_{CreateForm<TFrmSeletElement>()};
};

TEST_F(SeletElementTest, ARowSelectsAndPreviewsItsElementAtOnce) {
    // Temporary files go to a folder of the test's own, which must be empty again.
    const zor::test::TempFolder temp("zor_select_element_temp");
    // Qt takes its temp path from TMPDIR here, so the checks at the end look at this folder.
    const zor::test::ScopedEnv tmpdir("TMPDIR", temp.Path().c_str());
    dialog_->show();
    EXPECT_FALSE(dialog_->imgSymbol->pixmap().isNull()) << "row 1 previewed on show";
    dialog_->imgSymbol->clear();
    ASSERT_TRUE(dialog_->sgElementList->SelectCell(0, 3));
    const QImage preview = dialog_->imgSymbol->pixmap().toImage();
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.size(), dialog_->imgSymbol->size());
    com::ComPtr<vecdraft::IElements> selection;
    ASSERT_EQ(host_.Control()->get_Selection(selection.Put()), com::S_OK);
    std::int32_t count = 0;
    selection->get_Count(&count);
    ASSERT_EQ(count, 1);
    com::ComPtr<vecdraft::IElement> selected;
    ASSERT_EQ(selection->get_Items(0, selected.Put()), com::S_OK);
    std::int32_t handle = 0, expected = -1;
    selected->get_Handle(&handle);
    // The selected element's handle must be the third socket's.
    elements_[2]->get_Handle(&expected);
    EXPECT_EQ(handle, expected);

    dialog_->Filling = true;
    dialog_->imgSymbol->clear();
    const int changes = selectionChanges_;
    dialog_->sgElementList->SelectCell(0, 1);
    // While Filling is set, a row change neither touches the control's selection nor draws a
    // preview.
    EXPECT_EQ(selectionChanges_, changes);
    EXPECT_TRUE(dialog_->imgSymbol->pixmap().isNull());

    EXPECT_EQ(QDir::tempPath().toStdString(), temp.Path().string());
    EXPECT_TRUE(QDir(QDir::tempPath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_FALSE(QFile::exists("tmp.bmp"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString((com::CodeFolder() / "tmp.bmp").string())));
}

TEST(SmallDialogsTest, TheAboutBoxAndTheCheckMessage) {
    const zor::test::TempFolder folder("zor_about_box");
    const TVersion version(folder.Path());
    const std::unique_ptr<TAboutBox> about(new TAboutBox(version));
    about->show();
    // A settings folder with nothing in it gives version "1.0.01".
    EXPECT_EQ(about->Version->text(), "Version: 1.0.01");
    EXPECT_TRUE(about->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The version label's right edge lines up with Label1's.
    EXPECT_EQ(about->Version->geometry().right(), about->Label1->geometry().right());
    about->OKButton->click();
    EXPECT_EQ(about->result(), QDialog::Accepted);
    {
        // The version line speaks the program's language.
        const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
        const QString before = GLanguageName;
        GLanguageName = QStringLiteral("Russian");
        const std::unique_ptr<TAboutBox> russian(new TAboutBox(version));
        russian->show();
        // The language is restored before the text is read, so the Russian text was set when the
        // box was built or shown.
        GLanguageName = before;
        EXPECT_EQ(russian->Version->text(), QStringLiteral("Версия: 1.0.01"));
    }

    const std::unique_ptr<TFrmCheckMessage> check(CreateForm<TFrmCheckMessage>());
    check->LblMain->setText("3 open ports");
    check->show();
    check->btnOK->click();
    // OK closes the check message.
    EXPECT_FALSE(check->isVisible());
}

} // namespace
} // namespace zor::app
