#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace zor::app {

// Where the widgets a user points at are on the screen, for a driver outside
// the program that sends real pointer and key events. Each time the event loop
// goes idle, the visible widgets that have a name, the drawing windows' sheets
// and the items of visible menu bars, menus, lists and trees are written to the
// file as one JSON array, whole (a temporary file renamed over it) and only
// when something moved. It reads nothing and acts on nothing.
class TGeometryReport final : public QObject {
public:
    // A report into the file ZOR_TEST_GEOMETRY names; null when it names none.
    static std::unique_ptr<TGeometryReport> FromEnvironment();
    explicit TGeometryReport(QString file);

    // The rectangles now, as written.
    static QByteArray Snapshot();
    void Write();

private:
    QString file_;
    QByteArray last_;
};

} // namespace zor::app
