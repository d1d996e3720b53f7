/*
 * Registers the main window's Tool and Help commands by name and runs them against the workspace's
 * current drawing, settings and frame. Most commands build a modal dialog for a single run. The
 * grid dialog, the layer dialog, the help window and the docked library editor are kept in
 * QPointer fields, made at first use and reused; each QPointer clears itself if Qt deletes its
 * widget. The grid dialog's snap choices are written to the data folder's settings and then
 * applied through the workspace. Anything that cannot be opened shows the same error message.
 */
#include "ToolCommands.h"

#include "CommandWorkspace.h"
#include "Commands.h"
#include "FrameParts.h"
#include "IDrawing.h"
#include "LayerCommand.h"
#include "ModalRunner.h"
#include "OptionCommand.h"
#include "Shell.h"

#include "dialogs/AboutBox.h"
#include "dialogs/CheckMessage.h"
#include "dialogs/GridAndSnap.h"
#include "dialogs/LanguageSet.h"
#include "dialogs/Origin.h"
#include "editor/FrmDatabaseEditor.h"
#include "editor/FrmWeiHu.h"
#include "language/LanguageKeys.h"
#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"
#include "settings/CADInfo.h"
#include "settings/SettingsGlobals.h"
#include "settings/Version.h"

#include "com/CreateInstance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zor::app {

using vecdraft::IVecdraft;

namespace {

// The snap kinds' bits in SnapTypes.
constexpr int kSnapRuler = 1;
constexpr int kSnapGrid = 2;
constexpr int kSnapShape = 4;
// Each checkbox shows its bit, but the chosen snaps are written to the settings, not back into
// SnapTypes.
constexpr int kSnapShapeVertex = 16;

void CannotOpen(const QString& path) {
    // Separators are shown in the platform's form; the message is modal, with only an OK button.
    LangMessageDlg(LanguageMessage(LanguageKey::CannotOpen, {QDir::toNativeSeparators(path)}), GMainTitle,
                   TMsgDlgType::mtError, {}, mbOK);
}

} // namespace

TToolCommands::TToolCommands(ICommandWorkspace& main) : QObject(&main.Window()), main_(main) {
    setObjectName(QStringLiteral("ToolCommands"));
    main_.Commands().Handle("ActCheckCircuit", [this] { ActCheckCircuitExecute(); });
    // layers_ is passed by reference, so the layer dialog made on the first run is kept here for
    // later ones.
    main_.Commands().Handle("ActLayerSet", [this] { ActLayerSetExecute(main_, layers_); });
    main_.Commands().Handle("ActOption", [this] { ActOptionExecute(main_); });
    main_.Commands().Handle("ActOriginSet", [this] {
        const std::unique_ptr<TFrmOrigin> origin(CreateForm<TFrmOrigin>(&main_.Window()));
        ModalDialogRunner().Run(*origin);
    });
    main_.Commands().Handle("ActGridSet", [this] { ActGridSetExecute(); });
    main_.Commands().Handle("actHelpF1", [this] { OpenDocument(QStringLiteral("Help")); });
    main_.Commands().Handle("ActGuide", [this] { OpenDocument(QStringLiteral("Guide")); });
    main_.Commands().Handle("ActSymbolTool", [this] { ActSymbolToolExecute(); });
    main_.Commands().Handle("ActAbout", [this] { ActAboutExecute(); });
    main_.Commands().Handle("ActLanguageset", [this] { ActLanguagesetExecute(); });
    // The editor is offered only where the creation showed its item (the symbol
    // tool, by its setting): it runs only where its item is shown.
    TCommand& editor = main_.Commands().Add(QStringLiteral("actEditor"));
    // Without frame parts, or without the menu item, the editor command stays hidden.
    const QAction* editorItem = main_.FrameParts() ? main_.FrameParts()->Action(QStringLiteral("mniEditor")) : nullptr;
    editor.Visible = editorItem && editorItem->isVisible();
    // The handler keeps a reference to the command in the list and relies on the list keeping that
    // command.
    main_.Commands().Handle("actEditor", [this, &editor] { actEditorExecute(editor); });
    main_.Commands().Handle("N14", [this] { N14Click(); });
}

void TToolCommands::ActCheckCircuitExecute() {
    IDrawing* window = main_.ActiveDrawing();
    if (!window)
        return;
    IVecdraft& control = window->Control();
    std::int32_t open = 0;
    // Called with true before the message to get the count of open connections, and again with
    // false once the message closes, that second count ignored; the current drawing is then
    // repainted.
    Check(control.ValidateConnections(com::VARIANT_TRUE, &open));
    const std::unique_ptr<TFrmCheckMessage> message(CreateForm<TFrmCheckMessage>(&main_.Window()));
    // A count below 1 picks ValidateConnections2; any other count picks ValidateConnections1.
    message->LblMain->setText(ReadLanguageString(GLanguageName, open < 1 ? LanguageKey::ValidateConnections2
                                                                         : LanguageKey::ValidateConnections1));
    ModalDialogRunner().Run(*message);
    std::int32_t ignored = 0;
    Check(control.ValidateConnections(com::VARIANT_FALSE, &ignored));
    if (IVecdraft* current = main_.CurrentDrawingControl())
        Check(current->Refresh(com::VARIANT_TRUE));
}

QString TToolCommands::GridSpaceText(double size) {
    // The C locale keeps the decimal point a dot whatever the user's locale, so 2.5 gives "2.5mm"
    // and 10 gives "10mm". findText needs an exact match with an item; otherwise the index is -1
    // and no item is selected.
    return QLocale::c().toString(size, 'g', 15) + QStringLiteral("mm");
}

std::optional<double> TToolCommands::GridSpaceValue(const QString& text) {
    // The number is the text before the first 'm', trimmed: "2.5 mm" gives 2.5, while "mm", "0mm",
    // "-1mm" or an infinite value give none.
    const qsizetype m = text.indexOf(u'm');
    bool ok = false;
    const double value = QLocale::c().toDouble(text.left(m < 0 ? text.size() : m).trimmed(), &ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

void TToolCommands::ActGridSetExecute() {
    IVecdraft* control = main_.CurrentDrawingControl();
    if (!control)
        return;
    TFrmGridAndSnap* dialog = &KeptForm(gridAndSnap_, &main_.Window());
    // The dialog is kept between runs, so Accepted is cleared to ignore the previous run's answer.
    dialog->Accepted = false;
    double size = 0;
    Check(control->get_GridSize(&size));
    dialog->CmbGridSpace->setCurrentIndex(dialog->CmbGridSpace->findText(GridSpaceText(size)));
    vecdraft::TxSnapType snaps{};
    Check(control->get_SnapTypes(&snaps));
    dialog->chkSnapToRuler->setChecked(snaps & kSnapRuler);
    dialog->ChkSnapToGrid->setChecked(snaps & kSnapGrid);
    dialog->chkSnapToShapeVertex->setChecked(snaps & kSnapShapeVertex);
    dialog->chkSnapToShape->setChecked(snaps & kSnapShape);
    ModalDialogRunner().Run(*dialog);
    if (!dialog->Accepted)
        return;
    // Without a size chosen the grid keeps its own; the snaps are stored all the same.
    if (dialog->CmbGridSpace->currentIndex() >= 0)
        if (const std::optional<double> chosen = GridSpaceValue(dialog->CmbGridSpace->currentText()))
            Check(control->put_GridSize(*chosen));
    // Snaps are saved to the data folder's settings, then ApplyViewSettings is asked to apply them
    // before the repaint.
    TCADInfo settings(main_.DataFolder());
    settings.SetSnapToRuler(dialog->chkSnapToRuler->isChecked());
    settings.SetSnapToGrid(dialog->ChkSnapToGrid->isChecked());
    settings.SetSnapToShapeVertex(dialog->chkSnapToShapeVertex->isChecked());
    settings.SetSnapToShare(dialog->chkSnapToShape->isChecked());
    main_.ApplyViewSettings();
    Check(control->Refresh(com::VARIANT_TRUE));
}

QString TToolCommands::DocumentPath(const QString& folder, const QString& language) const {
    // The language must equal one of kLanguageNames exactly, so only those names can become part
    // of the path.
    const bool known = std::any_of(kLanguageNames.begin(), kLanguageNames.end(), [&](std::string_view name) {
        return language == QLatin1StringView(name.data(), static_cast<qsizetype>(name.size()));
    });
    if (!known)
        return {};
    return QDir(QString::fromStdString(main_.ProgramFolder().string()))
        .filePath(folder + u'/' + language + QStringLiteral(".html"));
}

void TToolCommands::OpenDocument(const QString& folder) {
    const QString path = DocumentPath(folder, GLanguageName);
    // The help window is made even when the page then fails to open, and it is kept for the next
    // document.
    if (!help_)
        help_ = new THelpWindow(&main_.Window());
    if (path.isEmpty() || !QFileInfo(path).isFile() || !help_->ShowPage(path))
        CannotOpen(path.isEmpty() ? folder + u'/' + GLanguageName : path);
}

void TToolCommands::ActSymbolToolExecute() {
    // The symbol tool is looked up in the code folder; a missing file and a failed start show the
    // same error.
    const std::filesystem::path program = com::CodeFolder() / "ZORDrawSymbol";
    if (!std::filesystem::is_regular_file(program) || !Shell().StartProgram(program, {}))
        CannotOpen(QString::fromStdString(program.string()));
}

void TToolCommands::ActAboutExecute() {
    // Version details are read from the data folder on each run.
    const TVersion version(main_.DataFolder());
    TAboutBox about(version, &main_.Window());
    ModalDialogRunner().Run(about);
}

void TToolCommands::ActLanguagesetExecute() {
    if (!GVersion)
        return;
    const std::unique_ptr<TFrmLanguageSet> dialog(
        CreateForm<TFrmLanguageSet>(*GVersion, main_.DMSymbol(), &main_.LanguageSwitchHost(), &main_.Window()));
    ModalDialogRunner().Run(*dialog);
    // The translation sized the title to the bare caption; the frame places it again.
    if (IFrameParts* frame = main_.FrameParts())
        frame->FormResize();
}

void TToolCommands::actEditorExecute(TCommand& command) {
    TDMSymbol* module = main_.DMSymbol();
    IFrameParts* frame = main_.FrameParts();
    // Without the library module or the frame, the command does nothing and its check state is
    // unchanged.
    if (!module || !frame)
        return;
    QWidget* dock = frame->pnlBottomDockClient();
    // The editor is made once, into the bottom dock's layout; later runs only show or hide it.
    if (!editor_) {
        editor_ = new TFrmDatabaseEditor(*module, dock);
        dock->layout()->addWidget(editor_);
    }
    IVecdraft* control = main_.CurrentDrawingControl();
    // SetView runs on every toggle, so the editor follows the drawing that is current at that
    // moment, which may be null.
    editor_->SetView(control);
    // The check state is flipped first; the lines below read the new state.
    command.SetChecked(!command.Checked);
    // Groups open while the editor is docked, so that their members can be dragged onto it.
    if (control)
        Check(control->put_LockElementGroup(command.Checked ? com::VARIANT_FALSE : com::VARIANT_TRUE));
    editor_->setVisible(command.Checked);
    // The dock is 200 pixels high while the editor shows, and collapses to 0 when it is hidden.
    dock->setFixedHeight(command.Checked ? 200 : 0);
}

void TToolCommands::N14Click() {
    TDMSymbol* module = main_.DMSymbol();
    if (!module)
        return;
    QDialog dialog(&main_.Window());
    dialog.setObjectName(QStringLiteral("FrmWeiHu"));
    // A new form each run, owned by the dialog; Qt::Widget makes it a child inside the dialog
    // instead of a window of its own.
    auto* form = new TFrmWeiHu(*module, &dialog);
    form->setWindowFlags(Qt::Widget);
    form->SetView(main_.CurrentDrawingControl());
    dialog.setWindowTitle(form->windowTitle());
    auto* column = new QVBoxLayout(&dialog);
    // No margins, so the form fills the dialog; the dialog, form and layout are all deleted when
    // the dialog leaves scope.
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(form);
    ModalDialogRunner().Run(dialog);
}

} // namespace zor::app
