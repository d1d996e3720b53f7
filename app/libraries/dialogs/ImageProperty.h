#pragma once

#include "dialogs/ImageSizeCoupling.h"
#include "dialogs/PropertyDialog.h"

class QLineEdit;

namespace zor::app {

// The properties of a picture, with its size in millimetres and in percent.
// The caller sets the four sizes before showing and applies the size from the
// two edits.
class TFrmImageProperty : public TPropertyDialog {
public:
    explicit TFrmImageProperty(QWidget* parent = nullptr);
    void FormCreate() override;
    void FormShow();

    QLineEdit* EdtWidth = nullptr;
    QLineEdit* EdtHeight = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QCheckBox* CheckBox1 = nullptr; // keep the aspect ratio
    QCheckBox* CheckBox2 = nullptr; // percentages of the natural size

    double OriginalWidth = 0;
    double OriginalHeight = 0;
    double CurrentWidth = 0;
    double CurrentHeight = 0;
    double AspectRatio() const { return coupling_.AspectRatio; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Runs one coupling step over the fields; a size that is not a number shows the error box.
    template <class Step>
    void Couple(Step step);

    TImageSizeCoupling coupling_;
};

} // namespace zor::app
