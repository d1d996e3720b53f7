#pragma once

#include <QDialog>

class QTextBrowser;

namespace zor::app {

// The help and guide pages in a window of the program, which needs no
// browser on the machine. One window, kept and shown again.
class THelpWindow : public QDialog {
public:
    explicit THelpWindow(QWidget* parent);

    // Shows the HTML page at path, titled by the page. False when it cannot be read.
    bool ShowPage(const QString& path);
    QTextBrowser& Browser() const { return *browser_; }

private:
    QTextBrowser* browser_;
};

} // namespace zor::app
