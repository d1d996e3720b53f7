/*
 * Builds a tool button's tip from its tool tip and, when the command table gives a key for the
 * button's item, adds that key in the platform's native text as "tip (key)". A row with no key
 * that runs another command lends that command's key.
 */
#include "ButtonTip.h"

#include "CommandTable.h"

#include <QAction>
#include <QKeySequence>
#include <QStringList>

namespace zor::app {

namespace {

// Returns the first row whose comma-separated items name item, or null when none does.
const TCommandRow* RowOfItem(const QString& item) {
    for (const TCommandRow& row : CommandRows())
        if (QString::fromLatin1(row.items).split(u',').contains(item))
            return &row;
    return nullptr;
}

// A button that runs another command answers that command's key.
QKeySequence KeyOf(const QString& item) {
    const TCommandRow* row = RowOfItem(item);
    // A row with no keys but a runs entry is swapped for the row it runs; only one such step is
    // taken.
    if (row && !*row->keys && *row->runs)
        row = FindCommandRow(row->runs);
    if (!row || !*row->keys)
        return {};
    // Only the first key sequence of the row's keys text is shown.
    return QKeySequence::listFromString(QString::fromLatin1(row->keys)).value(0);
}

} // namespace

QString ButtonTip(const QAction& button) {
    const QString tip = button.toolTip();
    const QKeySequence key = KeyOf(button.objectName());
    return key.isEmpty() ? tip : QStringLiteral("%1 (%2)").arg(tip, key.toString(QKeySequence::NativeText));
}

} // namespace zor::app
