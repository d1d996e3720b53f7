#pragma once

#include <QHash>
#include <QIconEngine>
#include <QPixmap>
#include <QString>

#include <memory>

class QSvgRenderer;

namespace zor::app {

// Draws one SVG picture at whatever size and pixel ratio it is asked for.
// The pictures are drawn on a 16-pixel grid: each is drawn at a whole
// multiple of its own size, centred, so its lines stay sharp on the 20-pixel
// bars and at twice that on a high-density screen. The file is read at the
// first drawing, and each size drawn is kept.
class TPictureEngine : public QIconEngine {
public:
    explicit TPictureEngine(QString file);
    ~TPictureEngine() override;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;

private:
    QSvgRenderer& Renderer();

    QString file_;
    std::unique_ptr<QSvgRenderer> renderer_;
    QHash<QString, QPixmap> drawn_;
};

} // namespace zor::app
