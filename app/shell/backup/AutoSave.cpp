/*
 * Runs the timed auto-save. The timer's interval comes from a minutes setting, and each tick
 * queues every drawing that has a file name. SaveNext then saves one drawing per event-loop turn,
 * rescheduling itself until the queue is empty. Each save writes a copy to the drawing's own file
 * and then clears its change flag. A failure is remembered by file name and shown through the
 * status text, which otherwise reports whether auto-save is on and at what interval.
 */
#include "AutoSave.h"

#include "IDrawing.h"
#include "IWorkspace.h"

#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"
#include "language/SafeFormat.h"
#include "settings/Version.h"

#include "com/WideString.h"
#include "typelib/VecdraftControl.h"


#include <algorithm>

namespace zor::app {

int TimerInterval(int minutes) {
    constexpr int kDay = 24 * 60;
    // For example, 5 gives 300000 ms, 2000 is capped at 1440 and gives 86400000, and 0 or a
    // negative value gives 0.
    return minutes <= 0 ? 0 : std::min(minutes, kDay) * 60'000;
}

void SetUpTimer(QTimer& timer, bool on, int minutes) {
    timer.setInterval(TimerInterval(minutes));
    // A zero interval keeps the timer stopped even when the setting is on.
    if (on && timer.interval() > 0)
        timer.start();
    else
        timer.stop();
}

TAutoSave::TAutoSave(IWorkspace& main, std::filesystem::path dataFolder)
    : main_(main), dataFolder_(std::move(dataFolder)) {
    timer_.setObjectName(QStringLiteral("TimAutoSave"));
    connect(&timer_, &QTimer::timeout, this, [this] { TimAutoSaveTimer(); });
}

void TAutoSave::Start() {
    const TVersion version(dataFolder_);
    SetUpTimer(timer_, version.GetAutoSave(), version.GetAutoSaveInterval());
}

void TAutoSave::TimAutoSaveTimer() {
    // Skips the tick while the previous tick's queue is still draining, and reads the setting anew
    // each time.
    if (Busy() || !TVersion(dataFolder_).GetAutoSave())
        return;
    for (IDrawing* drawing : main_.Drawings())
        if (!drawing->FileName().isEmpty())
            queue_.push_back({drawing, dynamic_cast<QObject*>(drawing)});
    SaveNext();
}

void TAutoSave::SaveNext() {
    while (!queue_.isEmpty()) {
        const TQueued queued = queue_.takeFirst();
        // A window closed since the tick leaves a null QPointer, so its drawing pointer is never
        // used.
        if (!queued.window)
            continue;
        IDrawing* window = queued.drawing;
        // The file is replaced only once the whole drawing is written, and
        // the drawing counts as saved only then. Its undo history stays: a
        // timer must not take away what the user may still want to undo.
        vecdraft::IVecdraft& control = window->Control();
        com::HRESULT result = control.SaveCopyToFile(com::Utf8ToUtf16(window->FileName().toStdString()));
        if (result == com::S_OK)
            result = control.put_IsChange(com::VARIANT_FALSE);
        if (result == com::S_OK) {
            // Only a success on the same file clears the failure, so another file's success leaves
            // the message shown.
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
    main_.SetStatusText(QStringLiteral("LblAutoSave"), StateText());
}

} // namespace zor::app
