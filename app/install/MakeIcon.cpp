// Draws the programs' icon (as zordraw.svg has it) into PNG files of the
// sizes desktops ask for: MakeIcon <folder> <size>...; each as
// <folder>/<size>x<size>/apps/zordraw.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cstdio>

namespace {

QImage Icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    // Starting from full transparency keeps the corners outside the rounded frame clear in the
    // saved PNG.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every shape is laid out on a 256-unit square; for a 48-pixel icon the scale is 48/256 =
    // 0.1875, so the 12-unit frame pen draws 2.25 pixels wide.
    painter.scale(size / 256.0, size / 256.0);
    const QColor blue(0x1f, 0x4e, 0x8c), black(0x20, 0x20, 0x20);
    painter.setPen(QPen(blue, 12));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(16, 16, 224, 224), 24, 24);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(black, 10));
    painter.drawRect(QRectF(44, 60, 120, 52));
    painter.drawLine(QLineF(84, 60, 84, 112));
    painter.drawLine(QLineF(84, 86, 212, 86));
    painter.drawRect(QRectF(72, 160, 112, 56));
    painter.drawLine(QLineF(128, 160, 128, 216));
    painter.setPen(QPen(blue, 10));
    painter.drawPolyline(QPolygonF({{64, 112}, {64, 136}, {100, 136}, {100, 160}}));
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: MakeIcon <folder> <size>...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        // Text that is not a number gives 0, which the size check below rejects before any folder
        // is made.
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        // The first size that fails ends the run with 1, and icons already written for earlier
        // sizes stay in place.
        if (size <= 0 || !QDir().mkpath(folder) || !Icon(size).save(folder + QStringLiteral("/zordraw.png"))) {
            std::fprintf(stderr, "cannot write the %s icon\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
