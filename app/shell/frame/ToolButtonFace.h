#pragma once

#include <QObject>
#include <QPixmap>

namespace zor::app {

class TMainFrame;

// Paints the face of a tool button under the mouse from the skin's button
// background, stretched to the button, with the button's picture at (3, 2),
// and gives each button its tip with the command's key. A button that is
// down or checked keeps the style's own face, which shows the picture too.
class TToolButtonFaces : public QObject {
public:
    // Watches every button of the frame's tool bars; lives as long as the frame.
    explicit TToolButtonFaces(TMainFrame& frame);

    const QPixmap& ImgButtonBack() const { return back_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPixmap back_;
};

} // namespace zor::app
