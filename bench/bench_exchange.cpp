// Picture and parts-list files. An A3 sheet (420 x 297 mm) as a bitmap of
// 6,720 x 4,752 pixels written as TIFF, BMP and JPEG by our writers and by
// Qt's own (QImageWriter, JPEG at the same quality 90), each into a file;
// and a parts list of 5,000 rows written as a workbook.
//
// With ZOR_BENCH_SHEET=<path> the sheet is also saved there as BMP, so that
// bench/pictures_pil.py can time PIL on the same picture.

#include "PartsListFixture.h"

#include "exchange/files/SaveFileStream.h"
#include "exchange/partslist/XLSExport.h"
#include "exchange/pictures/BmpWriter.h"
#include "exchange/pictures/Dib.h"
#include "exchange/pictures/JpegWriter.h"
#include "exchange/pictures/TiffWriter.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace zor;

namespace {

constexpr int kWidth = 6720;
constexpr int kHeight = 4752;

// White with a frame, a 10 mm grid, symbols and their labels in black and a
// few colours: mostly white, as drawings are.
const QImage& Sheet() {
    static const QImage sheet = [] {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 4));
        painter.drawRect(40, 40, kWidth - 80, kHeight - 80);
        painter.setPen(QPen(QColor(200, 200, 200), 1));
        for (int x = 0; x < kWidth; x += 160)
            painter.drawLine(x, 0, x, kHeight);
        for (int y = 0; y < kHeight; y += 160)
            painter.drawLine(0, y, kWidth, y);
        QFont font("DejaVu Sans");
        font.setPixelSize(40);
        painter.setFont(font);
        const QColor colors[] = {Qt::black, QColor(0, 0, 128), QColor(0, 128, 0), QColor(128, 0, 0)};
        int n = 0;
        for (int y = 200; y + 300 < kHeight; y += 480) {
            for (int x = 200; x + 400 < kWidth; x += 640, ++n) {
                painter.setPen(QPen(colors[n % 4], 3));
                painter.setBrush(QColor(224, 240, 255));
                painter.drawRect(x, y, 320, 160);
                painter.drawEllipse(x + 120, y + 200, 80, 80);
                painter.drawLine(x + 320, y + 80, x + 640, y + 80);
                painter.drawText(x, y - 10, QString("V%1 valve").arg(n));
            }
        }
        painter.end();
        if (const char* path = std::getenv("ZOR_BENCH_SHEET"))
            image.save(QString::fromLocal8Bit(path), "BMP");
        return image;
    }();
    return sheet;
}

enum TWriter {
    kOurs = 0,
    kQt = 1
};

// Writes the sheet in one format, ours or Qt's, into a file each round.
template <class Ours>
void WriteSheet(benchmark::State& state, const char* format, Ours ours) {
    const QImage& sheet = Sheet();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString("sheet.") + format);
    for (auto _ : state) {
        if (state.range(0) == kOurs) {
            TSaveFileStream file(path);
            ours(file, TDib::FromImage(sheet));
            file.Commit();
        } else {
            QImageWriter writer(path, format);
            writer.setQuality(90);
            if (!writer.write(sheet)) {
                state.SkipWithError(("Qt cannot write " + writer.errorString()).toStdString().c_str());
                break;
            }
        }
    }
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
    state.SetLabel(state.range(0) == kOurs ? "ours" : "Qt");
}

void BM_Tiff(benchmark::State& state) {
    WriteSheet(state, "tiff", [](io::Stream& s, const TDib& d) { WriteBitmapAsTiff(s, d); });
}
BENCHMARK(BM_Tiff)->ArgName("qt")->Arg(kOurs)->Arg(kQt)->Unit(benchmark::kMillisecond);

void BM_Bmp(benchmark::State& state) {
    WriteSheet(state, "bmp", [](io::Stream& s, const TDib& d) { WriteBitmapAsBmp(s, d); });
}
BENCHMARK(BM_Bmp)->ArgName("qt")->Arg(kOurs)->Arg(kQt)->Unit(benchmark::kMillisecond);

void BM_Jpeg(benchmark::State& state) {
    WriteSheet(state, "jpeg", [](io::Stream& s, const TDib& d) { WriteBitmapAsJpeg(s, d, 90); });
}
BENCHMARK(BM_Jpeg)->ArgName("qt")->Arg(kOurs)->Arg(kQt)->Unit(benchmark::kMillisecond);

// The parts list of 5,000 symbols, 8 columns, as laid out on the sheet.
void BM_XlsPartsList(benchmark::State& state) {
    bench::TDrawing drawing(false);
    QTemporaryDir dir;
    const QString path = dir.filePath("parts.xls");
    for (auto _ : state)
        TXLSExport(*drawing.grid, path).Execute();
    state.counters["rows"] = drawing.grid->GetCellRowCount();
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
}
BENCHMARK(BM_XlsPartsList)->Unit(benchmark::kMillisecond);

} // namespace
