#pragma once

#include "HelpWindow.h"
#include "editor/FrmDatabaseEditor.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace zor::app {

class TCommand;
class ICommandWorkspace;
class TFrmGridAndSnap;
class TfrmLayerAndBackground;

// The Tool and Help menu commands that open dialogs, documents and the
// symbol tool.
class TToolCommands : public QObject {
public:
    explicit TToolCommands(ICommandWorkspace& main);

    // The grid combo's text for a size: its shortest form in 15 significant digits, then "mm".
    static QString GridSpaceText(double size);
    // The size a grid combo's text names; none without a chosen number.
    static std::optional<double> GridSpaceValue(const QString& text);
    // Help/<language>.html or Guide/<language>.html of the program folder; empty
    // unless the language is one of the program's.
    QString DocumentPath(const QString& folder, const QString& language) const;
    // The window of the help and guide pages; null until first used.
    THelpWindow* HelpWindow() const { return help_; }
    // The library editor docked below the drawings; null until first used.
    TFrmDatabaseEditor* DatabaseEditor() const { return editor_; }

private:
    void ActCheckCircuitExecute();
    void ActGridSetExecute();
    void OpenDocument(const QString& folder);
    void ActSymbolToolExecute();
    void ActAboutExecute();
    void ActLanguagesetExecute();
    void actEditorExecute(TCommand& command);
    void N14Click();

    ICommandWorkspace& main_;
    QPointer<TFrmDatabaseEditor> editor_;
    // The dialogs kept between runs, made at first use.
    QPointer<TFrmGridAndSnap> gridAndSnap_;
    QPointer<TfrmLayerAndBackground> layers_;
    QPointer<THelpWindow> help_;
};

} // namespace zor::app
