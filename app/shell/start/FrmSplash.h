#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QToolButton;

namespace zor::app {

// The splash window: the program's picture and, when the user asked for
// them, a start button, the language settings and the choice to skip these
// buttons next time.
class TFrmSplash : public QDialog {
public:
    explicit TFrmSplash(QWidget* owner = nullptr);

    void FormCreate();
    void Cb1Click();
    void LblInfoClick();
    void BtnSetClick();
    void BtnStartClick() { close(); }
    void Label1DblClick();

    // Shows the language dialog modally; true when it was accepted. Unset:
    // there is no language dialog, and the splash stays.
    std::function<bool()> OnLanguageSet;
    // Asks the program to end once its start is through.
    std::function<void()> OnTerminate;

    QToolButton* BtnSet() const { return BtnSet_; }
    QToolButton* BtnStart() const { return BtnStart_; }
    QCheckBox* Cb1() const { return Cb1_; }
    QLabel* LblInfo() const { return LblInfo_; }
    QLabel* Label1() const { return Label1_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();

    QLabel* imgSplash_;
    QToolButton* BtnSet_;
    QToolButton* BtnStart_;
    QCheckBox* Cb1_;
    QLabel* LblInfo_;
    QLabel* Label1_;
    QLabel* notice_;
};

} // namespace zor::app
