#pragma once

#include <QFont>
#include <QString>

class QObject;
class QWidget;

namespace zor::app {

class TLanguageFile;

// Measures captions for the centring of list-view column titles; the real one
// uses the font's metrics, tests inject fixed widths.
class ICaptionMeasurer {
public:
    virtual ~ICaptionMeasurer() = default;
    virtual int TextWidth(const QFont& font, const QString& text) const = 0;
};

// The measurer in use (the font metrics unless a test set another).
const ICaptionMeasurer& CaptionMeasurer();
// Sets the measurer for as long as the scope lives.
class TCaptionMeasurerScope {
public:
    explicit TCaptionMeasurerScope(const ICaptionMeasurer& measurer);
    ~TCaptionMeasurerScope();
    TCaptionMeasurerScope(const TCaptionMeasurerScope&) = delete;
    TCaptionMeasurerScope& operator=(const TCaptionMeasurerScope&) = delete;

private:
    const ICaptionMeasurer* previous_;
};

// Translates a form from a language's file, read once: the form's font face
// from "Font"/"Name", then every component it holds, depth first in creation
// order. The section is the form's objectName and a component's keys start
// with its objectName; a missing file or key keeps the text there is. A
// component whose translation fails is skipped.
//
// The kinds: QLabel; QAbstractButton (the skinned button, push, tool, radio
// and check buttons); QGroupBox; a plain QFrame as a panel (hint and font);
// QLineEdit, QAbstractSpinBox, QTextEdit and QTableWidget (font only);
// QPlainTextEdit as a memo; QComboBox; QTabBar; QTreeWidget as a list view
// with columns (tree views are other QTreeViews, left alone); QAction and
// QMenu. A widget of another kind is a frame: its components are translated
// with the form's section, unless the file has a section of the widget's name:
// then it is a form of its own, placed in this one.
void LoadFormLanguage(QWidget* form, const QString& languageName);
void LoadFormLanguage(QWidget* form, const TLanguageFile& file);

// Translates one component of form and the components it holds.
void LoadComponentLanguage(QWidget* form, QObject* component, const TLanguageFile& file);

// A label's text as a label shows it: a single '&' marks a mnemonic and is
// hidden, "&&" shows one '&'.
QString LabelText(const QString& caption);

// The most lines a memo takes from a language file.
inline constexpr int kMaxMemoLines = 10000;

} // namespace zor::app
