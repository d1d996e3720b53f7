#pragma once

#include "skin/FormShell.h"

#include <filesystem>

class QLabel;

namespace zor::app {

class TSkinButton;

// The agreement in Japanese, its picture built in; the agreement form sets
// its captions.
class TFrmAgreement_Japen : public TfrmShell {
public:
    TFrmAgreement_Japen(const std::filesystem::path& dataFolder, QWidget* owner = nullptr);

    void FormCreate() override;
    void skbPrint1Click();
    void skbCloseClick() { close(); }

    QLabel* labTitle1() const { return labTitle1_; }
    QLabel* imgAgree() const { return imgAgree_; }
    TSkinButton* skbPrint1() const { return skbPrint1_; }
    TSkinButton* skbClose() const { return skbClose_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The picture is drawn when first needed: the instance the program makes
    // at start is never shown.
    void DrawPicture();

    std::filesystem::path dataFolder_;
    QLabel* labTitle1_;
    QLabel* imgAgree_;
    TSkinButton* skbPrint1_;
    TSkinButton* skbClose_;
};

} // namespace zor::app
