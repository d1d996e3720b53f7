#pragma once

#include <QList>

#include <span>

class QBoxLayout;
class QStackedWidget;
class QWidget;

namespace zor::app {

class TSkinButton;

// A page button of the library panel and the panel that holds it; picture
// names the page's picture, shown before the caption.
struct TPageButton {
    const char* panel;
    const char* button;
    const char* caption;
    const char* picture;
};

// Library pages chosen by a column of page buttons, one button a page: the
// chosen button's panel and those before it stand above the pages, the rest
// below, as an accordion.
class TLibraryAccordion {
public:
    // Fills column with a panel per button around pages, the first chosen.
    TLibraryAccordion(QBoxLayout& column, QStackedWidget& pages, std::span<const TPageButton> buttons);

    int Count() const { return static_cast<int>(panels_.size()); }
    TSkinButton* Button(int index) const { return buttons_.value(index); }
    // Shows page index with the panels up to its button's above the pages.
    void Choose(int index);

private:
    QBoxLayout& column_;
    QStackedWidget& pages_;
    QList<QWidget*> panels_;
    QList<TSkinButton*> buttons_;
};

} // namespace zor::app
