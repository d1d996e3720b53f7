// Shows the settings, print and language dialogs in a real window, then
// switches the running program to another language through the language
// dialog and shows the same dialogs again: a picture of each, before and after.

#include "dialogs/check/WindowPicture.h"
#include "dialogs/GridAndSnap.h"
#include "dialogs/LanguageSet.h"
#include "dialogs/Option.h"
#include "dialogs/Origin.h"
#include "dialogs/PageSet.h"
#include "dialogs/PrintDialog.h"
#include "dialogs/SetDxfLineKind.h"
#include "language/LanguageFile.h"
#include "language/LanguageKeys.h"
#include "language/LanguageStrings.h"
#include "settings/CADInfo.h"
#include "settings/Version.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

using namespace zor::app;
using zor::app::check::Save;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Needs both the output folder and the language row; otherwise it exits with 2.
    if (argc < 3) {
        std::fprintf(stderr, "usage: settings_window_check <folder> <language row 0-9>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // atoi gives 0 for text that is not a number, so the first row is used.
    const int row = std::atoi(argv[2]);
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    const QTemporaryDir settings;
    {
        // The block closes the ini file before TVersion and TCADInfo read the same folder; every
        // flag in kLanguageFlags is 1 except Korean, which is 0.
        zor::ini::IniFile ini(std::filesystem::path(settings.path().toStdString()) / "Version.ini");
        for (std::string_view language : kLanguageFlags)
            ini.WriteInteger("Version", language, language == "Korean" ? 0 : 1);
    }
    TVersion version(settings.path().toStdString());
    TCADInfo cad(settings.path().toStdString());
    // The before pictures are taken in English.
    GLanguageName = "English";
    LoadLanguageStrings(GLanguageName, "Property");

    // Made once, as the programs make their forms, and kept through the switch.
    std::unique_ptr<TFrmGridAndSnap> grid(CreateForm<TFrmGridAndSnap>());
    std::unique_ptr<TFrmOrigin> origin(CreateForm<TFrmOrigin>());
    std::unique_ptr<TFrmOption> option(CreateForm<TFrmOption>(version, cad, nullptr));
    std::unique_ptr<TFrmPageSet> page(CreateForm<TFrmPageSet>());
    std::unique_ptr<TFrmSetDxfLineKind> dxf(CreateForm<TFrmSetDxfLineKind>());
    // Each combo gets the same eleven line kinds and starts at the third, "Continuous".
    for (QComboBox* combo : dxf->Combos) {
        combo->addItems({"ByBlock", "ByLayer", "Continuous", "Dot", "Hidden", "Dashed", "DashDot", "Center", "Divide",
                         "Phantom", "Border"});
        combo->setCurrentIndex(2);
    }
    // Made with new, with FormCreate called by hand instead of through CreateForm.
    std::unique_ptr<TFrmPrintDialog> print(new TFrmPrintDialog);
    print->FormCreate();
    std::unique_ptr<TFrmLanguageSet> language(CreateForm<TFrmLanguageSet>(version, nullptr, nullptr));

    const auto saveAll = [&](const QString& suffix) {
        // Paper names are set on every call, before any dialog is saved; names holds six entries,
        // so PaperInfo must not have more.
        const char* names[] = {"A5:210mm x 148mm", "A4:297mm x 210mm", "A3:420mm x 297mm",
                               "A2:594mm x 420mm", "A1:841mm x 594mm", "A0:1189mm x 841mm"};
        for (std::size_t i = 0; i < TFrmPageSet::PaperInfo.size(); ++i)
            TFrmPageSet::PaperInfo[i].name = names[i];
        Save(*grid, folder + "/grid-and-snap" + suffix);
        Save(*origin, folder + "/origin" + suffix);
        Save(*option, folder + "/option" + suffix);
        Save(*page, folder + "/page-set" + suffix);
        Save(*dxf, folder + "/dxf-line-kind" + suffix);
        Save(*print, folder + "/print" + suffix);
        Save(*language, folder + "/language" + suffix);
    };
    saveAll("-before.png");
    // Shows the language dialog, selects the command-line row in its list and presses OK, which
    // changes the running language for the after pictures.
    language->show();
    language->lvLanguage->setCurrentItem(language->lvLanguage->topLevelItem(row));
    language->btnOk->click();
    saveAll("-after.png");
    // Prints the language the switch left in GLanguageName.
    std::printf("switched to %s\n", qPrintable(GLanguageName));
    return 0;
}
