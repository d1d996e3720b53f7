#pragma once

// The drawing program's main window, shown, over a data folder and a registry
// of its own with the control registered, and the benchmarks' sheet of about
// 100,000 elements written as a drawing file, alone or with a parts list of
// its symbols.

#include "support/SheetFixture.h"

#include "FrmMain.h"

#include "io/MemoryStream.h"
#include "model/elements/ElementFactory.h"
#include "model/grid/GridElement.h"
#include "registration/RegisterControl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace zor::bench {

constexpr int kSheetElements = 100000;

class TProgramFixture {
public:
    // name keeps the temporary folders of benchmarks running at once apart.
    explicit TProgramFixture(const char* name)
        : folder_(QDir::tempPath() + "/zor_bench_" + name + "_" + QString::number(::getpid())) {
        QDir().mkpath(folder_ + "/home");
        ::setenv("ZORDRAW_REGISTRY", (folder_ + "/registry.reg").toLocal8Bit().constData(), 1);
        std::ofstream((folder_ + "/home/Version.ini").toStdString()) << "[Version]\r\nEnglish=1\r\n";
        std::string error;
        if (!app::RegisterControl(&error))
            throw std::runtime_error(error);
        main_ = std::make_unique<app::TFrmMain>(
            app::TFrmMain::TOptions{.dataFolder = (folder_ + "/home").toStdString(), .arguments = {}});
        main_->resize(1280, 900);
        main_->show();
        QApplication::processEvents();
    }
    ~TProgramFixture() {
        main_.reset();
        QDir(folder_).removeRecursively();
    }
    TProgramFixture(const TProgramFixture&) = delete;
    TProgramFixture& operator=(const TProgramFixture&) = delete;

    app::TFrmMain& Main() const { return *main_; }

    // The sheet as a drawing file in the folder; its path.
    QString WriteSheet(bool partsList) const {
        Sheet& sheet = SheetOfElements(kSheetElements);
        TGridElement* grid = nullptr;
        if (partsList) {
            auto made = ElementFactory().CreateElement(etGrid, &sheet.document);
            grid = static_cast<TGridElement*>(sheet.document.InsertElement(std::move(made), {.layer = sheet.layer}));
            grid->UpdateRows();
            grid->UpdateLayout(nullptr);
        }
        io::MemoryStream stream;
        sheet.document.SaveToStream(stream);
        stream.WriteDouble(10);
        // The sheet is shared by every benchmark of the program.
        if (grid)
            sheet.document.DetachElement(grid);
        const std::vector<std::uint8_t> bytes = stream.TakeBytes();
        const QString path = folder_ + (partsList ? "/sheet_parts.zord" : "/sheet.zord");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
                static_cast<qint64>(bytes.size()))
            throw std::runtime_error("Cannot write the benchmark's drawing");
        return path;
    }

private:
    QString folder_;
    std::unique_ptr<app::TFrmMain> main_;
};

} // namespace zor::bench
