#include "WalkChecks.h"

#include "WalkActions.h"
#include "WalkBytes.h"
#include "WalkDrawings.h"
#include "WalkPartsList.h"
#include "WalkQuiet.h"
#include "WalkSeams.h"
#include "WalkStep.h"

#include "DrawingHost.h"
#include "FrmMain.h"
#include "MainFrame.h"
#include "SelectionAccess.h"

#include "com/WideString.h"
#include "language/LanguageStrings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QStackedWidget>
#include <QToolBar>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zor::app::walk {

namespace fs = std::filesystem;

namespace {

constexpr int kMostUndos = 2000;
constexpr int kUndosAStep = 4;

// Commands that change the drawing in place, outside its undo history, as
// the object model's flags, the parts lists' visibility and the layer names a
// DXF import takes do.
bool IsDirect(const QString& item) {
    static const QStringList kDirect = {QStringLiteral("NLabelName"), QStringLiteral("NLabelModel"),
                                        QStringLiteral("NLabelCode"), QStringLiteral("NLabelConnectorCode"),
                                        QStringLiteral("NAccessList"), QStringLiteral("fdd1"),
                                        QStringLiteral("NDXFfile")};
    return kDirect.contains(item);
}

// The dialog each command opens, by its name.
const std::pair<const char*, const char*> kDialogOf[] = {
    {"NGridSet", "FrmGridAndSnap"},       {"NLayerSet", "frmLayerAndBackground"}, {"DXF1", "FrmSetDxfLineKind"},
    {"NDXF2", "FrmSetDxfLineKind"},       {"NOption", "FrmOption"},               {"NLanguageset", "FrmLanguageSet"},
    {"NPageSetup", "FrmPageSet"},         {"NCheckcircuit", "FrmCheckMessage"},   {"TbtnCheck", "FrmCheckMessage"},
    {"NPrint", "FrmPrintDialog"},         {"TbtnPrint", "FrmPrintDialog"},        {"TbnPrintPer_Print", "FrmPrintDialog"},
    {"NVersionInfo", "AboutBox"},
};

// A dialog the item opened that is not its own: "name type" entries.
QString WrongDialog(const QString& item, const QStringList& dialogs) {
    for (const auto& [command, dialog] : kDialogOf)
        if (item == QLatin1StringView(command))
            for (const QString& shown : dialogs)
                if (shown.section(u' ', 0, 0) != QLatin1StringView(dialog))
                    return QStringLiteral("it opened %1 in place of %2").arg(shown, QString::fromLatin1(dialog));
    return {};
}

bool IsEditable(vecdraft::IVecdraft& control) {
    com::VARIANT_BOOL edit = com::VARIANT_FALSE;
    Check(control.get_EnabledEdit(&edit));
    return edit != com::VARIANT_FALSE;
}

QString ClipboardState() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (const QString& format : data->formats()) {
        hash.addData(format.toUtf8());
        hash.addData(data->data(format));
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString FolderState(const fs::path& folder) {
    QStringList entries;
    QDirIterator it(QString::fromStdString(folder.string()), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries << QStringLiteral("%1:%2:%3").arg(info.filePath()).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
    }
    entries.sort();
    return entries.join(u'\n');
}

// Where ZOR_WALK_KEEP names a folder, the drawings a check found apart go
// there to be compared.
void Keep(const QString& name, const QByteArray& bytes) {
    const QString folder = qEnvironmentVariable("ZOR_WALK_KEEP");
    if (folder.isEmpty())
        return;
    QFile file(folder + u'/' + name);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A checked item clicked again, or the library page button of the page shown.
bool ShownAlready(TFrmMain& main, const TWalkStep& step) {
    if (const QAction* action = main.Frame()->Action(StepItem(step)); action && action->isCheckable() && action->isChecked())
        return true;
    if (step.verb != u"skin" || !step.Word(0).startsWith(QLatin1StringView("BtnSelect")))
        return false;
    const int tag = step.Word(0).mid(9).toInt();
    const QStackedWidget* pages = tag <= 7 ? main.Frame()->Notebook1() : main.Frame()->Notebook2();
    return pages && pages->currentIndex() == (tag <= 7 ? tag - 1 : tag - 8);
}

// Text typed into the drawing's editor, not yet in the drawing.
bool Typing(const TWalkDrawing& drawing) {
    const QList<QPlainTextEdit*> edits = drawing.view->findChildren<QPlainTextEdit*>();
    return std::any_of(edits.begin(), edits.end(), [](const QPlainTextEdit* edit) { return edit->isVisible(); });
}

QString ViewStates(TFrmMain& main) {
    QStringList states;
    for (const TWalkDrawing& drawing : Drawings(main))
        states << ViewState(drawing) + (drawing.control == main.CurrentDrawingControl() ? QStringLiteral(" current") : QString());
    return states.join(QStringLiteral("; "));
}

std::int32_t IdOf(vecdraft::IElement& element) {
    std::int32_t id = 0;
    Check(element.get_ID(&id));
    return id;
}

std::vector<std::int32_t> SelectedIds(vecdraft::IVecdraft& control) {
    std::vector<std::int32_t> ids;
    const auto selection = SelectionOf(control);
    for (std::int32_t i = 0; i < CountOf(*selection.Get()); ++i)
        ids.push_back(IdOf(*ItemOf(*selection.Get(), i).Get()));
    return ids;
}

// Selects the elements of those identifiers, in the drawing's order.
void SelectIds(vecdraft::IVecdraft& control, const std::vector<std::int32_t>& ids) {
    const auto elements = ElementsOf(control);
    for (std::int32_t i = 0; i < CountOf(*elements.Get()); ++i)
        if (const auto element = ItemOf(*elements.Get(), i);
            std::find(ids.begin(), ids.end(), IdOf(*element.Get())) != ids.end())
            Check(control.Select(element.Get(), vecdraft::saSelect));
}

QByteArray Fingerprint(const std::map<const QWidget*, QByteArray>& bytes, const QString& state) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (const auto& [view, drawing] : bytes)
        hash.addData(drawing);
    hash.addData(state.toUtf8());
    return hash.result();
}

} // namespace

TWalkChecks::TWalkChecks(fs::path scratch, TWalkSeams& seams) : scratch_(std::move(scratch)), seams_(seams) {
    fs::create_directories(scratch_);
}

TWalkChecks::~TWalkChecks() {
    reopen_.reset();
    reopenContainer_.reset();
}

QString TWalkChecks::State(TFrmMain& main) const {
    QStringList state;
    for (const TWalkDrawing& drawing : Drawings(main))
        state << ViewState(drawing) << DrawingOrder(*drawing.control) << ConnectorCodesShown(*drawing.control);
    for (const QAction* action : main.findChildren<QAction*>())
        if (!action->objectName().isEmpty())
            state << QStringLiteral("%1 %2%3").arg(action->objectName()).arg(action->isChecked()).arg(action->isVisible());
    for (const QToolBar* bar : main.findChildren<QToolBar*>())
        state << bar->objectName() + QString::number(bar->isVisible());
    for (const QLabel* label : main.findChildren<QLabel*>())
        if (label->isVisible())
            state << label->objectName() + u'=' + label->text();
    // Text being typed into a drawing, before it goes in.
    for (const TWalkDrawing& drawing : Drawings(main)) {
        for (const QPlainTextEdit* edit : drawing.view->findChildren<QPlainTextEdit*>())
            if (edit->isVisible())
                state << edit->toPlainText()
                      << QStringLiteral("%1-%2").arg(edit->textCursor().selectionStart()).arg(edit->textCursor().selectionEnd());
        for (const QTextEdit* edit : drawing.view->findChildren<QTextEdit*>())
            if (edit->isVisible())
                state << edit->toPlainText();
        for (const QLineEdit* edit : drawing.view->findChildren<QLineEdit*>())
            if (edit->isVisible())
                state << edit->text();
    }
    for (const QStackedWidget* pages : main.findChildren<QStackedWidget*>())
        state << pages->objectName() + QString::number(pages->currentIndex());
    if (QMdiArea* area = main.MdiArea())
        for (const QMdiSubWindow* window : area->subWindowList())
            state << QStringLiteral("%1 %2 %3 %4,%5 %6x%7")
                         .arg(window->windowTitle())
                         .arg(int(window->windowState()))
                         .arg(window == area->activeSubWindow())
                         .arg(window->x())
                         .arg(window->y())
                         .arg(window->width())
                         .arg(window->height());
    state << main.windowTitle() << QString::number(int(main.windowState())) << GLanguageName << ClipboardState();
    state << FolderState(main.DataFolder()) << FolderState(seams_.Documents());
    return state.join(u'\n');
}

void TWalkChecks::Started(TFrmMain& main) {
    starts_.clear();
    leftAs_.clear();
    FollowHistories(main);
}

void TWalkChecks::FollowHistories(TFrmMain& main) {
    std::erase_if(starts_, [](const auto& entry) { return !entry.second.view; });
    for (const TWalkDrawing& drawing : Drawings(main)) {
        const QWidget* view = drawing.view;
        const bool known = starts_.count(view) != 0;
        // Where nothing can be undone, the history starts here.
        if (!CanUndo(*drawing.control))
            starts_[view] = {drawing.view, DrawingBytes(*drawing.control, scratch_ / "start.zord")};
        else if (!known)
            starts_[view] = {drawing.view, QByteArray()};
    }
}

TWalkChecks::TBefore TWalkChecks::Before(TFrmMain& main) {
    TBefore before;
    for (const TWalkDrawing& drawing : Drawings(main))
        before.bytes[drawing.view] = DrawingBytes(*drawing.control, scratch_ / "before.zord");
    before.state = State(main);
    // What the last command left, once the checks' own undo and redo and the
    // idle moment after it have passed: they may end a text being typed.
    if (!ranLast_.isEmpty())
        leftAs_[ranLast_] = Fingerprint(before.bytes, before.state);
    ranLast_.clear();
    return before;
}

QString TWalkChecks::After(TFrmMain& main, const TBefore& before, const TWalkStep& step, const TWalkEvents& events) {
    std::map<const QWidget*, QByteArray> after;
    std::map<const QWidget*, QString> names;
    for (const TWalkDrawing& drawing : Drawings(main)) {
        after[drawing.view] = DrawingBytes(*drawing.control, scratch_ / "after.zord");
        names[drawing.view] = drawing.name;
    }
    const QString item = StepItem(step);
    if (QString wrong = WrongDialog(item, events.dialogs); !wrong.isEmpty())
        return wrong;
    // A dialog cancelled, and nothing confirmed: the drawings stay as they were.
    if (!item.isEmpty() && events.declined && !events.confirmed && events.foreign == 0)
        for (const auto& [view, bytes] : before.bytes)
            // A dialog's window may be the first to paint the drawing since
            // its list went out of its layers' order, as a window off the
            // screen leaves it: the paint orders it. A dialog that marks a
            // parts list's row lays the list out again as it unmarks it, as
            // the pointer passing over the sheet does: a table read from a
            // file, as it was stored, comes out as the program lays it out.
            // Both sides are laid out in the walk's own control, so that
            // the comparison does not turn on which control measured text.
            if (after.count(view) && after.at(view) != bytes && after.at(view) != PaintedAfresh(bytes) &&
                !SameLaidOut(after.at(view), bytes)) {
                Keep(names[view] + QStringLiteral("-before-cancel.zord"), bytes);
                Keep(names[view] + QStringLiteral("-cancelled.zord"), after.at(view));
                return QStringLiteral("a cancelled dialog changed drawing %1").arg(names[view]);
            }
    // A command that was offered does something, or says why not; unless it
    // had nothing to do, or left things as it left them last time.
    if (!item.isEmpty()) {
        const QString state = State(main);
        const QByteArray was = Fingerprint(before.bytes, before.state);
        const bool again = leftAs_.count(item) && leftAs_[item] == was;
        // Nothing changed, so the program is as it was before the step.
        if (!events.Any() && after == before.bytes && state == before.state && !again &&
            WhyQuietIsRight(main, item).isEmpty() && !ShownAlready(main, step) && !OwnMirrorImage(main, item)) {
            for (const auto& [view, bytes] : after)
                Keep(names[view] + QStringLiteral("-quiet.zord"), bytes);
            return QStringLiteral("the command did nothing and said nothing (%1)").arg(ViewStates(main));
        }
        ranLast_ = item;
    }
    if (QString fault = ProbeEmptyStep(main, before); !fault.isEmpty())
        return fault;
    const bool direct = (events.confirmed && !events.dialogs.isEmpty()) || IsDirect(item);
    for (const TWalkDrawing& drawing : Drawings(main)) {
        const auto was = before.bytes.find(drawing.view);
        if (was == before.bytes.end() || was->second == after[drawing.view])
            continue;
        // Changed in place, as the dialogs and a few commands do: the history
        // keeps whole elements, so undoing and redoing an earlier step may
        // take such a change back with it. Undo is checked again from where
        // the history starts afresh.
        if (direct) {
            starts_[drawing.view] = {drawing.view, QByteArray()};
            continue;
        }
        const auto start = starts_.find(drawing.view);
        const bool inPlace = start != starts_.end() && start->second.bytes.isEmpty();
        CommitTyping(drawing);
        const QByteArray now = DrawingBytes(*drawing.control, scratch_ / "after.zord");
        if (QString fault = ProbeUndo(drawing, was->second, now, inPlace); !fault.isEmpty())
            return fault;
    }
    FollowHistories(main);
    return {};
}

QString TWalkChecks::ProbeEmptyStep(TFrmMain& main, const TBefore& before) {
    for (const TWalkDrawing& drawing : Drawings(main)) {
        vecdraft::IVecdraft& control = *drawing.control;
        const auto was = before.bytes.find(drawing.view);
        // A text being typed goes in with the first Undo.
        if (&control != main.CurrentDrawingControl() || was == before.bytes.end() || !CanUndo(control) ||
            !IsEditable(control) || Typing(drawing))
            continue;
        // After a change in place, Redo gives back the elements as the
        // history keeps them, without that change: nothing to compare.
        if (const auto start = starts_.find(drawing.view); start != starts_.end() && start->second.bytes.isEmpty())
            continue;
        const QByteArray now = DrawingBytes(control, scratch_ / "empty.zord");
        if (now != was->second)
            continue;
        // Unchanged, so Undo takes back an earlier step, which shows. The
        // selection is put back for the steps to come.
        const QString order = DrawingOrder(control);
        const std::vector<std::int32_t> selected = SelectedIds(control);
        bool shows = false;
        UndoThenRedo(control, 1, [&](const QByteArray& undone) {
            shows = undone != now || DrawingOrder(control) != order;
            return true;
        });
        if (SelectedIds(control) != selected) {
            Check(control.Select(nullptr, vecdraft::saDeselectAll));
            SelectIds(control, selected);
        }
        if (QString fault = NotGivenBack(drawing, now); !fault.isEmpty())
            return fault;
        if (!shows)
            return QStringLiteral("%1: the step changed nothing but made an undo step, whose Undo shows nothing")
                .arg(drawing.name);
    }
    return {};
}

bool TWalkChecks::OwnMirrorImage(TFrmMain& main, const QString& item) {
    const int axis = MirrorAxis(item);
    vecdraft::IVecdraft* control = main.CurrentDrawingControl();
    if (axis == 0 || !control)
        return false;
    const QByteArray copy = Reopened(DrawingBytes(*control, scratch_ / "mirror.zord"));
    vecdraft::IVecdraft& mirror = reopen_->Checked();
    SelectIds(mirror, SelectedIds(*control));
    Check(mirror.Mirror(axis == 1 ? 1 : 0, axis == 2 ? 1 : 0));
    return DrawingBytes(mirror, scratch_ / "mirrored.zord") == copy;
}

void TWalkChecks::CommitTyping(const TWalkDrawing& drawing) {
    vecdraft::IVecdraft& control = *drawing.control;
    if (!Typing(drawing))
        return;
    Check(control.Undo());
    if (CanRedo(control))
        Check(control.Redo());
}

std::vector<QByteArray> TWalkChecks::UndoThenRedo(vecdraft::IVecdraft& control, int most,
                                                 const std::function<bool(const QByteArray&)>& enough) {
    std::vector<QByteArray> undone;
    do {
        Check(control.Undo());
        undone.push_back(DrawingBytes(control, scratch_ / "probe.zord"));
    } while (!enough(undone.back()) && int(undone.size()) < most && CanUndo(control));
    for (std::size_t i = 0; i < undone.size() && CanRedo(control); ++i)
        Check(control.Redo());
    return undone;
}

QString TWalkChecks::NotGivenBack(const TWalkDrawing& drawing, const QByteArray& now) {
    const QByteArray givenBack = DrawingBytes(*drawing.control, scratch_ / "probe.zord");
    if (SameLaidOut(givenBack, now))
        return {};
    Keep(drawing.name + QStringLiteral("-given-back.zord"), givenBack);
    Keep(drawing.name + QStringLiteral("-now.zord"), now);
    return QStringLiteral("%1: Undo, then Redo, does not give the step's drawing back").arg(drawing.name);
}

QString TWalkChecks::ProbeUndo(const TWalkDrawing& drawing, const QByteArray& was, const QByteArray& now,
                               bool changedInPlace) {
    vecdraft::IVecdraft& control = *drawing.control;
    if (!CanUndo(control) || !IsEditable(control))
        return {};
    // Undone, the step's change goes; a step may have made a few undo steps.
    const std::vector<QByteArray> undoneEach =
        UndoThenRedo(control, kUndosAStep, [&](const QByteArray& undone) { return TWalkBytes::SameButCounter(undone, was); });
    const QByteArray& undone = undoneEach.back();
    bool reached = TWalkBytes::SameButCounter(undone, was);
    // Undos that went past the step's own change (the step itself undid
    // something) may reach steps older than a change made in place: their
    // Redo gives back the elements as the history keeps them, without that
    // change, and nothing after that compares.
    if (changedInPlace && !reached)
        return {};
    if (QString fault = NotGivenBack(drawing, now); !fault.isEmpty())
        return fault;
    // A step that undid something is taken back by Redo.
    const bool undidSomething = !reached && CanRedo(control);
    if (undidSomething) {
        Check(control.Redo());
        reached = TWalkBytes::SameButCounter(DrawingBytes(control, scratch_ / "probe.zord"), was);
        Check(control.Undo());
        if (!SameLaidOut(DrawingBytes(control, scratch_ / "probe.zord"), now))
            return QStringLiteral("%1: Redo, then Undo, does not give the step's drawing back").arg(drawing.name);
    }
    // Undo lays the parts lists out afresh: one of the undos may have reached
    // the step's start but for that layout.
    if (reached || std::any_of(undoneEach.begin(), undoneEach.end(), [&](const QByteArray& each) { return SameLaidOut(each, was); }))
        return {};
    // A step that changed only what a layout of the parts lists redoes (a
    // list's current row, shown as the pointer passes) made no undo step:
    // Undo took back the one before.
    if (SameLaidOut(was, now))
        return {};
    // Redo gives back the elements the history keeps, as they were when the
    // undone step made them: a change a dialog made in place since then
    // (outside the history) goes with the Undo and does not come back.
    if (undidSomething && changedInPlace)
        return {};
    Keep(drawing.name + QStringLiteral("-was.zord"), was);
    Keep(drawing.name + QStringLiteral("-now.zord"), now);
    Keep(drawing.name + QStringLiteral("-undone.zord"), undone);
    return QStringLiteral("%1: Undo does not take the step's change back").arg(drawing.name);
}

QByteArray TWalkChecks::Reopened(const QByteArray& bytes) {
    if (!reopen_) {
        reopenContainer_ = std::make_unique<QWidget>();
        reopenContainer_->resize(400, 300);
        reopen_ = std::make_unique<TDrawingHost>();
        reopen_->Create(reopenContainer_.get());
    }
    const fs::path saved = scratch_ / "saved.zord";
    QFile file(QString::fromStdString(saved.string()));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw THostError("The saved copy cannot be written: " + saved.string());
    file.close();
    Check(reopen_->Checked().LoadFromFile(com::Utf8ToUtf16(saved.string())));
    return DrawingBytes(reopen_->Checked(), scratch_ / "reopened.zord");
}

QByteArray TWalkChecks::PaintedAfresh(const QByteArray& bytes) {
    Reopened(bytes);
    Check(reopen_->Checked().Refresh(com::VARIANT_TRUE));
    (void)reopenContainer_->grab();
    return DrawingBytes(reopen_->Checked(), scratch_ / "painted.zord");
}

QByteArray TWalkChecks::LaidOutAfresh(const QByteArray& bytes) {
    Reopened(bytes);
    vecdraft::IVecdraft& control = reopen_->Checked();
    Check(control.SelectAll());
    Check(control.Delete());
    if (CanUndo(control))
        Check(control.Undo());
    return DrawingBytes(control, scratch_ / "laid-out.zord");
}

bool TWalkChecks::SameLaidOut(const QByteArray& a, const QByteArray& b) {
    return TWalkBytes::SameButCounter(a, b) || TWalkBytes::SameButCounter(LaidOutAfresh(a), LaidOutAfresh(b));
}

QString TWalkChecks::SaveAndReopen(const QString& name, const QByteArray& bytes) {
    const QByteArray again = Reopened(bytes);
    if (again == bytes)
        return {};
    Keep(name + QStringLiteral("-saved.zord"), bytes);
    Keep(name + QStringLiteral("-reopened.zord"), again);
    // The reader puts no label on a layer: a label's layer, stored as its
    // owner's, reads back as none, and the drawing is stable from then on.
    if (TWalkBytes::OnlyLabelLayersLost(bytes, again) && Reopened(again) == again)
        return {};
    return QStringLiteral("%1 saved and read back is not the same (%2 bytes, then %3)")
        .arg(name)
        .arg(bytes.size())
        .arg(again.size());
}

QString TWalkChecks::Whole(TFrmMain& main) {
    for (const TWalkDrawing& drawing : Drawings(main)) {
        vecdraft::IVecdraft& control = *drawing.control;
        const QByteArray now = DrawingBytes(control, scratch_ / "whole.zord");
        if (QString fault = SaveAndReopen(drawing.name, now); !fault.isEmpty())
            return fault;
        if (QString fault = CheckPartsLists(control, scratch_ / "parts.csv"); !fault.isEmpty())
            return drawing.name + QStringLiteral(": ") + fault;
        const auto start = starts_.find(drawing.view);
        if (start == starts_.end() || start->second.bytes.isEmpty())
            continue;
        // The drawing to come back to holds the text being typed.
        CommitTyping(drawing);
        // Making a parts list lays out a drawing's older parts lists afresh.
        const QByteArray listed = DrawingBytes(control, scratch_ / "whole.zord");
        int undos = 0;
        while (CanUndo(control) && undos < kMostUndos) {
            Check(control.Undo());
            ++undos;
        }
        const QByteArray undone = DrawingBytes(control, scratch_ / "undone.zord");
        int redos = 0;
        while (CanRedo(control) && redos < undos) {
            Check(control.Redo());
            ++redos;
        }
        const QByteArray redone = DrawingBytes(control, scratch_ / "redone.zord");
        if (!TWalkBytes::SameButCounter(undone, start->second.bytes) && SameLaidOut(undone, start->second.bytes))
            start->second.bytes = undone;
        if (!TWalkBytes::SameButCounter(undone, start->second.bytes)) {
            Keep(drawing.name + QStringLiteral("-start.zord"), start->second.bytes);
            Keep(drawing.name + QStringLiteral("-undone.zord"), undone);
        }
        if (!TWalkBytes::SameButCounter(undone, start->second.bytes))
            return QStringLiteral("%1: %2 undos do not lead back to where its history starts").arg(drawing.name).arg(undos);
        if (redos != undos || !SameLaidOut(redone, listed)) {
            Keep(drawing.name + QStringLiteral("-before-undos.zord"), listed);
            Keep(drawing.name + QStringLiteral("-redone.zord"), redone);
            return QStringLiteral("%1: %2 redos after %3 undos do not lead back to the drawing").arg(drawing.name).arg(redos).arg(undos);
        }
    }
    QApplication::processEvents();
    return {};
}

} // namespace zor::app::walk
