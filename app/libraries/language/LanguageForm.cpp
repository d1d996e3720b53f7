/*
 * Walks a form's object tree and rewrites captions, hints, item texts and font faces from the file
 * section named after the form. BeginTranslation gathers the shared state: the file, the section,
 * the form's current font face and the set of widgets placed by layouts. TranslateChildren and
 * TranslateComponent then recurse depth first, sending widgets to TranslateWidget by kind and
 * translating actions directly. A named widget whose name is also a section of the file starts a
 * fresh translation with its own section and face. Column caption widths go through a replaceable
 * measurer, which TCaptionMeasurerScope swaps so the centring can be computed without real font
 * metrics.
 */
#include "language/LanguageForm.h"

#include "language/LanguageFile.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace zor::app {

namespace {

class TFontMeasurer final : public ICaptionMeasurer {
public:
    int TextWidth(const QFont& font, const QString& text) const override {
        return QFontMetrics(font).horizontalAdvance(text);
    }
};

// The pointer is a function-local static, so it exists from the first call on and starts at the
// font-metrics measurer; scopes assign through the returned reference.
const ICaptionMeasurer*& Measurer() {
    static const TFontMeasurer real;
    static const ICaptionMeasurer* current = &real;
    return current;
}

// The memos whose lines come from the language file; every other memo keeps its lines.
constexpr std::array<std::string_view, 7> kTranslatedMemos = {"mem2Welcome", "mem5Install", "mem6Install", "mem7Ok",
                                                               "mem7Cancel",  "Mem1Url",     "MemAgree"};

// One component's keys in the form's section.
class TComponentKeys {
public:
    // Holds references to the file and the section, so a key set must not outlive the translation
    // it was made from.
    TComponentKeys(const TLanguageFile& file, const std::string& section, std::string name)
        : file_(file), section_(section), name_(std::move(name)) {}

    bool Has(std::string_view suffix) const { return file_.Has(section_, name_ + std::string(suffix)); }
    QString Read(std::string_view suffix, const QString& current) const {
        return file_.Read(section_, name_ + std::string(suffix), current);
    }
    // For name "cbbArea", prefix ".Items.Strings[", index 2 and suffix "]", the key read is
    // "cbbArea.Items.Strings[2]".
    QString ReadIndexed(std::string_view prefix, int index, std::string_view suffix, const QString& current) const {
        return Read(std::string(prefix) + std::to_string(index) + std::string(suffix), current);
    }
    int ReadInteger(std::string_view suffix, int current) const {
        return file_.ReadInteger(section_, name_ + std::string(suffix), current);
    }
    const std::string& Name() const { return name_; }

private:
    const TLanguageFile& file_;
    const std::string& section_;
    std::string name_;
};

// Only the family is replaced; size, weight and the rest of the current font stay. A matching
// family skips setFont altogether.
void SetFontFace(QWidget* widget, const QString& face) {
    if (widget->font().family() == face)
        return;
    QFont font = widget->font();
    font.setFamily(face);
    widget->setFont(font);
}

// Nested layouts are descended; items that are neither widget nor layout (spacers) add nothing.
void CollectLaidOut(QLayout* layout, QSet<const QWidget*>& widgets) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget())
            widgets.insert(item->widget());
        else if (item->layout())
            CollectLaidOut(item->layout(), widgets);
    }
}

// The combo is rebuilt with exactly count items, so its current choice is lost; a missing key
// gives a single blank rather than an empty item.
void TranslateItems(QComboBox* combo, const TComponentKeys& keys, int count) {
    combo->clear();
    for (int i = 0; i < count; ++i)
        combo->addItem(keys.ReadIndexed(".Items.Strings[", i, "]", QStringLiteral(" ")));
}

void TranslateMemo(QPlainTextEdit* memo, const TComponentKeys& keys) {
    memo->clear();
    const int count = keys.ReadInteger(".Lines.Count", 0);
    QStringList lines;
    // The count comes from the file: lines end at the first one missing.
    for (int i = 0; i < count && i < kMaxMemoLines; ++i) {
        const std::string key = ".Lines.Strings[" + std::to_string(i) + "]";
        if (!keys.Has(key))
            break;
        lines.append(keys.Read(key, {}));
    }
    if (!lines.isEmpty())
        memo->setPlainText(lines.join(u'\n'));
}

// Centres each caption by prefixing blanks. For a column 100 wide, a caption 40 wide and a blank 4
// wide: 96 > 41, so trunc((96 - 40) / 4 / 2) = 7 blanks are prepended.
void TranslateListView(QTreeWidget* list, const TComponentKeys& keys) {
    const ICaptionMeasurer& measurer = CaptionMeasurer();
    const int blank = measurer.TextWidth(list->font(), QStringLiteral(" "));
    QTreeWidgetItem* header = list->headerItem();
    for (int i = 0; i < list->columnCount(); ++i) {
        // Blanks a previous translation put in front are not part of the caption.
        QString caption = keys.ReadIndexed(".Column[", i, "].Caption", header->text(i));
        while (caption.startsWith(u' '))
            caption.remove(0, 1);
        const int width = list->columnWidth(i);
        const int text = measurer.TextWidth(list->font(), caption);
        // A zero blank width would divide by zero, and a caption that nearly fills the column gets
        // no padding.
        if (blank > 0 && width - 4 > text + 1)
            caption.prepend(QString(static_cast<qsizetype>(std::trunc((width - 4 - text) / double(blank) / 2)), u' '));
        header->setText(i, caption);
    }
    // Sub-items live in column 1, so a list with fewer than two columns has none to translate.
    if (list->columnCount() < 2)
        return;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        item->setText(1, keys.ReadIndexed(".Items.Item[", i, "].SubItems[0]", item->text(1)));
    }
}

// What every component of one form's translation shares.
struct TFormTranslation {
    const TLanguageFile& file;
    std::string section;
    QString face;
    QSet<const QWidget*> laidOut; // sized by a layout, so not by themselves
};

// The face is the form's font family at this moment, which is why LoadFormLanguage sets the file's
// face on the form first. findChildren searches all descendants, so laidOut covers widgets in
// every nested layout, those of nested forms included.
TFormTranslation BeginTranslation(QWidget* form, const TLanguageFile& file) {
    TFormTranslation translation{file, form->objectName().toStdString(), form->font().family(), {}};
    if (form->layout())
        CollectLaidOut(form->layout(), translation.laidOut);
    for (QWidget* widget : form->findChildren<QWidget*>())
        if (widget->layout())
            CollectLaidOut(widget->layout(), translation.laidOut);
    return translation;
}

// Kinds are tried in order and the first qobject_cast that matches wins, so QLabel, itself a
// QFrame, is handled as a label. Any missing key keeps the widget's current text or hint.
void TranslateWidget(QWidget* widget, const TComponentKeys& keys, const TFormTranslation& translation) {
    const QString& face = translation.face;
    const auto captionAndHint = [&](auto* w, auto getText, auto setText) {
        (w->*setText)(keys.Read(".Caption", (w->*getText)()));
        w->setToolTip(keys.Read(".Hint", w->toolTip()));
        SetFontFace(w, face);
    };
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // The caption replaces the text only when its key exists, with mnemonic ampersands
        // removed. A label outside every layout is resized to its new text; a laid-out one is left
        // to its layout.
        if (keys.Has(".Caption"))
            label->setText(LabelText(keys.Read(".Caption", {})));
        label->setToolTip(keys.Read(".Hint", label->toolTip()));
        SetFontFace(label, face);
        if (!translation.laidOut.contains(label))
            label->adjustSize();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        captionAndHint(button, &QAbstractButton::text, &QAbstractButton::setText);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        captionAndHint(group, &QGroupBox::title, &QGroupBox::setTitle);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        SetFontFace(memo, face);
        // Every memo gets the face, but only the listed names have their lines replaced.
        for (std::string_view name : kTranslatedMemos)
            if (keys.Name() == name)
                TranslateMemo(memo, keys);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // These three names get a fixed item count and are rebuilt; any other combo only has
        // existing item texts replaced, and only when the file words its first item.
        const int count = keys.Name() == "cbbArea"                                                 ? 5
                          : keys.Name() == "CmbHorizontalAlign" || keys.Name() == "CmbVerticalAlign" ? 3
                                                                                                   : 0;
        if (count > 0) {
            SetFontFace(combo, face);
            TranslateItems(combo, keys, count);
        } else if (combo->count() > 0 && keys.Has(".Items.Strings[0]")) {
            // Another list the file words, item by item: only the words change, the choice stays.
            SetFontFace(combo, face);
            for (int i = 0; i < combo->count(); ++i)
                combo->setItemText(i, keys.ReadIndexed(".Items.Strings[", i, "]", combo->itemText(i)));
        }
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        SetFontFace(tabs, face);
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, keys.ReadIndexed(".Tabs.Strings[", i, "]", tabs->tabText(i)));
    } else if (auto* list = qobject_cast<QTreeWidget*>(widget)) {
        SetFontFace(list, face);
        TranslateListView(list, keys);
    } else if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
               qobject_cast<QTextEdit*>(widget) || qobject_cast<QTableWidget*>(widget)) {
        SetFontFace(widget, face);
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
        menu->setTitle(keys.Read(".Caption", menu->title()));
        menu->setToolTip(keys.Read(".Hint", menu->toolTip()));
    } else if (widget->metaObject() == &QFrame::staticMetaObject) {
        widget->setToolTip(keys.Read(".Hint", widget->toolTip()));
        SetFontFace(widget, face);
    }
}

void TranslateComponent(const TFormTranslation& translation, QObject* component);

// The catch encloses the child's whole subtree, so a failure stops the rest of that subtree while
// later siblings are still translated.
void TranslateChildren(const TFormTranslation& translation, QObject* parent) {
    // A copy: a translation may add children (a combo's items).
    const QObjectList children = parent->children();
    for (QObject* child : children) {
        try {
            TranslateComponent(translation, child);
        } catch (...) {
            // One component that cannot be translated leaves the others.
        }
    }
}

void TranslateComponent(const TFormTranslation& translation, QObject* component) {
    const QString name = component->objectName();
    // Such a widget gets a translation of its own section and current face. The return keeps it
    // from also being read under the outer section.
    if (auto* form = qobject_cast<QWidget*>(component); form && !name.isEmpty() && translation.file.HasSection(name.toStdString())) {
        // A form placed inside another (a docked one) keeps its own texts.
        TranslateChildren(BeginTranslation(form, translation.file), form);
        return;
    }
    // Names beginning with "qt_" and unnamed objects get no keys, but their children are still
    // visited below.
    if (!name.isEmpty() && !name.startsWith(QLatin1StringView("qt_"))) {
        const TComponentKeys keys(translation.file, translation.section, name.toStdString());
        if (auto* widget = qobject_cast<QWidget*>(component)) {
            TranslateWidget(widget, keys, translation);
        } else if (auto* action = qobject_cast<QAction*>(component)) {
            action->setText(keys.Read(".Caption", action->text()));
            // An action without a hint of its own shows its caption: keep it that way.
            if (keys.Has(".Hint"))
                action->setToolTip(keys.Read(".Hint", {}));
        }
    }
    // Every component, translated or not, has its children visited.
    TranslateChildren(translation, component);
}

} // namespace

const ICaptionMeasurer& CaptionMeasurer() {
    return *Measurer();
}

// The scope saves the previous measurer and its destructor restores it, so nested scopes must end
// in reverse order, and the measurer given must outlive the scope.
TCaptionMeasurerScope::TCaptionMeasurerScope(const ICaptionMeasurer& measurer) : previous_(Measurer()) {
    Measurer() = &measurer;
}

TCaptionMeasurerScope::~TCaptionMeasurerScope() {
    Measurer() = previous_;
}

// "&File" gives "File", "A&&B" gives "A&B", and a trailing single '&' is dropped.
QString LabelText(const QString& caption) {
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&')
            text.append(caption[i]);
        else if (i + 1 < caption.size() && caption[i + 1] == u'&')
            text.append(caption[++i]);
    }
    return text;
}

// Uses the form's section and current face; unlike LoadFormLanguage it does not set the file's
// face on the form.
void LoadComponentLanguage(QWidget* form, QObject* component, const TLanguageFile& file) {
    TranslateComponent(BeginTranslation(form, file), component);
}

void LoadFormLanguage(QWidget* form, const TLanguageFile& file) {
    // An empty face would leave the form to the platform's default font: keep the one it has.
    const QString face = file.Read(LanguageKey::FontName);
    if (!face.isEmpty())
        SetFontFace(form, face);
    TranslateChildren(BeginTranslation(form, file), form);
}

void LoadFormLanguage(QWidget* form, const QString& languageName) {
    LoadFormLanguage(form, TLanguageFile::Open(languageName));
}

} // namespace zor::app
