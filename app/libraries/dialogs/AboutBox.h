#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zor::app {

class TVersion;

// The about box: a picture filling a frameless window, the version above the
// wide bottom label, right-aligned with it, and OK. Made for each use.
class TAboutBox : public QDialog {
public:
    // version: the settings whose about version is shown; it must outlive the box.
    explicit TAboutBox(const TVersion& version, QWidget* parent = nullptr);
    void FormShow();

    QLabel* Version = nullptr;
    QLabel* Label1 = nullptr; // the wide label at the bottom
    QPushButton* OKButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const TVersion& version_;
};

} // namespace zor::app
