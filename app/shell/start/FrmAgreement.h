#pragma once

#include "skin/FormShell.h"

#include <QString>

#include <filesystem>

class QLabel;
class QScrollArea;

namespace zor::app {

class TSkinButton;

// The end-user agreement: its text as a picture in the user's language, with
// agree, disagree, print and the Japanese version. Texts and font come from
// Version.ini's section of the language.
class TFrmAgreement : public TfrmShell {
public:
    TFrmAgreement(const std::filesystem::path& dataFolder, QWidget* owner = nullptr);

    void FormCreate() override;
    bool Agreed() const { return agreed_; }
    const QString& LanguageName() const { return languageName_; }

    void skbAgreeClick();
    void skbUnAgreeClick();
    void skbJapenClick();
    void PrintClick();

    QLabel* labTitle() const { return labTitle_; }
    QLabel* imgAgree() const { return imgAgree_; }
    TSkinButton* skbAgree() const { return skbAgree_; }
    TSkinButton* skbUnAgree() const { return skbUnAgree_; }
    TSkinButton* skbPrint() const { return skbPrint_; }
    TSkinButton* skbJapen() const { return skbJapen_; }

private:
    bool LoadPicture();

    std::filesystem::path dataFolder_;
    QString languageName_;
    QString closeText_;
    bool agreed_ = false;
    QLabel* labTitle_;
    QLabel* Display_;
    QLabel* UnDisplay_;
    QLabel* Message1_;
    QLabel* Message2_;
    QLabel* Confirme_;
    QScrollArea* ScrollBox1_;
    QLabel* imgAgree_;
    TSkinButton* skbAgree_;
    TSkinButton* skbUnAgree_;
    TSkinButton* skbPrint_;
    TSkinButton* skbJapen_;
};

// A skinned text button of the agreement forms at x, y.
TSkinButton* AgreementButton(QWidget* parent, const char* name, const QString& caption, int x, int y);

// Copies the captions and font of a language's section of Version.ini onto
// the labels and skinned buttons of form, keyed by their names.
void ApplyAgreementTexts(QWidget* form, const std::filesystem::path& dataFolder, const QString& languageName,
                         bool withCaptions);

} // namespace zor::app
