/*
 * Stands in for every window the program opens outside its main window during a walk step,
 * answering each from the step's answers and noting in events_ what was shown and how it was
 * answered. Run for dialogs and message boxes, the three file choosers and ChoosePdfFile take
 * their words from answers_, whose lambdas make new ones from the walk's random sequence, and turn
 * them into clicks, a chosen button or a path inside documents_. open_ holds the windows a seam is
 * running, so the 20 ms watch and the show filter, which catch modal windows raised some other
 * way, leave those alone. Desktop requests are only recorded, except MoveToTrash, which really
 * deletes.
 */
#include "WalkSeams.h"

#include "WalkAnswers.h"
#include "WalkForms.h"
#include "WalkStep.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QMessageBox>
#include <QRegularExpression>

#include <cxxabi.h>
#include <functional>
#include <memory>
#include <typeinfo>

namespace zor::app::walk {

namespace {

// Names a button by its standard role, so a recorded answer matches whatever text the button
// shows; a custom button is not in the table and falls back to its text without mnemonic
// ampersands, so "&Retry later" becomes "Retry later".
QString ButtonName(QMessageBox& box, QAbstractButton* button) {
    static const std::pair<QMessageBox::StandardButton, const char*> kNames[] = {
        {QMessageBox::Ok, "Ok"},         {QMessageBox::Cancel, "Cancel"},   {QMessageBox::Yes, "Yes"},
        {QMessageBox::No, "No"},         {QMessageBox::Abort, "Abort"},     {QMessageBox::Retry, "Retry"},
        {QMessageBox::Ignore, "Ignore"}, {QMessageBox::YesToAll, "YesToAll"}, {QMessageBox::NoToAll, "NoToAll"},
        {QMessageBox::Close, "Close"},   {QMessageBox::Help, "Help"},       {QMessageBox::Save, "Save"},
        {QMessageBox::Discard, "Discard"}, {QMessageBox::Apply, "Apply"},
    };
    const QMessageBox::StandardButton standard = box.standardButton(button);
    for (const auto& [value, name] : kNames)
        if (value == standard)
            return QString::fromLatin1(name);
    return button->text().remove(u'&');
}

// Only these four names set the declined flag in Run(QMessageBox&); any other name, custom ones
// included, sets confirmed.
bool Declines(const QString& button) {
    return button == u"Cancel" || button == u"No" || button == u"Abort" || button == u"Close";
}

// Removes the entry from the list of open windows however the run ends.
class TOpenWindow {
public:
    // Adding in the constructor and removing in the destructor keeps open_ right even when exec or
    // an answer returns early; the window is held as a QPointer, so one deleted during its run
    // leaves a null entry rather than a dangling one.
    TOpenWindow(QList<QPointer<QWidget>>& open, QWidget* window) : open_(open), window_(window) { open_ << window; }
    ~TOpenWindow() { open_.removeAll(window_); }
    // Not copyable, so each entry is added and removed exactly once.
    TOpenWindow(const TOpenWindow&) = delete;
    TOpenWindow& operator=(const TOpenWindow&) = delete;

private:
    QList<QPointer<QWidget>>& open_;
    QPointer<QWidget> window_;
};

// A file over 1,048,576 bytes is left out of FilesFor, and so is a picture over a million pixels:
// 1200 by 900 is 1,080,000 and is dropped, 1000 by 1000 is kept.
constexpr qint64 kLargestFileOpened = 1 << 20;
constexpr qint64 kLargestPicture = 1000 * 1000;

// Tells of every window shown.
class TShownFilter final : public QObject {
public:
    explicit TShownFilter(std::function<void(QWidget&)> shown) : shown_(std::move(shown)) {}

protected:
    // Installed on the application object, so it sees the Show of every object; only top-level
    // widgets reach the callback, and returning false lets every event go on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            if (auto* widget = static_cast<QWidget*>(watched); widget->isWindow())
                shown_(*widget);
        return false;
    }

private:
    std::function<void(QWidget&)> shown_;
};

} // namespace

TWalkSeams::TWalkSeams(TWalkAnswers& answers, std::filesystem::path documents)
    : answers_(answers), documents_(std::move(documents)) {
    // Throws if the folder cannot be made; FilesFor and PathOf both rely on it existing.
    std::filesystem::create_directories(documents_);
    watch_.setInterval(20);
    // The watch runs for the whole life of the seams; WatchForeignModals counts these 20 ms ticks
    // to time out stuck popups.
    QObject::connect(&watch_, &QTimer::timeout, [this] { WatchForeignModals(); });
    watch_.start();
    shownFilter_ = std::make_unique<TShownFilter>([this](QWidget& window) { OnShown(window); });
    QApplication::instance()->installEventFilter(shownFilter_.get());
}

TWalkSeams::~TWalkSeams() = default;

// typeid on a reference to a polymorphic QWidget gives the dynamic class, so a derived dialog is
// named by its own class; the demangled buffer is freed by the unique_ptr, and the raw mangled
// name is used when demangling fails (non-zero status).
QString TWalkSeams::TypeName(const QWidget& dialog) {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(dialog).name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : typeid(dialog).name());
}

// An unnamed dialog of class a::b::TDlg is called TDlg; a set objectName always wins.
QString TWalkSeams::DialogName(const QWidget& dialog) {
    return dialog.objectName().isEmpty() ? TypeName(dialog).section(QStringLiteral("::"), -1) : dialog.objectName();
}

int TWalkSeams::Run(QDialog& dialog) {
    const QString name = DialogName(dialog);
    // Recorded before exec, so a dialog that never returns is still listed.
    events_.dialogs << name + u' ' + TypeName(dialog);
    // While the dialog is in open_, the watch and the show filter skip it, leaving it to this
    // seam's own answer.
    const TOpenWindow open(open_, &dialog);
    const QPointer<QDialog> form(&dialog);
    // Answered once shown, from inside its own loop, as a user would.
    QTimer::singleShot(0, &dialog, [this, form, name] {
        if (form)
            Answer(*form, name);
    });
    // Whatever Answer presses, or its final reject, decides what exec returns.
    return dialog.exec();
}

// Words are [name, choice, changes...]. A new answer rolls 0 to 99: below 30 cancel, 30 to 37
// close, 38 to 59 plain ok, 60 and up ok with field changes; a roll of 45 gives "ok" with no
// changes.
void TWalkSeams::Answer(QDialog& dialog, const QString& name) {
    TWalkRandom& random = answers_.Random();
    const QStringList words = answers_.Answer(QStringLiteral("dialog"), [&] {
        QStringList made{name};
        const int roll = random.Below(100);
        if (roll < 30)
            made << QStringLiteral("cancel");
        else if (roll < 38)
            made << QStringLiteral("close");
        else if (roll < 60)
            made << QStringLiteral("ok");
        else
            made << QStringLiteral("ok") << forms::PickChanges(dialog, random);
        return made;
    });
    const QPointer<QDialog> form(&dialog);
    // A recorded answer with no second word gives an empty choice, which goes down the decline
    // path and tries Cancel.
    const QString choice = words.value(1);
    bool clicked = false;
    if (choice == u"ok") {
        events_.confirmed = true;
        forms::MakeChanges(dialog, words.mid(2));
        // form is checked after each call in case it was closed or deleted meanwhile.
        if (form && form->isVisible())
            clicked = forms::Click(forms::OkButton(*form));
    } else {
        events_.declined = true;
        if (choice == u"close")
            clicked = forms::Click(forms::CloseButton(dialog));
        // A "close" with no close button to press falls back to Cancel.
        if (!clicked && form)
            clicked = forms::Click(forms::CancelButton(*form));
    }
    // A form without that button, or one that stays open after it (a value
    // it refused), is left the way a user leaves it: Cancel, else its close.
    if (form && form->isVisible() && !forms::Click(forms::CancelButton(*form)))
        forms::Click(forms::CloseButton(*form));
    // The last resort, so exec always returns and the step can go on.
    if (form && form->isVisible())
        form->reject();
    (void)clicked;
}

// Returns the button to press, or null for a box with no buttons; every box's text is recorded,
// and Critical ones again as errors.
QAbstractButton* TWalkSeams::Run(QMessageBox& box) {
    events_.messages << box.text();
    if (box.icon() == QMessageBox::Critical)
        events_.errors << box.text();
    const QList<QAbstractButton*> buttons = box.buttons();
    if (buttons.isEmpty())
        return nullptr;
    QStringList names;
    for (QAbstractButton* button : buttons)
        names << ButtonName(box, button);
    const QStringList words = answers_.Answer(QStringLiteral("message"), [&] {
        // A new answer picks any button name with equal odds: for Yes, No and Cancel each has one
        // chance in three.
        return QStringList{names[answers_.Random().Below(int(names.size()))]};
    });
    // A recorded name this box does not offer gives -1 from indexOf, clamped to the first button.
    const qsizetype index = std::max<qsizetype>(0, names.indexOf(words.value(0)));
    (Declines(names[index]) ? events_.declined : events_.confirmed) = true;
    return buttons[index];
}

// Qt filters look like "Images (*.png *.jpg);;All (*)": each bracketed group gives its
// space-separated patterns, so this one yields *.png, *.jpg and *; a filter with no brackets takes
// every file.
QStringList TWalkSeams::FilesFor(const QString& filter) const {
    QStringList patterns;
    static const QRegularExpression inBrackets(QStringLiteral("\\(([^)]*)\\)"));
    for (auto match = inBrackets.globalMatch(filter); match.hasNext();)
        patterns << match.next().captured(1).split(u' ', Qt::SkipEmptyParts);
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    QDir folder(QString::fromStdString(documents_.string()));
    folder.setNameFilters(patterns);
    folder.setFilter(QDir::Files);
    // Name order, case ignored, keeps the list stable, so the same random index picks the same
    // file in the same folder.
    folder.setSorting(QDir::Name | QDir::IgnoreCase);
    // A picture the walk exported at a page's size is megabytes once placed
    // (a drawing keeps it as a bitmap): placed and pasted again and again, it
    // made each step's checks copy tens of megabytes and a walk crawl. Large
    // files and large pictures are left out of the walk's choice.
    QStringList files;
    for (const QFileInfo& file : folder.entryInfoList()) {
        // For a file that is no picture, the size is (-1, -1), whose product 1 passes; the qint64
        // cast keeps the product from overflowing int.
        const QSize picture = QImageReader(file.filePath()).size();
        if (file.size() <= kLargestFileOpened && qint64(picture.width()) * picture.height() <= kLargestPicture)
            files << file.fileName();
    }
    return files;
}

// The name is joined under documents_ as it stands, also when it comes from a recorded answer.
QString TWalkSeams::PathOf(const QString& name) const {
    return QString::fromStdString((documents_ / name.toStdString()).string());
}

// The parent is not used. With no matching file the answer is always cancel, otherwise 20% of new
// answers cancel; a decline returns an empty string.
QString TWalkSeams::OpenFileName(QWidget*, const QString& filter) {
    ++events_.choosers;
    const QStringList files = FilesFor(filter);
    const QStringList words = answers_.Answer(QStringLiteral("file"), [&] {
        if (files.isEmpty() || answers_.Random().Percent(20))
            return QStringList{QStringLiteral("cancel")};
        return QStringList{QStringLiteral("open"), files[answers_.Random().Below(int(files.size()))]};
    });
    if (words.value(0) != u"open" || words.size() < 2) {
        events_.declined = true;
        return {};
    }
    events_.confirmed = true;
    return PathOf(words[1]);
}

QStringList TWalkSeams::OpenFileNames(QWidget*, const QString& filter) {
    ++events_.choosers;
    const QStringList files = FilesFor(filter);
    const QStringList words = answers_.Answer(QStringLiteral("files"), [&] {
        if (files.isEmpty() || answers_.Random().Percent(20))
            return QStringList{QStringLiteral("cancel")};
        QStringList made{QStringLiteral("open")};
        // One to three picks, which may repeat the same file.
        for (int i = answers_.Random().Between(1, 3); i > 0; --i)
            made << files[answers_.Random().Below(int(files.size()))];
        return made;
    });
    if (words.value(0) != u"open") {
        events_.declined = true;
        return {};
    }
    events_.confirmed = true;
    QStringList paths;
    for (const QString& name : words.mid(1))
        paths << PathOf(name);
    return paths;
}

QString TWalkSeams::SaveFileName(QWidget*, const QString& filter, const QString& defaultSuffix, const QString&) {
    ++events_.choosers;
    const QStringList files = FilesFor(filter);
    // An empty default suffix gives "dat".
    const QString suffix = defaultSuffix.isEmpty() ? QStringLiteral("dat") : defaultSuffix;
    const QStringList words = answers_.Answer(QStringLiteral("file"), [&] {
        TWalkRandom& random = answers_.Random();
        // Below 15 cancel; 15 to 44 overwrites an existing file when there is one; anything else,
        // or 15 to 44 with no files, makes a new name.
        const int roll = random.Below(100);
        if (roll < 15)
            return QStringList{QStringLiteral("cancel")};
        if (roll < 45 && !files.isEmpty())
            return QStringList{QStringLiteral("save"), files[random.Below(int(files.size()))]};
        // saved_ is shared with ChoosePdfFile, so new names never repeat in one walk: w1.png, then
        // p2.pdf, then w3.png.
        return QStringList{QStringLiteral("save"), QStringLiteral("w%1.%2").arg(++saved_).arg(suffix)};
    });
    if (words.value(0) != u"save" || words.size() < 2) {
        events_.declined = true;
        return {};
    }
    events_.confirmed = true;
    return PathOf(words[1]);
}

// Only recorded; nothing is opened, and success is reported.
bool TWalkSeams::OpenDocument(const QString& path) {
    events_.desktop << QStringLiteral("open ") + path;
    return true;
}

bool TWalkSeams::StartProgram(const std::filesystem::path& program, const QStringList& arguments) {
    // Only the program's file name is kept, so the record is the same in any folder.
    events_.desktop << QStringLiteral("start ") + QString::fromStdString(program.filename().string()) + u' ' +
                           arguments.join(u' ');
    return true;
}

bool TWalkSeams::MoveToTrash(const QString& path) {
    events_.desktop << QStringLiteral("trash ") + path;
    std::error_code error;
    // Deletes at once and recursively rather than trashing; the error_code form reports failure as
    // false instead of throwing.
    std::filesystem::remove_all(path.toStdString(), error);
    return !error;
}

// Only recorded; the program is not restarted.
bool TWalkSeams::RestartThis() {
    events_.desktop << QStringLiteral("restart");
    return true;
}

// Names, DefaultName and Printer agree on one printer, kPdfPrinter.
QStringList TWalkSeams::Names() {
    return {kPdfPrinter};
}

QString TWalkSeams::DefaultName() {
    return kPdfPrinter;
}

std::optional<TPrinterInfo> TWalkSeams::Printer(const QString& name) {
    // Any other name is unknown to this catalogue.
    if (name != kPdfPrinter)
        return std::nullopt;
    return TPrinterInfo{.name = kPdfPrinter,
                        .makeAndModel = {},
                        .location = {},
                        .description = {},
                        .papers = {8, 9},
                        .customSizes = true,
                        .defaults = {9, 2100, 2970, 1, 1, {}}};
}

// 20% of new answers cancel, giving nullopt; otherwise a new p<n>.pdf in the walk's folder.
std::optional<QString> TWalkSeams::ChoosePdfFile() {
    ++events_.choosers;
    const QStringList words = answers_.Answer(QStringLiteral("pdf"), [&] {
        if (answers_.Random().Percent(20))
            return QStringList{QStringLiteral("cancel")};
        return QStringList{QStringLiteral("save"), QStringLiteral("p%1.pdf").arg(++saved_)};
    });
    if (words.value(0) != u"save" || words.size() < 2) {
        events_.declined = true;
        return std::nullopt;
    }
    events_.confirmed = true;
    return PathOf(words[1]);
}

void TWalkSeams::WatchForeignModals() {
    // A context menu that runs its own loop (a scroll bar's) blocks the
    // step; the user leaves it with Escape.
    QWidget* popup = QApplication::activePopupWidget();
    // popupTicks_ counts the ticks the same popup has stayed active and restarts at 0 when it
    // changes or goes.
    popupTicks_ = popup && popup == popup_ ? popupTicks_ + 1 : 0;
    popup_ = popup;
    // At 20 ms a tick, a popup is closed on its 26th tick in a row, about 520 ms after it opened.
    if (popup && popupTicks_ > 25) {
        ++events_.foreign;
        popup->close();
        return;
    }
    // Otherwise the active modal window is answered, unless a seam already runs it.
    AnswerForeign(QApplication::activeModalWidget());
}

void TWalkSeams::OnShown(QWidget& window) {
    // Only modal dialogs no seam runs; the answer waits one turn of the event loop so it comes
    // from inside the dialog's own loop, and only if it is still shown and the active modal.
    if (!qobject_cast<QDialog*>(&window) || !window.isModal() || open_.contains(&window))
        return;
    const QPointer<QWidget> shown(&window);
    QTimer::singleShot(0, &window, [this, shown] {
        if (shown && shown->isVisible() && shown == QApplication::activeModalWidget())
            AnswerForeign(shown);
    });
}

void TWalkSeams::AnswerForeign(QWidget* modal) {
    // The open_ check stops the timer and the show filter from answering one window twice; the
    // entry added just below is what they see.
    if (!modal || open_.contains(modal))
        return;
    const TOpenWindow open(open_, modal);
    ++events_.foreign;
    const QPointer<QWidget> window(modal);
    if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
        // Points the chooser at the walk's folder so the selection lands beside the files FilesFor
        // listed.
        chooser->setDirectory(QString::fromStdString(documents_.string()));
        const QStringList files = FilesFor(chooser->selectedNameFilter());
        const QStringList words = answers_.Answer(QStringLiteral("chooser"), [&] {
            if (files.isEmpty() || answers_.Random().Percent(20))
                return QStringList{QStringLiteral("cancel")};
            return QStringList{QStringLiteral("open"), files[answers_.Random().Below(int(files.size()))]};
        });
        if (words.value(0) == u"open" && words.size() > 1) {
            events_.confirmed = true;
            chooser->selectFile(PathOf(words[1]));
            static_cast<QDialog*>(chooser)->accept();
        } else {
            events_.declined = true;
            chooser->reject();
        }
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // The chosen button is pressed; if it cannot be and the box still exists, it is rejected.
        QAbstractButton* button = Run(*box);
        if (!forms::Click(button) && window)
            box->reject();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        events_.dialogs << DialogName(*dialog) + u' ' + TypeName(*dialog);
        Answer(*dialog, DialogName(*dialog));
    } else {
        // A modal window that is no dialog is just closed.
        modal->close();
    }
    // Whatever is still shown after its answer is closed, so the step is not left blocked.
    if (window && window->isVisible())
        window->close();
}

} // namespace zor::app::walk
