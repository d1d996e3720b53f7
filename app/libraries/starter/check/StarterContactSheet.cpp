// Draws every symbol and circuit of the starter library through the real control onto one
// contact sheet, captioned, so the shapes can be looked at against the
// standard: starter_contact_sheet <sheet.png>. Run from the program folder.
#include "database/DMSymbol.h"
#include "database/LibraryPicture.h"
#include "language/LanguageStrings.h"

#include "com/CreateInstance.h"
#include "com/StreamToVariant.h"
#include "host/VecdraftHost.h"
#include "io/MemoryStream.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <iostream>

using namespace zor;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: starter_contact_sheet <sheet.png>\n";
        return 2;
    }
    QTemporaryDir registry;
    qputenv("ZORDRAW_REGISTRY", registry.filePath("registry.reg").toUtf8());
    if (com::RegisterServer(com::CodeFolder() / "libVecdraftControl.so") != com::S_OK) {
        std::cerr << "The control is not beside this program\n";
        return 1;
    }
    QWidget container;
    container.resize(400, 300);
    container.show();
    vecdraft::TVecdraftHost host;
    app::TDMSymbol module(com::CodeFolder());
    if (host.Create(&container) != com::S_OK || !module.OpenDatabases()) {
        std::cerr << "No control or no library in " << com::CodeFolder() << "\n";
        return 1;
    }
    app::GLanguageName = "English";
    // Every symbol, then every circuit of the two circuit classes.
    struct TCell {
        QString caption;
        app::TLibraryBlob kind;
        QByteArray data;
    };
    std::vector<TCell> cells;
    std::vector<app::TSymbolNameRow> rows;
    module.SearchSymbolName("", rows);
    for (const app::TSymbolNameRow& row : rows) {
        io::MemoryStream data;
        module.LoadSymbolDataBySymbolID(row.symbolId, data);
        cells.push_back({row.symbolId + ": " + row.name, app::TLibraryBlob::Templet,
                         QByteArray(reinterpret_cast<const char*>(data.Bytes().data()),
                                    static_cast<qsizetype>(data.Bytes().size()))});
    }
    for (std::int64_t classId : {2, 3}) {
        std::vector<app::TLibraryListItem> items;
        module.GetCircuitItems(classId, items);
        for (const app::TLibraryListItem& item : items) {
            io::MemoryStream data;
            module.LoadCircuitDataByRowID(item.rowId, data);
            cells.push_back({item.caption, app::TLibraryBlob::Elements,
                             QByteArray(reinterpret_cast<const char*>(data.Bytes().data()),
                                        static_cast<qsizetype>(data.Bytes().size()))});
        }
    }
    const QSize cell(260, 190);
    const int columns = 5;
    QImage sheet(columns * cell.width(), static_cast<int>((cells.size() + columns - 1) / columns) * cell.height(),
                 QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const QPoint at(static_cast<int>(i % columns) * cell.width(), static_cast<int>(i / columns) * cell.height());
        painter.drawImage(at + QPoint(10, 5),
                          app::RenderLibraryPicture(host.Control(), cells[i].kind, cells[i].data, {240, 150}));
        painter.drawRect(QRect(at + QPoint(10, 5), QSize(240, 150)));
        painter.drawText(QRect(at + QPoint(10, 157), QSize(240, 30)), Qt::AlignHCenter | Qt::TextWordWrap,
                         cells[i].caption);
    }
    painter.end();
    host.Release();
    return sheet.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
