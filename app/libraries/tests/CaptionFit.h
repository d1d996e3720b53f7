/*
 * Finds captions that would be clipped. Cut walks the visible, named child widgets of a form and
 * measures each caption with that widget's own font via Advance. It adds the padding for that
 * widget kind and compares the result with the room the widget has. Each comparison counts in the
 * caller's counter, and each overflow becomes one line naming the widget, its text, the pixels
 * needed and the pixels it has.
 */
#pragma once
// Which captions of a window do not fit the room their widgets have, measured
// with the font each is drawn in.

#include "language/LanguageForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QTreeWidget>

namespace zor::app::test {

// Width in pixels of the caption after LabelText, measured with the widget's own font metrics.
inline int Advance(const QWidget& widget, const QString& text) {
    return widget.fontMetrics().horizontalAdvance(LabelText(text));
}

// The captions of form that do not fit their widgets, one line each;
// checked counts the captions looked at.
inline QStringList Cut(const QWidget& form, int& checked) {
    QStringList cut;
    // A caption that needs 120 pixels where the widget has 100 adds the line: name "text" needs
    // 120, has 100.
    const auto report = [&](const QWidget& widget, const QString& text, int needed, int has) {
        ++checked;
        if (needed > has)
            cut << QStringLiteral("%1 \"%2\" needs %3, has %4").arg(widget.objectName(), text).arg(needed).arg(has);
    };
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
        // isVisibleTo counts widgets that would show with the form even when the form itself is
        // hidden; unnamed widgets are skipped.
        if (!widget->isVisibleTo(&form) || widget->objectName().isEmpty())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (label->text().isEmpty() || !label->pixmap().isNull() || label->textFormat() == Qt::RichText)
                continue;
            const QRect room = label->contentsRect();
            // Wrapped labels grow downwards, so the height the text needs at the current width is
            // compared with the height available.
            if (label->wordWrap())
                report(*label, label->text(), label->heightForWidth(room.width()), room.height());
            else
                report(*label, label->text(), Advance(*label, label->text()), room.width());
        } else if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
            if (!box->title().isEmpty())
                report(*box, box->title(), Advance(*box, box->title()) + 2 * box->style()->pixelMetric(QStyle::PM_LayoutLeftMargin), box->width());
        } else if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)) {
            const auto* button = static_cast<const QAbstractButton*>(widget);
            // The size hint already includes the indicator box, so it is compared with the
            // button's width as it stands.
            report(*button, button->text(), button->sizeHint().width(), button->width());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            if (!button->text().isEmpty())
                report(*button, button->text(), Advance(*button, button->text()) + 6, button->width());
        } else if (const auto* tree = qobject_cast<const QTreeWidget*>(widget)) {
            const QHeaderView* header = tree->header();
            if (header->isHidden())
                continue;
            for (int col = 0; col < tree->columnCount(); ++col)
                report(*tree, tree->headerItem()->text(col), header->fontMetrics().horizontalAdvance(tree->headerItem()->text(col).trimmed()) + 8,
                       header->sectionSize(col));
        }
    }
    return cut;
}

} // namespace zor::app::test
