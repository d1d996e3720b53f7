// The rectangles an outside driver points at: where the widgets are on the
// screen, written whole and only when something moved.

#include "GeometryReport.h"

#include "FileText.h"
#include "TempFolder.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace zor::app::test {
namespace {

// The rectangle of the entry of that kind and name; empty when none.
QRect RectOf(const QByteArray& json, const QString& kind, const QString& name) {
    for (const QJsonValue& entry : QJsonDocument::fromJson(json).array())
        if (entry[QStringLiteral("kind")] == kind && entry[QStringLiteral("name")] == name) {
            const QJsonArray r = entry[QStringLiteral("rect")].toArray();
            return {r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()};
        }
    return {};
}

TEST(GeometryReportTest, NamedWidgetsMenusAndRowsAreWrittenWhereTheScreenShowsThem) {
    zor::test::TempFolder folder("zor_geometry");
    QWidget window;
    window.setWindowTitle(QStringLiteral("Report"));
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QMenuBar(&window);
    bar->addMenu(QStringLiteral("&File"));
    layout->setMenuBar(bar);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    button->setObjectName(QStringLiteral("BtnOk"));
    layout->addWidget(button);
    auto* list = new QListWidget(&window);
    list->addItems({QStringLiteral("first"), QStringLiteral("second")});
    layout->addWidget(list);
    // A leading column with only a picture: the row goes by its text.
    auto* tree = new QTreeWidget(&window);
    tree->setColumnCount(2);
    auto* flagged = new QTreeWidgetItem(tree, {QString(), QStringLiteral("German")});
    layout->addWidget(tree);
    auto* hidden = new QPushButton(&window);
    hidden->setObjectName(QStringLiteral("Hidden"));
    hidden->hide();
    window.move(40, 30);
    window.show();
    QCoreApplication::processEvents();

    const QByteArray now = TGeometryReport::Snapshot();
    EXPECT_EQ(RectOf(now, QStringLiteral("widget"), QStringLiteral("BtnOk")),
              QRect(button->mapToGlobal(QPoint()), button->size()));
    EXPECT_EQ(RectOf(now, QStringLiteral("menu"), QStringLiteral("File")),
              QRect(bar->mapToGlobal(bar->actionGeometry(bar->actions()[0]).topLeft()),
                    bar->actionGeometry(bar->actions()[0]).size()));
    const QRect row = list->visualItemRect(list->item(1));
    EXPECT_EQ(RectOf(now, QStringLiteral("row"), QStringLiteral("second")),
              QRect(list->viewport()->mapToGlobal(row.topLeft()), row.size()));
    const QRect flaggedRow = tree->visualItemRect(flagged);
    EXPECT_EQ(RectOf(now, QStringLiteral("row"), QStringLiteral("German")),
              QRect(tree->viewport()->mapToGlobal(flaggedRow.topLeft()), flaggedRow.size()));
    EXPECT_TRUE(RectOf(now, QStringLiteral("widget"), QStringLiteral("Hidden")).isEmpty()) << "hidden";

    // Written at idle, whole, and again only after something moved.
    const std::string file = folder.File("geometry.json");
    TGeometryReport report(QString::fromStdString(file));
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
    EXPECT_EQ(QByteArray::fromStdString(zor::test::FileText(file)), now);
    std::filesystem::remove(file);
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
    EXPECT_FALSE(std::filesystem::exists(file)) << "rewritten though nothing moved";
    button->hide();
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
    EXPECT_TRUE(
        RectOf(QByteArray::fromStdString(zor::test::FileText(file)), QStringLiteral("widget"), QStringLiteral("BtnOk"))
            .isEmpty());

    // A file that cannot be written is left alone, and the program goes on.
    TGeometryReport nowhere(folder.File("missing/geometry.json").c_str());
    nowhere.Write();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
}

} // namespace
} // namespace zor::app::test
