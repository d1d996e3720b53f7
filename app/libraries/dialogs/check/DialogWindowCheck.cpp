// Shows every dialog of app/libraries/dialogs with sample contents in a real
// window, in English and Chinese, and saves a picture of each.

#include "dialogs/check/WindowPicture.h"
#include "dialogs/AboutBox.h"
#include "dialogs/ChangeModel.h"
#include "dialogs/CheckMessage.h"
#include "dialogs/ImageProperty.h"
#include "dialogs/LayerAndBackground.h"
#include "dialogs/PartList.h"
#include "dialogs/SeletElement.h"
#include "dialogs/ShapInfo.h"
#include "dialogs/ShapeProperty.h"
#include "dialogs/SymbolProperty.h"
#include "dialogs/TextProperty.h"
#include "grid/StringGrid.h"
#include "language/ColorCombo.h"
#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"
#include "settings/Version.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace zor::app;
using zor::app::check::Save;

namespace {

// Row 0 is left for the grid's titles, so names[i] goes to row i + 1; values needs at least as
// many entries as names. A grid with a third column gets "1" there on each row.
void FillRows(TStringGrid& grid, const QStringList& names, const QStringList& values) {
    grid.SetRowCount(static_cast<int>(names.size()) + 1);
    for (int i = 0; i < names.size(); ++i) {
        grid.SetCell(0, i + 1, names[i]);
        grid.SetCell(1, i + 1, values[i]);
        if (grid.ColCount() > 2)
            grid.SetCell(2, i + 1, "1");
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Without an output folder it prints usage and exits with 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: dialog_window_check <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Kept for the whole run so every form created below reads its language files from
    // ZOR_LANGUAGE_DIR.
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    // TVersion gets an empty throwaway folder, removed when versionFolder goes out of scope.
    const QTemporaryDir versionFolder;
    const TVersion version(versionFolder.path().toStdString());
    const QStringList names = {"Code", "Name", "Model", "Comment", "Maker", "Note"};
    const QStringList values = {"V1", "Valve", "A-100", "", "ZOR", "spare"};
    for (const char* language : {"English", "Chinese"}) {
        // The language is set and its strings are loaded before any form of this round is created,
        // so each picture shows that language.
        GLanguageName = language;
        LoadLanguageStrings(GLanguageName, "Property");
        // For example, the layer dialog in Chinese is saved as layer-Chinese.png.
        const QString suffix = QStringLiteral("-") + language + ".png";

        std::unique_ptr<TfrmLayerAndBackground> layer(CreateForm<TfrmLayerAndBackground>());
        // Fills rows 1 to 8 with layers 0 to 7; row 0 keeps its titles.
        for (int row = 1; row <= 8; ++row) {
            layer->SgLayer->SetCell(0, row, QString::number(row - 1));
            layer->SgLayer->SetCell(1, row, QStringLiteral("Layer %1").arg(row - 1));
            // A cell where (row + col) % 3 is zero gives "nocheck": row 1, column 2 is "nocheck",
            // and row 1, column 3 is "check".
            for (int col : {2, 3, 4, 6})
                layer->SgLayer->SetCell(col, row, (row + col) % 3 ? "check" : "nocheck");
            FillColorCombo(*layer->FindColorBox(row), false);
            // Colour index row % 7 wraps: row 7 gets index 0 and row 8 index 1.
            layer->FindColorBox(row)->setCurrentIndex(row % 7);
        }
        Save(*layer, folder + "/layer" + suffix);

        std::unique_ptr<TFrmShapeProperty> shape(CreateForm<TFrmShapeProperty>());
        shape->Label6->setText("Rectangle");
        FillRows(*shape->SgValue, names, values);
        Save(*shape, folder + "/shape" + suffix);

        std::unique_ptr<TFrmTextProperty> text(CreateForm<TFrmTextProperty>());
        text->FillFontStyles();
        FillRows(*text->SgValue, names, values);
        Save(*text, folder + "/text" + suffix);

        std::unique_ptr<TFrmImageProperty> image(CreateForm<TFrmImageProperty>());
        image->OriginalWidth = 100;
        image->OriginalHeight = 50;
        image->EdtWidth->setText("50");
        image->EdtHeight->setText("25");
        FillRows(*image->SgValue, names, values);
        Save(*image, folder + "/image" + suffix);

        // Declared before the symbol dialog, so it is destroyed after it, as the symbol dialog's
        // constructor requires.
        std::unique_ptr<TFrmChangeModel> changeModel(CreateForm<TFrmChangeModel>(nullptr));
        changeModel->CmbSeries->addItem("Series A");
        changeModel->SgModelNo->SetRowCount(3);
        for (int row = 0; row < 3; ++row)
            changeModel->SgModelNo->SetCell(0, row, QStringLiteral("A-10%1").arg(row));
        Save(*changeModel, folder + "/change-model" + suffix);

        std::unique_ptr<TFrmSymbolProperty> symbol(CreateForm<TFrmSymbolProperty>(changeModel.get()));
        symbol->EdtSymbolName->setText("V1");
        symbol->EdtSymbolComment->setText("Valve");
        symbol->EdtSymbolSeries->setText("Series A");
        symbol->EdtSymbolModel->setText("A-100");
        // The model follows the library, so value row 3 draws greyed; the name row does not.
        symbol->ChkModel->setChecked(true);
        FillRows(*symbol->SgValue, names, values);
        // Shows the picture panel, as for a symbol, not the shape panel.
        symbol->ShowShapePanel(false);
        Save(*symbol, folder + "/symbol" + suffix);

        std::unique_ptr<TFrmSeletElement> select(CreateForm<TFrmSeletElement>());
        select->sgElementList->SetRowCount(4);
        // Row 0 holds the four column titles; rows 1 to 3 hold "row-col" texts such as "2-3".
        for (int col = 0; col < 4; ++col)
            select->sgElementList->SetCell(col, 0, QStringList{"Code", "Name", "Model", "Comment"}[col]);
        for (int row = 1; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                select->sgElementList->SetCell(col, row, QStringLiteral("%1-%2").arg(row).arg(col));
        Save(*select, folder + "/select-element" + suffix);

        std::unique_ptr<TFrmCheckMessage> check(CreateForm<TFrmCheckMessage>());
        check->LblMain->setText("3 ports are not connected.");
        Save(*check, folder + "/check-message" + suffix);

        std::unique_ptr<TFrmPartList> parts(CreateForm<TFrmPartList>());
        for (const QString& name : names) {
            auto* item = new QListWidgetItem(name, parts->CheckListBox1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // All names but "Note" are checked.
            item->setCheckState(name == "Note" ? Qt::Unchecked : Qt::Checked);
        }
        Save(*parts, folder + "/parts-list" + suffix);

        // Built on the stack with the version object, so each round gets its own about box.
        TAboutBox about(version);
        Save(about, folder + "/about" + suffix);
    }
    // Made once, after both languages, and saved without a language suffix.
    TFrmShapInfo palette;
    Save(palette, folder + "/size-palette.png");
    return 0;
}
