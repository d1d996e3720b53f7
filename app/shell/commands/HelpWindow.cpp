#include "HelpWindow.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace zor::app {

THelpWindow::THelpWindow(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("FrmHelp"));
    // Beside the drawing, not in front of it: the user reads while working.
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // Links out of the page go to the desktop's browser, where there is one.
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(640, 560);
}

bool THelpWindow::ShowPage(const QString& path) {
    QFile page(path);
    if (!page.open(QIODevice::ReadOnly))
        return false;
    page.close();
    browser_->setSource(QUrl::fromLocalFile(path));
    setWindowTitle(browser_->documentTitle());
    show();
    raise();
    activateWindow();
    return true;
}

} // namespace zor::app
