#pragma once

#include "FileDialogs.h"
#include "ModalRunner.h"
#include "Shell.h"

#include "dialogs/PrinterCatalog.h"
#include "language/MessageDlg.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <filesystem>
#include <memory>

class QWidget;

namespace zor::app::walk {

class TWalkAnswers;

// What the windows of one step showed and how they were answered.
struct TWalkEvents {
    // Each dialog run modally, as "name type".
    QStringList dialogs;
    QStringList messages;
    QStringList errors; // the error boxes' texts
    QStringList desktop; // what the desktop was asked to do
    int choosers = 0;    // file choosers and printer files asked
    int foreign = 0;     // modal windows that came up outside the seams
    // Something was answered with Cancel, No or a close; something was confirmed.
    bool declined = false;
    bool confirmed = false;
    bool Any() const {
        return !dialogs.isEmpty() || !messages.isEmpty() || !desktop.isEmpty() || choosers > 0 || foreign > 0;
    }
};

// Every window a program opens outside its main window, answered the way the
// step's answers say: modal dialogs through their own fields and buttons,
// message boxes, file choosers over the walk's own folder, the desktop and
// the printers. Modal windows that come up outside these seams are answered
// too, by a watch that runs while a step does.
class TWalkSeams final : public IModalDialogRunner,
                         public IMessageBoxRunner,
                         public IFileDialogs,
                         public IShell,
                         public IPrinterCatalog {
public:
    TWalkSeams(TWalkAnswers& answers, std::filesystem::path documents);
    ~TWalkSeams() override;

    TWalkEvents TakeEvents() { return std::exchange(events_, {}); }
    const std::filesystem::path& Documents() const { return documents_; }
    // True while one of the seams runs a window.
    bool Answering() const { return !open_.isEmpty(); }

    int Run(QDialog& dialog) override;
    QAbstractButton* Run(QMessageBox& box) override;
    QString OpenFileName(QWidget* parent, const QString& filter) override;
    QStringList OpenFileNames(QWidget* parent, const QString& filter) override;
    QString SaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                         const QString& initialName) override;
    bool OpenDocument(const QString& path) override;
    bool StartProgram(const std::filesystem::path& program, const QStringList& arguments) override;
    bool MoveToTrash(const QString& path) override;
    bool RestartThis() override;
    QStringList Names() override;
    QString DefaultName() override;
    std::optional<TPrinterInfo> Printer(const QString& name) override;
    std::optional<QString> ChoosePdfFile() override;

    // The dialog's name for a walk: its own, else its class.
    static QString DialogName(const QWidget& dialog);
    static QString TypeName(const QWidget& dialog);

private:
    void Answer(QDialog& dialog, const QString& name);
    // The files of the walk's folder a filter in Qt's form takes.
    QStringList FilesFor(const QString& filter) const;
    QString PathOf(const QString& name) const;
    void WatchForeignModals();
    // A modal window shown outside the seams, answered from inside its own
    // loop as soon as it shows, so that a seed repeats its walk exactly.
    void OnShown(QWidget& window);
    void AnswerForeign(QWidget* modal);

    TWalkAnswers& answers_;
    std::filesystem::path documents_;
    TWalkEvents events_;
    QList<QPointer<QWidget>> open_;
    // A popup menu that runs a loop of its own, and since when it is open.
    QPointer<QWidget> popup_;
    int popupTicks_ = 0;
    int saved_ = 0;
    QTimer watch_;
    std::unique_ptr<QObject> shownFilter_;
    TModalDialogRunnerScope dialogScope_{*this};
    TMessageBoxRunnerScope messageScope_{*this};
    TFileDialogsScope fileScope_{*this};
    TShellScope shellScope_{*this};
    TPrinterCatalogScope printerScope_{*this};
};

} // namespace zor::app::walk
