// Language texts: reading a large language file, translating a large form,
// creating a translated dialog to its first paint, and the memory the global
// texts hold.
#include "language/LanguageFile.h"
#include "language/LanguageForm.h"
#include "language/LanguageStrings.h"
#include "skin/FormShell.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QAbstractButton>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace zor::app;

namespace {

constexpr int kKeys = 5000;
constexpr int kWidgets = 1000;

// A language folder whose German file holds kKeys keys, among them a caption
// and a hint for each widget of the generated form.
class LargeLanguage {
public:
    LargeLanguage() : scope_(std::filesystem::path(dir_.path().toStdString())) {
        std::ofstream out(std::filesystem::path(dir_.path().toStdString()) / "German.ini");
        out << "[Font]\nName=DejaVu Sans\n[frmLarge]\n";
        for (int i = 0; i < kWidgets; ++i)
            out << "Widget" << i << ".Caption=Beschriftung " << i << "\nWidget" << i << ".Hint=Hinweis " << i << "\n";
        out << "[String]\n";
        for (int i = 2 * kWidgets; i < kKeys; ++i)
            out << "Text" << i << "=Ein etwas längerer Text mit der Nummer " << i << "\n";
    }

private:
    QTemporaryDir dir_;
    TLanguageFolderScope scope_;
};

std::unique_ptr<QWidget> LargeForm() {
    auto form = std::make_unique<QWidget>();
    form->setObjectName("frmLarge");
    auto* grid = new QGridLayout(form.get());
    for (int i = 0; i < kWidgets; ++i) {
        QWidget* widget = i % 3 == 0   ? static_cast<QWidget*>(new QLabel("old", form.get()))
                          : i % 3 == 1 ? static_cast<QWidget*>(new QPushButton("old", form.get()))
                                       : static_cast<QWidget*>(new QCheckBox("old", form.get()));
        widget->setObjectName(QString("Widget%1").arg(i));
        grid->addWidget(widget, i / 20, i % 20);
    }
    return form;
}

void BM_LoadLanguageFile(benchmark::State& state) {
    const LargeLanguage language;
    for (auto _ : state) {
        const TLanguageFile file = TLanguageFile::Open("German");
        benchmark::DoNotOptimize(file.Size());
    }
}
BENCHMARK(BM_LoadLanguageFile)->Unit(benchmark::kMillisecond);

// Translating a 1,000-widget form; the built-in texts are put back between passes.
void BM_LoadFormLanguage(benchmark::State& state) {
    const LargeLanguage language;
    const std::unique_ptr<QWidget> form = LargeForm();
    for (auto _ : state) {
        LoadFormLanguage(form.get(), "German");
        state.PauseTiming();
        for (QLabel* label : form->findChildren<QLabel*>())
            label->setText("old");
        for (QAbstractButton* button : form->findChildren<QAbstractButton*>())
            button->setText("old");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadFormLanguage)->Unit(benchmark::kMillisecond);

class SampleDialog : public TfrmShell {
public:
    bool painted = false;
    SampleDialog() {
        setObjectName("frmSample");
        auto* grid = new QGridLayout(panClient());
        for (int i = 0; i < 12; ++i)
            grid->addWidget(new QLabel(QString("Label %1").arg(i), panClient()), i / 3, i % 3);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        painted = true;
        TfrmShell::paintEvent(event);
    }
};

void BM_DerivedDialogToFirstPaint(benchmark::State& state) {
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    GLanguageName = "Chinese";
    for (auto _ : state) {
        std::unique_ptr<SampleDialog> dialog(CreateForm<SampleDialog>());
        dialog->show();
        while (!dialog->painted)
            QApplication::processEvents();
        state.PauseTiming();
        dialog.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DerivedDialogToFirstPaint)->Unit(benchmark::kMillisecond);

// A language switch re-translates every open form: nineteen dialogs here.
void BM_LanguageSwitch(benchmark::State& state) {
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    GLanguageName = "English";
    std::vector<std::unique_ptr<SampleDialog>> dialogs;
    for (int i = 0; i < 19; ++i)
        dialogs.emplace_back(CreateForm<SampleDialog>());
    bool russian = false;
    for (auto _ : state) {
        russian = !russian;
        for (const auto& dialog : dialogs)
            LoadFormLanguage(dialog.get(), russian ? "Russian" : "Chinese");
    }
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond);

// Not a time: the heap the global texts hold once loaded from a real file
// (they are empty before the first load).
void BM_GlobalsMemory(benchmark::State& state) {
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    const std::size_t before = mallinfo2().uordblks;
    LoadLanguageStrings("Chinese", "Property");
    state.counters["held_bytes"] = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
    for (auto _ : state)
        LoadLanguageStrings("Chinese", "Property");
}
BENCHMARK(BM_GlobalsMemory)->Iterations(1);

} // namespace
