/*
 * Finds the fields of a form that a user could change, names them so a step can find them again,
 * picks random changes and makes them with simulated keys and clicks. It also finds the OK, Cancel
 * and Close buttons by object name or caption. PickChanges and MakeChanges meet only through
 * "name=value" strings, and FieldNamed rebuilds the field list to resolve a name, so a replay
 * finds the same field only while the form shows the same fields in the same order. A value
 * opening with '"' is typed text; '+' or '-' with a count is combo key steps; "click" toggles a
 * check or radio box; "row,column,text" edits a table cell.
 */
#include "WalkForms.h"

#include "WalkRandom.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

namespace zor::app::walk::forms {

namespace {

// What users type: numbers in and out of range, text, nothing, a lot.
const QStringList kTyped = {QStringLiteral("0"),     QStringLiteral("1"),       QStringLiteral("-1"),
                            QStringLiteral("2.5"),   QStringLiteral("100"),     QStringLiteral("99999"),
                            QStringLiteral("1e308"), QStringLiteral("abc"),     QString(),
                            QStringLiteral("A1"),    QStringLiteral("ü漢字 x"), QString(300, u'W')};

// Only the ancestors are tested, not the widget itself.
bool IsInside(const QWidget* widget, const char* className) {
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (up->inherits(className))
            return true;
    return false;
}

// The fields a user can change: shown, enabled, not read-only.
QList<QWidget*> Fields(QWidget& form) {
    QList<QWidget*> fields;
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // A line edit inside a spin box or combo box is driven through its owner, and one
            // inside an item view is a cell editor, reached through the table.
            if (!edit->isReadOnly() && !IsInside(edit, "QAbstractSpinBox") && !IsInside(edit, "QComboBox") &&
                !IsInside(edit, "QAbstractItemView"))
                fields << widget;
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
            if (!spin->isReadOnly())
                fields << widget;
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
            if (!plain->isReadOnly())
                fields << widget;
        } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
            if (!text->isReadOnly())
                fields << widget;
        } else if (qobject_cast<QComboBox*>(widget) || qobject_cast<QCheckBox*>(widget) ||
                   qobject_cast<QRadioButton*>(widget) || qobject_cast<QTableWidget*>(widget)) {
            fields << widget;
        }
    }
    return fields;
}

QString ClassOf(const QWidget* widget) {
    for (const char* name : {"QLineEdit", "QAbstractSpinBox", "QPlainTextEdit", "QTextEdit", "QComboBox", "QCheckBox",
                             "QRadioButton", "QTableWidget"})
        if (widget->inherits(name))
            return QString::fromLatin1(name);
    return QStringLiteral("QWidget");
}

// The field's name within the form: its own when no other field shares it.
QString NameOf(const QList<QWidget*>& fields, const QWidget* field) {
    const QString own = field->objectName();
    // An empty name, or one shared with another field, falls back to class and index. Because the
    // index counts every earlier field of the same class, named or not, the second of two line
    // edits both named edit becomes QLineEdit#1, and adding or hiding a field shifts the names
    // after it.
    if (!own.isEmpty() && std::count_if(fields.begin(), fields.end(),
                                        [&](const QWidget* other) { return other->objectName() == own; }) == 1)
        return own;
    const QString kind = ClassOf(field);
    int index = 0;
    for (const QWidget* other : fields) {
        if (other == field)
            break;
        if (ClassOf(other) == kind)
            ++index;
    }
    return kind + u'#' + QString::number(index);
}

QWidget* FieldNamed(QWidget& form, const QString& name) {
    // The first field whose name matches wins.
    const QList<QWidget*> fields = Fields(form);
    for (QWidget* field : fields)
        if (NameOf(fields, field) == name)
            return field;
    return nullptr;
}

// Replaces what the focused editor holds with text, typed.
void Type(QWidget* editor, const QString& text) {
    editor->setFocus(Qt::OtherFocusReason);
    // Ctrl+A and Delete empty the editor first, so the typed text replaces what was there rather
    // than adding to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    // Each character as the keyboard sends it, letters beyond ASCII too.
    for (const QChar c : text) {
        // ASCII letters and digits send their own key code, which for a letter is the capital's;
        // anything else goes as Key_unknown carrying only the text. So 'a' is Key_A with "a", and
        // 'ü' is Key_unknown with "ü".
        const Qt::Key key = c.unicode() < 128 && c.isLetterOrNumber() ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, editor, key, QString(c), Qt::NoModifier);
    }
}

QString PickValue(QWidget* field, TWalkRandom& random) {
    if (qobject_cast<QCheckBox*>(field) || qobject_cast<QRadioButton*>(field))
        return QStringLiteral("click");
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        // An editable combo is typed into when Percent(30) holds; otherwise it gets '+' (Down
        // keys) or '-' (Up keys) with a count from Between(1, 3).
        if (combo->isEditable() && random.Percent(30))
            return u'"' + kTyped[random.Below(int(kTyped.size()))];
        const int steps = random.Between(1, 3);
        return (random.Percent(70) ? u'+' : u'-') + QString::number(steps);
    }
    if (auto* table = qobject_cast<QTableWidget*>(field)) {
        // A table without cells gives an empty value, which PickChanges leaves out.
        if (table->rowCount() == 0 || table->columnCount() == 0)
            return {};
        return QStringLiteral("%1,%2,%3")
            .arg(random.Below(table->rowCount()))
            .arg(random.Below(table->columnCount()))
            .arg(kTyped[random.Below(int(kTyped.size()))]);
    }
    return u'"' + kTyped[random.Below(int(kTyped.size()))];
}

void Change(QWidget* field, const QString& value) {
    if (qobject_cast<QCheckBox*>(field) || qobject_cast<QRadioButton*>(field)) {
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        return;
    }
    // A combo value that does not open with a quote is a key count: "+2" presses Down twice, "-3"
    // presses Up three times.
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && !value.startsWith(u'"')) {
        combo->setFocus(Qt::OtherFocusReason);
        const Qt::Key key = value.startsWith(u'-') ? Qt::Key_Up : Qt::Key_Down;
        for (int i = 0; i < value.mid(1).toInt(); ++i)
            QTest::keyClick(combo, key);
        return;
    }
    if (auto* table = qobject_cast<QTableWidget*>(field)) {
        const QStringList parts = value.split(u',');
        if (parts.size() < 3)
            return;
        // Text holding commas was split with the rest, so the parts from the third on are joined
        // back: "1,0,a,b" types "a,b" into row 1, column 0.
        const int row = parts[0].toInt(), column = parts[1].toInt();
        if (row >= table->rowCount() || column >= table->columnCount())
            return;
        table->setFocus(Qt::OtherFocusReason);
        table->setCurrentCell(row, column);
        // F2 opens the cell's editor, which takes the focus; when the focus stays on the table, no
        // editor opened and nothing is typed.
        QTest::keyClick(table, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        if (!editor || editor == table)
            return;
        Type(editor, QStringList(parts.mid(2)).join(u','));
        // Return commits the edit. It goes to whatever holds the focus after typing, or to the
        // table when nothing does.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : table, Qt::Key_Return);
        return;
    }
    const QString text = value.mid(1);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) {
        Type(spin, text);
        // Tab moves the focus on, so the spin box takes in what was typed.
        QTest::keyClick(spin, Qt::Key_Tab);
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        if (combo->isEditable() && combo->lineEdit())
            Type(combo->lineEdit(), text);
        return;
    }
    Type(field, text);
}

QAbstractButton* ButtonWhere(QWidget& form, const std::function<bool(const QString&, const QString&)>& test) {
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || !button->isEnabled() || qobject_cast<QCheckBox*>(button) ||
            qobject_cast<QRadioButton*>(button))
            continue;
        const QString name = button->objectName().toLower();
        // The caption's '&' mnemonic marks are removed, so "&OK" compares as "ok".
        const QString text = button->text().remove(u'&').trimmed().toLower();
        if (test(name, text))
            return button;
    }
    return nullptr;
}

} // namespace

QStringList PickChanges(QWidget& form, TWalkRandom& random) {
    const QList<QWidget*> fields = Fields(form);
    QStringList changes;
    if (fields.isEmpty())
        return changes;
    // Between one and three changes are made, never more than there are fields. A field may be
    // picked twice, and an empty value drops its change, so fewer can come back.
    const int count = random.Between(1, std::min<int>(3, int(fields.size())));
    for (int i = 0; i < count; ++i) {
        QWidget* field = fields[random.Below(int(fields.size()))];
        const QString value = PickValue(field, random);
        if (!value.isEmpty())
            changes << NameOf(fields, field) + u'=' + value;
    }
    return changes;
}

void MakeChanges(QWidget& form, const QStringList& changes) {
    // A change can close or delete the form; the pointer and the visibility test then stop the
    // rest.
    const QPointer<QWidget> alive(&form);
    for (const QString& change : changes) {
        if (!alive || !form.isVisible())
            return;
        const qsizetype equals = change.indexOf(u'=');
        if (equals <= 0)
            continue;
        // Each field is looked up again, since an earlier change may have shown, hidden or enabled
        // others.
        if (QWidget* field = FieldNamed(form, change.left(equals)))
            Change(field, change.mid(equals + 1));
    }
}

QAbstractButton* OkButton(QWidget& form) {
    // Object names ending in ok, ok_ or agree match, but disagree also ends in agree and is
    // excluded: btnok matches, btndisagree does not.
    static const QRegularExpression name(QStringLiteral("(ok_?|agree)$"));
    return ButtonWhere(form, [](const QString& n, const QString& text) {
        return (name.match(n).hasMatch() && !n.contains(QLatin1StringView("disagree"))) || text == u"ok";
    });
}

QAbstractButton* CancelButton(QWidget& form) {
    return ButtonWhere(form, [](const QString& n, const QString& text) {
        // Any object name containing one of these, or the caption cancel, matches; ButtonWhere
        // takes the first such button it finds.
        return n.contains(QLatin1StringView("cancel")) || n.contains(QLatin1StringView("cancle")) ||
               n.contains(QLatin1StringView("disagree")) || text == u"cancel";
    });
}

QAbstractButton* CloseButton(QWidget& form) {
    return ButtonWhere(form, [](const QString& n, const QString& text) {
        return n.contains(QLatin1StringView("close")) || text == u"close";
    });
}

bool Click(QAbstractButton* button) {
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    return true;
}

} // namespace zor::app::walk::forms
