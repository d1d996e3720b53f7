#include "BackupSlot.h"
#include "FrmMain.h"
#include "MainFrame.h"
#include "MainMenuTable.h"
#include "OpenFailure.h"

#include "files/ShellFiles.h"
#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"

#include "com/WideString.h"
#include "ini/IniFile.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>

#include <charconv>
#include <string>

namespace zor::app {

namespace {

constexpr std::string_view kSection = "FormInfo";
constexpr QSize kMinimumSize(800, 600);
// Damaged clipboard files kept aside within one second.
constexpr int kMaxAsideNames = 64;

} // namespace

// FormInfo.ini's section, read so that a value that is not a number takes
// the caller's default instead of a number made up from its first digits.
class TLayoutFile {
public:
    explicit TLayoutFile(const std::filesystem::path& path) : ini_(path) {}

    int Integer(const std::string& key, int defaultValue) const {
        const std::string text = ini_.ReadString(kSection, key, {});
        const char* first = text.data();
        const char* last = first + text.size();
        while (first < last && *first == ' ')
            ++first;
        while (last > first && last[-1] == ' ')
            --last;
        int value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        return first < last && error == std::errc() && end == last ? value : defaultValue;
    }
    bool Bool(const std::string& key, bool defaultValue) const { return Integer(key, defaultValue ? 1 : 0) != 0; }
    std::string String(const std::string& key) const { return ini_.ReadString(kSection, key, {}); }

    void Write(const std::string& key, int value) { ini_.WriteInteger(kSection, key, value); }
    void Write(const std::string& key, bool value) { ini_.WriteBool(kSection, key, value); }
    void Write(const std::string& key, const std::string& value) { ini_.WriteString(kSection, key, value); }

private:
    ini::IniFile ini_;
};

namespace {

bool OnSomeScreen(const QRect& rect) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(rect))
            return true;
    return false;
}

std::string Key(const char* name, const char* suffix) {
    return std::string(name) + suffix;
}

// The toolbar-area keys of the bars that the layout keeps.
template <class Visit>
void ForEachLayoutBar(const TMainFrame& frame, Visit visit) {
    for (const TToolBarEntry& entry : ToolBarEntries())
        if (entry.inLayout)
            visit(entry, frame.ToolBar(QString::fromLatin1(entry.name)));
}

} // namespace

void TFrmMain::LoadLayout() {
    if (!frame_)
        return;
    const TLayoutFile file(FormInfoPath());
    QRect rect(file.Integer("FrmMain.Left", 0), file.Integer("FrmMain.Top", 0), file.Integer("FrmMain.Width", 1024),
               file.Integer("FrmMain.Height", 740));
    if (rect.width() < kMinimumSize.width())
        rect.setWidth(1024);
    if (rect.height() < kMinimumSize.height())
        rect.setHeight(740);
    if (!OnSomeScreen(rect))
        rect.moveTopLeft(QPoint(0, 0));
    // The rectangle is the normal state's: a maximised window keeps its state.
    const Qt::WindowStates states = windowState();
    if (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        setWindowState(states & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        setGeometry(rect);
        setWindowState(states);
    } else {
        setGeometry(rect);
    }
    // "ControlBar1.Width" and ".Height" are not read back: the bar area sizes itself from its bars.
    useStandardPage_ = file.Integer("UseStandardPage", 0);
    ApplyViewSettings();
    RestoreToolBars(file);
    std::error_code ignored;
    if (clipboardHost_ && std::filesystem::exists(ClipboardPath(), ignored))
        LoadClipboardPage();
}

void TFrmMain::LoadClipboardPage() {
    const QString path = QString::fromStdString(ClipboardPath().string());
    if (!com::Failed(clipboardHost_->Checked().LoadFromFile(path.toStdU16String())))
        return;
    // The page's empty drawing would replace the file at the end: it is put
    // aside first, as what the user kept there may still be got back from it.
    const QString why = OpenFailureText(path);
    const QString aside =
        RenameAside(path, QStringLiteral("UserClipboard ") + BackupTimeStamp(), QStringLiteral(".dat"), kMaxAsideNames);
    keepClipboardFile_ = aside.isEmpty();
    const QString what = keepClipboardFile_ ? LanguageMessage(LanguageKey::ClipboardLeftAsItIs, {})
                                            : LanguageMessage(LanguageKey::ClipboardKeptAside, {aside});
    LangMessageDlg(why + u'\n' + what, GMainTitle, TMsgDlgType::mtWarning, {}, mbOK);
}

void TFrmMain::RestoreToolBars(const TLayoutFile& file) {
    // Docking and floating come back through the bar area's own state;
    // a floating bar then goes to its saved screen position.
    const QByteArray state = QByteArray::fromBase64(QByteArray::fromStdString(file.String("ControlBar1.State")));
    if (!state.isEmpty())
        restoreState(state);
    ForEachLayoutBar(*frame_, [&](const TToolBarEntry& entry, QToolBar* bar) {
        if (file.Bool(Key(entry.name, ".Dock"), false) && bar->isFloating()) {
            const QPoint at(file.Integer(Key(entry.name, "_DockForm.X"), 0), file.Integer(Key(entry.name, "_DockForm.Y"), 0));
            if (OnSomeScreen(QRect(at, bar->size())))
                bar->move(at);
        }
        // The View items follow the bars they show, whatever their own keys say.
        QAction* show = frame_->Action(QString::fromLatin1(entry.action));
        const bool visible = show->isVisible() && file.Bool(Key(entry.name, ".Visible"), true);
        show->setChecked(visible);
        frame_->Action(QString::fromLatin1(entry.menuItem))->setChecked(visible);
        bar->setVisible(visible);
    });
}

void TFrmMain::SaveLayout() {
    if (!frame_)
        return;
    TLayoutFile file(FormInfoPath());

    const QRect rect = isMaximized() || isFullScreen() || isMinimized() ? normalGeometry() : geometry();
    file.Write("FrmMain.Top", rect.top());
    file.Write("FrmMain.Left", rect.left());
    file.Write("FrmMain.Width", rect.width());
    file.Write("FrmMain.Height", rect.height());
    QRect area;
    ForEachLayoutBar(*frame_, [&](const TToolBarEntry&, QToolBar* bar) {
        if (!bar->isHidden() && !bar->isFloating())
            area |= bar->geometry();
    });
    file.Write("ControlBar1.Width", area.isEmpty() ? 1009 : area.width());
    file.Write("ControlBar1.Height", area.isEmpty() ? 52 : area.height());
    ForEachLayoutBar(*frame_, [&](const TToolBarEntry& entry, QToolBar*) {
        if (entry.menuItem)
            file.Write(Key(entry.menuItem, ".Checked"), frame_->Action(QString::fromLatin1(entry.menuItem))->isChecked());
    });
    ForEachLayoutBar(*frame_, [&](const TToolBarEntry& entry, QToolBar* bar) {
        file.Write(Key(entry.name, ".Visible"), !bar->isHidden());
        const bool floating = bar->isFloating();
        file.Write(Key(entry.name, ".Dock"), floating);
        if (floating) {
            file.Write(Key(entry.name, "_DockForm.X"), bar->x());
            file.Write(Key(entry.name, "_DockForm.Y"), bar->y());
        } else {
            file.Write(Key(entry.name, ".Left"), bar->x());
            file.Write(Key(entry.name, ".Top"), bar->y());
        }
    });
    file.Write("ControlBar1.State", saveState().toBase64().toStdString());
    if (CurrentDrawingControl())
        SaveViewSettings();
    // Last, so that a failed write, which is reported, costs no layout; the
    // control writes beside the file and renames, so the old file stays.
    if (clipboardHost_ && !keepClipboardFile_)
        Check(clipboardHost_->Checked().SaveToFile(com::Utf8ToUtf16(ClipboardPath().string())));
}

} // namespace zor::app
