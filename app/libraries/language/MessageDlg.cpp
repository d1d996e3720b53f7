/*
 * Builds a QMessageBox from button flags and maps the pressed button back to a modal result.
 * TMessageDlg adds the requested buttons in kButtons order and records each button it adds with
 * its result. Run asks the current runner for the clicked button and looks it up in that record.
 * The runner is the exec-based one unless a TMessageBoxRunnerScope has put another in place.
 */
#include "language/MessageDlg.h"

#include "language/LanguageStrings.h"

#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <utility>
#include <vector>

namespace zor::app {

namespace {

class TRealRunner final : public IMessageBoxRunner {
public:
    // When the top-level window is not a QDialog nothing is executed, and whatever the box holds
    // as clicked is returned.
    QAbstractButton* Run(QMessageBox& box) override {
        // A box held in a frame of the program's own runs as that frame.
        if (auto* window = qobject_cast<QDialog*>(box.window()))
            window->exec();
        return box.clickedButton();
    }
};

IMessageBoxRunner*& Runner() {
    static TRealRunner real;
    static IMessageBoxRunner* current = &real;
    return current;
}

struct TButtonKind {
    TMsgDlgBtn flag;
    QMessageBox::StandardButton standard;
    TModalResult result;
};

// Table order sets the order in which buttons are added. mbAll and mbYesToAll both name Qt's
// YesToAll, and mbHelp answers mrNone.
constexpr std::array<TButtonKind, 11> kButtons = {{
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},
    {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
    {mbAll, QMessageBox::YesToAll, mrAll},
    {mbNoToAll, QMessageBox::NoToAll, mrNoToAll},
    {mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
    {mbHelp, QMessageBox::Help, mrNone},
}};

QMessageBox::Icon IconOf(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtWarning: return QMessageBox::Warning;
    case TMsgDlgType::mtError: return QMessageBox::Critical;
    case TMsgDlgType::mtInformation: return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
    case TMsgDlgType::mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

IMessageBoxRunner& MessageBoxRunner() {
    return *Runner();
}

TMessageBoxRunnerScope::TMessageBoxRunnerScope(IMessageBoxRunner& runner) : previous_(Runner()) {
    Runner() = &runner;
}

TMessageBoxRunnerScope::~TMessageBoxRunnerScope() {
    Runner() = previous_;
}

int LangMessageDlg(const QString& message, const QString& caption, TMsgDlgType type, const QString& buttonTexts,
                   TMsgDlgButtons buttons) {
    return TMessageDlg(message, caption, type, buttonTexts, buttons).Run();
}

TMessageDlg::TMessageDlg(const QString& message, const QString& caption, TMsgDlgType type,
                         const QString& buttonTexts, TMsgDlgButtons buttons)
    : box_(new QMessageBox(IconOf(type), caption, message)), buttons_(buttons) {
    // "All" and "Yes to all" share Qt's button; mbAll keeps its own as a plain button.
    for (const TButtonKind& kind : kButtons) {
        if (!(buttons & kind.flag))
            continue;
        // mbAll gets a custom "All" button so it does not take YesToAll from mbYesToAll. A
        // standard button the box already has is not added again, so each button appears in
        // results_ once.
        QAbstractButton* button = kind.flag == mbAll ? box_->addButton(QMessageBox::tr("All"), QMessageBox::YesRole)
                                                     : box_->button(kind.standard) ? nullptr
                                                                                   : box_->addButton(kind.standard);
        if (button)
            results_.emplace_back(button, kind.result);
    }
    if (!buttonTexts.isEmpty()) {
        // Field i + 1 captions named[i], and only when that button was added and the field is not
        // empty.
        const std::array<QMessageBox::StandardButton, 4> named = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok,
                                                                  QMessageBox::Cancel};
        for (int i = 0; i < 4; ++i) {
            const QString text = GetDelimitedField(buttonTexts, u';', i + 1);
            if (QAbstractButton* button = box_->button(named[i]); button && !text.isEmpty())
                button->setText(text);
        }
    }
}

TMessageDlg::~TMessageDlg() {
    // The QPointer is null if something else already deleted the box, and deleting null does
    // nothing.
    delete box_.data();
}

QMessageBox& TMessageDlg::Box() const {
    return *box_;
}

int TMessageDlg::Run() const {
    QAbstractButton* pressed = MessageBoxRunner().Run(*box_);
    for (const auto& [button, result] : results_)
        if (button == pressed)
            return result;
    // A press on no recorded button, or a close without one, lands here: Cancel when it was
    // requested, else mrNone.
    return buttons_ & mbCancel ? mrCancel : mrNone;
}

} // namespace zor::app
