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
    QAbstractButton* Run(QMessageBox& box) override {
        box.exec();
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

int RunMessageDlg(const QString& message, const QString& caption, TMsgDlgType type, const QString& buttonTexts,
                  TMsgDlgButtons buttons, bool wide) {
    QMessageBox box(IconOf(type), caption, message);
    // "All" and "Yes to all" share Qt's button; mbAll keeps its own as a plain button.
    std::vector<std::pair<QAbstractButton*, TModalResult>> results;
    for (const TButtonKind& kind : kButtons) {
        if (!(buttons & kind.flag))
            continue;
        QAbstractButton* button = kind.flag == mbAll ? box.addButton(QMessageBox::tr("All"), QMessageBox::YesRole)
                                                     : box.button(kind.standard) ? nullptr
                                                                                 : box.addButton(kind.standard);
        if (button)
            results.emplace_back(button, kind.result);
    }
    if (!buttonTexts.isEmpty()) {
        const std::array<QMessageBox::StandardButton, 4> named = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok,
                                                                  QMessageBox::Cancel};
        for (int i = 0; i < 4; ++i) {
            const QString text = GetDelimitedField(buttonTexts, u';', i + 1);
            if (QAbstractButton* button = box.button(named[i]); button && !text.isEmpty())
                button->setText(text);
        }
    }
    if (wide) {
        for (QMessageBox::StandardButton standard : {QMessageBox::Yes, QMessageBox::No})
            if (QAbstractButton* button = box.button(standard))
                button->setMinimumWidth(button->sizeHint().width() + 20);
        box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    }
    QAbstractButton* pressed = MessageBoxRunner().Run(box);
    for (const auto& [button, result] : results)
        if (button == pressed)
            return result;
    return buttons & mbCancel ? mrCancel : mrNone;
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
    return RunMessageDlg(message, caption, type, buttonTexts, buttons, false);
}

int LangMessageDlgWide(const QString& message, const QString& caption, TMsgDlgType type, const QString& buttonTexts,
                       TMsgDlgButtons buttons) {
    return RunMessageDlg(message, caption, type, buttonTexts, buttons, true);
}

} // namespace zor::app
