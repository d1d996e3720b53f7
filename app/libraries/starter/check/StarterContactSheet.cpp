// Draws every symbol and circuit of the starter library through the real
// control onto contact sheets, captioned, so the shapes can be looked at
// against the standard. Run from the program folder:
//   starter_contact_sheet <sheet.png> [<circuits.png> [<actual-size.png>]]
// Without the second sheet the circuits follow the symbols on the first; the
// third shows every symbol at its size on screen at 100 %.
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

namespace {

// One picture to draw, its caption, and whether the bytes hold a symbol template or a circuit's
// elements.
struct TCell {
    QString caption;
    app::TLibraryBlob kind;
    QByteArray data;
};

// The cells in rows of `columns`, each picture fitted into `picture`.
QImage Sheet(vecdraft::IVecdraft* control, const std::vector<TCell>& cells, QSize picture, int columns) {
    // Each cell adds 10 px of margin on each side and 40 px below for the caption. The row count
    // rounds up, e.g. 23 cells in 5 columns take 5 rows.
    const QSize cell(picture.width() + 20, picture.height() + 40);
    QImage sheet(columns * cell.width(), static_cast<int>((cells.size() + columns - 1) / columns) * cell.height(),
                 QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Cells fill the rows from left to right, then top to bottom.
        const QPoint at(static_cast<int>(i % columns) * cell.width(), static_cast<int>(i / columns) * cell.height());
        painter.drawImage(at + QPoint(10, 5), app::RenderLibraryPicture(control, cells[i].kind, cells[i].data, picture));
        painter.drawRect(QRect(at + QPoint(10, 5), picture));
        painter.drawText(QRect(at + QPoint(10, picture.height() + 7), QSize(picture.width(), 30)),
                         Qt::AlignHCenter | Qt::TextWordWrap, cells[i].caption);
    }
    return sheet;
}

// Every symbol as large as the view shows it at 100 %: its size in
// millimetres at the screen's 96 pixels per inch, packed in rows.
QImage ActualSize(vecdraft::IVecdraft* control, const std::vector<TCell>& cells) {
    constexpr int kWidth = 1600;
    std::vector<std::pair<QPoint, QImage>> placed;
    QPoint at(10, 10);
    int rowHeight = 0;
    for (const TCell& cell : cells) {
        // Each symbol is dropped at the origin of a fresh drawing only to read its size. A cell
        // whose template or drop fails is left out.
        io::MemoryStream stream(std::vector<std::uint8_t>(cell.data.begin(), cell.data.end()));
        control->New();
        com::ComPtr<vecdraft::IElement> element;
        if (control->SetTempletElement(com::StreamToVariant(stream), nullptr, vecdraft::etElement) != com::S_OK ||
            control->Drop({0, 0, 0}, element.Put()) != com::S_OK || !element)
            continue;
        double width = 0, height = 0;
        element->get_Width(&width);
        element->get_Height(&height);
        // Anything over 150 mm across is taken as a sheet frame and left out.
        if (width > 150 || height > 150)
            continue; // a sheet frame
        // Millimetres to pixels at 96 per inch, plus one, e.g. 40 mm gives 151 + 1 = 152 px.
        const QSize size(static_cast<int>(width * 96 / 25.4) + 1, static_cast<int>(height * 96 / 25.4) + 1);
        // A symbol that would cross the right edge starts a new row, 30 px below the tallest
        // picture of the last one.
        if (at.x() + size.width() > kWidth) {
            at = QPoint(10, at.y() + rowHeight + 30);
            rowHeight = 0;
        }
        placed.emplace_back(at, app::RenderLibraryPicture(control, cell.kind, cell.data, size));
        at.rx() += size.width() + 30;
        rowHeight = std::max(rowHeight, size.height());
    }
    // The height is known only after placing, so the sheet is made and painted afterwards.
    QImage sheet(kWidth, at.y() + rowHeight + 20, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (const auto& [point, image] : placed)
        painter.drawImage(point, image);
    return sheet;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2 || argc > 4) {
        std::cerr << "usage: starter_contact_sheet <sheet.png> [<circuits.png> [<actual-size.png>]]\n";
        return 2;
    }
    // The control is registered into a registry file in a temporary folder, which is removed when
    // this object is destroyed at the end of main.
    QTemporaryDir registry;
    qputenv("ZORDRAW_REGISTRY", registry.filePath("registry.reg").toUtf8());
    if (com::RegisterServer(com::CodeFolder() / "libVecdraftControl.so") != com::S_OK) {
        std::cerr << "The control is not beside this program\n";
        return 1;
    }
    QWidget container;
    container.resize(400, 300);
    // The host is created inside this widget, which is shown before Create is called.
    container.show();
    vecdraft::TVecdraftHost host;
    app::TDMSymbol module(com::CodeFolder());
    if (host.Create(&container) != com::S_OK || !module.OpenDatabases()) {
        std::cerr << "No control or no library in " << com::CodeFolder() << "\n";
        return 1;
    }
    // The captions use the English names.
    app::GLanguageName = "English";
    // Every symbol, then every circuit of every circuit class.
    std::vector<TCell> symbols;
    std::vector<TCell> circuits;
    std::vector<app::TSymbolNameRow> rows;
    module.SearchSymbolName("", rows);
    const auto bytes = [](const io::MemoryStream& data) {
        return QByteArray(reinterpret_cast<const char*>(data.Bytes().data()), static_cast<qsizetype>(data.Bytes().size()));
    };
    for (const app::TSymbolNameRow& row : rows) {
        io::MemoryStream data;
        module.LoadSymbolDataBySymbolID(row.symbolId, data);
        symbols.push_back({row.symbolId + ": " + row.name, app::TLibraryBlob::Templet, bytes(data)});
    }
    // Asks for circuit classes 1 to 20 in turn.
    for (std::int64_t classId = 1; classId <= 20; ++classId) {
        std::vector<app::TLibraryListItem> items;
        module.GetCircuitItems(classId, items);
        for (const app::TLibraryListItem& item : items) {
            io::MemoryStream data;
            module.LoadCircuitDataByRowID(item.rowId, data);
            circuits.push_back({item.caption, app::TLibraryBlob::Elements, bytes(data)});
        }
    }
    // With a single output file, the circuits join the symbols on the first sheet.
    if (argc == 2) {
        symbols.insert(symbols.end(), circuits.begin(), circuits.end());
        circuits.clear();
    }
    bool saved = Sheet(host.Control(), symbols, {240, 150}, 5).save(QString::fromLocal8Bit(argv[1]));
    if (argc >= 3)
        saved = Sheet(host.Control(), circuits, {620, 440}, 2).save(QString::fromLocal8Bit(argv[2])) && saved;
    if (argc == 4)
        saved = ActualSize(host.Control(), symbols).save(QString::fromLocal8Bit(argv[3])) && saved;
    host.Release();
    return saved ? 0 : 1;
}
