#pragma once

#include <QPointer>
#include <QString>

#include <utility>
#include <vector>

class QAbstractButton;
class QMessageBox;

namespace zor::app {

enum class TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

// The buttons a message dialog offers, as flags.
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
};
using TMsgDlgButtons = unsigned;

// What a modal dialog answers, as the callers compare it.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// Runs a prepared message box modally and answers the button pressed, or
// null when it was closed otherwise. The programs use the real one; tests
// answer without a window.
class IMessageBoxRunner {
public:
    virtual ~IMessageBoxRunner() = default;
    virtual QAbstractButton* Run(QMessageBox& box) = 0;
};

IMessageBoxRunner& MessageBoxRunner();
class TMessageBoxRunnerScope {
public:
    explicit TMessageBoxRunnerScope(IMessageBoxRunner& runner);
    ~TMessageBoxRunnerScope();
    TMessageBoxRunnerScope(const TMessageBoxRunnerScope&) = delete;
    TMessageBoxRunnerScope& operator=(const TMessageBoxRunnerScope&) = delete;

private:
    IMessageBoxRunner* previous_;
};

// A message dialog of the type with the buttons, captioned caption. When
// buttonTexts is not empty its ';'-separated fields 1 to 4 caption the Yes,
// No, OK and Cancel buttons; an empty or missing field keeps the button's
// own caption. Answers the modal result of the button pressed; closing the
// box otherwise answers Cancel when there is one, else mrNone.
int LangMessageDlg(const QString& message, const QString& caption, TMsgDlgType type, const QString& buttonTexts,
                   TMsgDlgButtons buttons);

// The box LangMessageDlg runs, made apart from its running so that a frame of
// the program's own can hold it. The box is deleted with this unless a frame
// that took it has deleted it first.
class TMessageDlg {
public:
    TMessageDlg(const QString& message, const QString& caption, TMsgDlgType type, const QString& buttonTexts,
                TMsgDlgButtons buttons);
    ~TMessageDlg();
    TMessageDlg(const TMessageDlg&) = delete;
    TMessageDlg& operator=(const TMessageDlg&) = delete;

    QMessageBox& Box() const;
    // Runs the box through the message-box seam and answers the modal result.
    int Run() const;

private:
    QPointer<QMessageBox> box_;
    std::vector<std::pair<QAbstractButton*, TModalResult>> results_;
    TMsgDlgButtons buttons_;
};

} // namespace zor::app
