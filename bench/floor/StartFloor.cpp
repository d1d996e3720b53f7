// The least a Qt Widgets program pays to start: a main window with a menu
// bar and one painted widget, on the same Qt and platform plugin as the
// programs. bench_start times it as it times them.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

namespace {

class Painted final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::darkBlue);
        painter.drawRect(rect().adjusted(20, 20, -20, -20));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Floor"));
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Start floor"));
    for (const char* name : {"&File", "&Edit", "&View", "&Help"})
        window.menuBar()->addMenu(QString::fromLatin1(name))->addAction(QStringLiteral("Item"));
    window.setCentralWidget(new Painted);
    window.resize(1024, 768);
    window.show();
    return QApplication::exec();
}
