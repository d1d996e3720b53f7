#pragma once

// Qt's warnings and errors while the scope lives, kept instead of printed: a
// painter that could not start, for one, says so only there.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <string>

namespace zor::test {

class QtWarnings {
public:
    QtWarnings() : previous_(qInstallMessageHandler(&Keep)) { Kept().clear(); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    // Each one on a line of its own; empty when there was none.
    std::string Text() const { return Kept().join(u'\n').toStdString(); }

private:
    static QStringList& Kept() {
        static QStringList texts;
        return texts;
    }
    static void Keep(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            Kept() << text;
    }

    QtMessageHandler previous_;
};

} // namespace zor::test
