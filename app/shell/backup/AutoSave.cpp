#include "AutoSave.h"

#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "MainFrame.h"

#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"
#include "language/SafeFormat.h"
#include "settings/Version.h"

#include "com/WideString.h"

#include <QLabel>

#include <algorithm>

namespace zor::app {

int TimerInterval(int minutes) {
    constexpr int kDay = 24 * 60;
    return minutes <= 0 ? 0 : std::min(minutes, kDay) * 60'000;
}

void SetUpTimer(QTimer& timer, bool on, int minutes) {
    timer.setInterval(TimerInterval(minutes));
    if (on && timer.interval() > 0)
        timer.start();
    else
        timer.stop();
}

TAutoSave::TAutoSave(TFrmMain& main, std::filesystem::path dataFolder)
    : main_(main), dataFolder_(std::move(dataFolder)) {
    timer_.setObjectName(QStringLiteral("TimAutoSave"));
    connect(&timer_, &QTimer::timeout, this, [this] { TimAutoSaveTimer(); });
}

void TAutoSave::Start() {
    const TVersion version(dataFolder_);
    SetUpTimer(timer_, version.GetAutoSave(), version.GetAutoSaveInterval());
}

void TAutoSave::TimAutoSaveTimer() {
    if (Busy() || !TVersion(dataFolder_).GetAutoSave())
        return;
    for (TFrmDrawCAD* window : main_.DrawingWindows())
        if (!window->FileName().isEmpty())
            queue_ << window;
    SaveNext();
}

void TAutoSave::SaveNext() {
    while (!queue_.isEmpty()) {
        const QPointer<TFrmDrawCAD> window = queue_.takeFirst();
        if (!window)
            continue;
        // The file is replaced only once the whole drawing is written, and
        // the drawing counts as saved only then. Its undo history stays: a
        // timer must not take away what the user may still want to undo.
        vecdraft::IVecdraft& control = window->Control();
        com::HRESULT result = control.SaveCopyToFile(com::Utf8ToUtf16(window->FileName().toStdString()));
        if (result == com::S_OK)
            result = control.put_IsChange(com::VARIANT_FALSE);
        if (result == com::S_OK) {
            if (failed_ == window->FileName())
                failed_.clear();
        } else {
            failed_ = window->FileName();
        }
        ShowAutoSaveState();
        if (!queue_.isEmpty())
            QTimer::singleShot(0, this, [this] { SaveNext(); });
        return;
    }
}

QString TAutoSave::StateText() const {
    const TLanguageFile texts = TLanguageFile::Open(GLanguageName);
    if (!failed_.isEmpty())
        return FormatLanguageText(texts.Read(LanguageKey::AutoSaveFailed), {failed_});
    const TVersion version(dataFolder_);
    if (!version.GetAutoSave())
        return texts.Read(LanguageKey::AutoSaveClose);
    return FormatLanguageText(texts.Read(LanguageKey::AutoSaveOpen),
                              {QString::number(version.GetAutoSaveInterval())});
}

void TAutoSave::ShowAutoSaveState() {
    if (TMainFrame* frame = main_.Frame())
        frame->Label(QStringLiteral("LblAutoSave"))->setText(StateText());
}

} // namespace zor::app
