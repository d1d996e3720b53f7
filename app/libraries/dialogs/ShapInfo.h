#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace zor::app {

class TSkinButton;

// A small stay-on-top palette of an element's position and size. The drawing
// program creates and places it at start; nothing shows it yet.
class TFrmShapInfo : public QWidget {
public:
    explicit TFrmShapInfo(QWidget* parent = nullptr);

    // Translates the palette.
    void FormCreate();

    QWidget* panTop = nullptr;
    QLabel* LblFormCaption = nullptr;
    TSkinButton* CloseButton = nullptr;
    QStackedWidget* Notebook1 = nullptr; // pages Symbol, Piping and Arc
    QLineEdit* EdtX = nullptr;
    QLineEdit* EdtY = nullptr;
    QLineEdit* EdtHeigth = nullptr;
    QLineEdit* EdtWidth = nullptr;
    QLineEdit* EdtAngle = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool dragging_ = false;
    QPoint dragOffset_;
};

} // namespace zor::app
