/*
 * Builds one panel per page-button entry, each holding a skin button that fills its width, and
 * then arranges the column around the stacked pages. Choose empties the column and refills it each
 * time: the chosen button's panel and those before it go above the pages, which take all spare
 * height, and the rest go below.
 */
#include "LibraryAccordion.h"

#include "Pictures.h"
#include "skin/SkinButton.h"

#include <QBoxLayout>
#include <QStackedWidget>

namespace zor::app {

namespace {

constexpr int kPageButtonHeight = 20;
// The face puts a picture 4 pixels below its top: this size keeps as much below it.
constexpr QSize kPagePictureSize(12, 12);

} // namespace

TLibraryAccordion::TLibraryAccordion(QBoxLayout& column, QStackedWidget& pages, std::span<const TPageButton> buttons)
    : column_(column), pages_(pages) {
    QWidget* parent = pages.parentWidget();
    for (const TPageButton& entry : buttons) {
        auto* panel = new QWidget(parent);
        panel->setObjectName(QString::fromLatin1(entry.panel));
        // The layout keeps the button as wide as its panel.
        auto* row = new QVBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        auto* button = new TSkinButton(panel);
        button->setObjectName(QString::fromLatin1(entry.button));
        button->SetSkinButtonStyle(TSkinButtonStyle::sbsBtn);
        button->setText(QString::fromLatin1(entry.caption));
        button->SetPicture(Picture(QString::fromLatin1(entry.picture)), kPagePictureSize);
        button->SetHavePicture(true);
        button->setFixedHeight(kPageButtonHeight);
        row->addWidget(button);
        panels_.push_back(panel);
        buttons_.push_back(button);
    }
    Choose(0);
}

void TLibraryAccordion::Choose(int index) {
    // An index out of range does nothing; with no buttons, the constructor's Choose(0) therefore
    // leaves the column empty.
    if (index < 0 || index >= Count())
        return;
    pages_.setCurrentIndex(index);
    // Deleting a taken layout item frees only the item, not the panel or the pages it held, so all
    // of them can be added again.
    while (column_.count() > 0)
        delete column_.takeAt(0);
    // With 7 panels and index 2, the column becomes panels 0, 1 and 2, then the pages with stretch
    // 1, then panels 3 to 6.
    for (int i = 0; i <= index; ++i)
        column_.addWidget(panels_[i]);
    column_.addWidget(&pages_, 1);
    for (int i = index + 1; i < Count(); ++i)
        column_.addWidget(panels_[i]);
}

} // namespace zor::app
