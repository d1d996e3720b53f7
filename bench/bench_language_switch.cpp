// OK of the language dialog, English and French in turn, with every dialog
// of app/libraries created and hidden, the library trees filled from the
// starter library, and a drawing of N symbols (N = 1,000 and 10,000) with two
// parts lists. Apart: the translation of the open forms alone, and the
// drawing's steps alone, to show where the time goes.
#include "database/DMSymbol.h"
#include "dialogs/AboutBox.h"
#include "dialogs/ChangeModel.h"
#include "dialogs/CheckMessage.h"
#include "dialogs/GridAndSnap.h"
#include "dialogs/ImageProperty.h"
#include "dialogs/LanguageSet.h"
#include "dialogs/LanguageSwitchHost.h"
#include "dialogs/LayerAndBackground.h"
#include "dialogs/Option.h"
#include "dialogs/Origin.h"
#include "dialogs/PageSet.h"
#include "dialogs/PartList.h"
#include "dialogs/PrintDialog.h"
#include "dialogs/SeletElement.h"
#include "dialogs/SetDxfLineKind.h"
#include "dialogs/ShapeProperty.h"
#include "dialogs/SymbolProperty.h"
#include "dialogs/TextProperty.h"
#include "language/LanguageFile.h"
#include "language/LanguageKeys.h"
#include "language/LanguageStrings.h"
#include "settings/CADInfo.h"
#include "settings/Version.h"

#include "com/CreateInstance.h"
#include "com/StreamToVariant.h"
#include "host/VecdraftHost.h"
#include "io/MemoryStream.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace zor;
using namespace zor::app;

namespace {

// Builds the one application object on the first call and returns it on later calls. argc and argv
// are static because QApplication keeps references to them for its whole life. Each benchmark
// calls this before it makes any widget.
QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_language_switch";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// The language dialog reaches the drawing and the two library trees only through this host. The
// two notifications do nothing, so a switch times only the dialog's own translating. control stays
// null until Program sets it after the control exists.
class Host final : public ILanguageSwitchHost {
public:
    vecdraft::IVecdraft* CurrentControl() override { return control; }
    QTreeWidget* SymbolClassTree() override { return &symbols; }
    QTreeWidget* CircuitClassTree() override { return &circuits; }
    void SymbolClassTreeChanged(QTreeWidgetItem*) override {}
    void AfterDrawingTranslated() override {}
    vecdraft::IVecdraft* control = nullptr;
    QTreeWidget symbols, circuits;
};

// The program as a user has it: settings, library, every dialog, a drawing.
struct Program {
    explicit Program(int symbols) {
        // The control is registered only after ZORDRAW_REGISTRY points at a file in the temporary
        // folder.
        qputenv("ZORDRAW_REGISTRY", QByteArray(dir.filePath("registry.reg").toUtf8()));
        com::RegisterServer(com::CodeFolder() / ZOR_CONTROL_LIBRARY);
        {
            // Marks each language in kLanguageFlags as present (value 1) in the temporary folder's
            // Version.ini. The braces end the IniFile before the rest of the setup runs.
            ini::IniFile ini(std::filesystem::path(dir.path().toStdString()) / "Version.ini");
            for (std::string_view language : kLanguageFlags)
                ini.WriteInteger("Version", language, 1);
        }
        // The program starts in English with its property texts loaded, before the library opens
        // and any dialog is created.
        GLanguageName = "English";
        LoadLanguageStrings(GLanguageName, "Property");
        library.OpenDatabases();
        container.resize(800, 600);
        container.show();
        // The control is hosted in a shown container. Draw needs host.Control(), so the host must
        // exist before Draw runs.
        host.Create(&container);
        switchHost.control = host.Control();
        library.LoadSymbolClassTree(&switchHost.symbols);
        library.LoadCircuitClassTree(&switchHost.circuits);
        Draw(symbols);
        // changeModel is kept as a raw pointer because the symbol property form is given it. forms
        // owns both of them.
        auto* changeModel = CreateForm<TFrmChangeModel>(&library);
        forms.emplace_back(changeModel);
        forms.emplace_back(CreateForm<TfrmLayerAndBackground>());
        forms.emplace_back(CreateForm<TFrmShapeProperty>());
        forms.emplace_back(CreateForm<TFrmTextProperty>());
        forms.emplace_back(CreateForm<TFrmImageProperty>());
        forms.emplace_back(CreateForm<TFrmSymbolProperty>(changeModel));
        forms.emplace_back(CreateForm<TFrmSeletElement>());
        forms.emplace_back(CreateForm<TFrmCheckMessage>());
        forms.emplace_back(CreateForm<TFrmPartList>());
        // The about box and the print dialog are not made through CreateForm. The print dialog's
        // FormCreate is called here by hand.
        forms.emplace_back(new TAboutBox(version));
        forms.emplace_back(CreateForm<TFrmGridAndSnap>());
        forms.emplace_back(CreateForm<TFrmOrigin>());
        forms.emplace_back(CreateForm<TFrmOption>(version, cad, nullptr));
        forms.emplace_back(CreateForm<TFrmPageSet>());
        forms.emplace_back(CreateForm<TFrmSetDxfLineKind>());
        auto* print = new TFrmPrintDialog;
        print->FormCreate();
        forms.emplace_back(print);
        // The language dialog is made last, once every other form exists, and gets the switch
        // host.
        dialog.reset(CreateForm<TFrmLanguageSet>(version, &library, &switchHost));
    }
    // Frees the forms and the dialog, then releases the host. All of this runs before the members
    // themselves are destroyed.
    ~Program() {
        forms.clear();
        dialog.reset();
        host.Release();
    }
    // Drops the symbol in rows of 100 at a 40-unit pitch. For example, i = 1234 lands at x = 20 +
    // 34·40 = 1380 and y = 20 + 12·40 = 500. Each symbol gets seven properties: the first two and
    // the model and comment are empty, the code is "V<i>", then the library name and the symbol
    // ID. Two parts lists are then drawn below the symbols and updated.
    void Draw(int symbols) {
        io::MemoryStream data;
        library.LoadSymbolDataBySymbolID("V52-SOL-SOL", data);
        const QString name = library.GetSymbolNameBySymbolID("V52-SOL-SOL");
        vecdraft::IVecdraft* control = host.Control();
        control->SetTempletElement(com::StreamToVariant(data), nullptr, vecdraft::etElement);
        const QString names[] = {"Model_Id", "Series_Id", GPropertyCode, GPropertyName, GPropertyModel,
                                 GPropertyComment, GPropertySymbolID};
        for (int i = 0; i < symbols; ++i) {
            com::ComPtr<vecdraft::IElement> element;
            control->Drop({20.0 + (i % 100) * 40, 20.0 + (i / 100) * 40, 0}, element.Put());
            com::ComPtr<vecdraft::IProperties> properties;
            element->get_Properties(properties.Put());
            const QString values[] = {"", "", QStringLiteral("V%1").arg(i), name, "", "", "V52-SOL-SOL"};
            for (int p = 0; p < 7; ++p) {
                std::int32_t index = 0;
                properties->Add(names[p].toStdU16String(), com::Variant::FromString(values[p].toStdU16String()),
                                &index);
            }
        }
        for (double y : {-200.0, -400.0}) {
            com::ComPtr<vecdraft::IGridElement> grid;
            control->DrawElementListGrid({10, y, 0}, grid.Put());
            grid->Update();
        }
    }
    // Shows the dialog, makes the given row the only selection, and presses OK, as a user would.
    void Switch(int row) {
        dialog->show();
        dialog->lvLanguage->clearSelection();
        dialog->lvLanguage->topLevelItem(row)->setSelected(true);
        dialog->btnOk->click();
    }

    // dir is declared before version, cad and library, so it exists before they use its path.
    QTemporaryDir dir;
    TVersion version{dir.path().toStdString()};
    TCADInfo cad{dir.path().toStdString()};
    TDMSymbol library{ZOR_STARTER_DATA, &version};
    QWidget container;
    vecdraft::TVecdraftHost host;
    Host switchHost;
    std::vector<std::unique_ptr<QWidget>> forms;
    std::unique_ptr<TFrmLanguageSet> dialog;
};

void BM_LanguageDialogOk(benchmark::State& state) {
    App();
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    Program program(static_cast<int>(state.range(0)));
    // Rows 5 and 3 alternate, so every iteration changes the language. Wall time is used because
    // the work runs through the GUI.
    int row = 5;
    for (auto _ : state) {
        program.Switch(row);
        row = row == 5 ? 3 : 5;
    }
    state.counters["symbols"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LanguageDialogOk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The drawing's steps alone: property names, titles, symbol names from the library, connectors.
void BM_DrawingStepsOnly(benchmark::State& state) {
    App();
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    Program program(static_cast<int>(state.range(0)));
    bool french = true;
    for (auto _ : state) {
        // Loads the property texts for the other language, then runs only the dialog's two drawing
        // steps. No form is translated here.
        GLanguageName = french ? "French" : "English";
        LoadLanguageStrings(GLanguageName, "Property");
        program.dialog->TranslateDrawingProperties();
        program.dialog->TranslateConnectorNames();
        french = !french;
    }
}
BENCHMARK(BM_DrawingStepsOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every open form alone.
void BM_TranslateOpenForms(benchmark::State& state) {
    App();
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    // Zero symbols: the drawing adds next to nothing, so the time is the forms' translation.
    Program program(0);
    bool french = true;
    for (auto _ : state) {
        TFrmLanguageSet::TranslateOpenForms(french ? "French" : "English");
        french = !french;
    }
}
BENCHMARK(BM_TranslateOpenForms)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
