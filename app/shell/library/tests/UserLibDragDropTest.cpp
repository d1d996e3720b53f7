/*
 * Tests the user-library drop target and the entry files behind it. The drop target accepts only
 * Templet data and shows one cursor over an entry and another over empty space. It hands the
 * dropped record and point to OnDropEntry, and refuses drops off the entries when CanAddEntry says
 * no. On disk, entry files are named by a timestamp that moves to the next free stamp when the
 * name is taken.
 */
#include "UserLibDragDrop.h"

#include "dragdrop/DragDropConst.h"
#include "dragdrop/MimeDataObject.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace zor::app::test {
namespace {

using namespace zor::dragdrop;

// A shown list of one entry, with empty space below it.
struct EntryList : QListWidget {
    // 300 by 200 leaves room below the single item, so the point (290,190) used by the tests lies
    // on no entry.
    EntryList() {
        resize(300, 200);
        addItem(QStringLiteral("entry"));
        show();
    }
};

// Cursors are compared as images of their pixmaps.
QImage CursorImage(const QWidget& widget) {
    return widget.cursor().pixmap().toImage();
}

TEST(UserLibDragDropTest, TakesOnlyTempletDataAndHandsTheDropToTheList) {
    EntryList list;
    TUserLibDragDrop drop;
    drop.SetControl(list.viewport());
    std::vector<std::pair<QPoint, std::vector<std::uint8_t>>> dropped;
    drop.OnDropEntry = [&](int x, int y, const std::vector<std::uint8_t>& record) {
        dropped.emplace_back(QPoint(x, y), record);
    };

    QMimeData elements;
    elements.setData(QString::fromLatin1(kElementsMime), QByteArray(40, 'e'));
    DropEffects effect = DROPEFFECT_COPY;
    // Elements data still gets S_OK, but the effect is turned to NONE.
    EXPECT_EQ(drop.DragEnter(*DataObjectOf(&elements), MK_LBUTTON, 5, 5, effect), com::S_OK);
    EXPECT_EQ(effect, DROPEFFECT_NONE) << "elements are not an entry";

    const QByteArray record(40, 't');
    QMimeData templet;
    templet.setData(QString::fromLatin1(kTempletMime), record);
    const std::shared_ptr<TDataObject> data = DataObjectOf(&templet);
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(drop.DragEnter(*data, MK_LBUTTON, 5, 5, effect), com::S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    // The centre of the lone item stands for a point on an entry, and (290,190) for empty space.
    const QPoint onEntry = list.visualItemRect(list.item(0)).center();
    const QPoint empty(290, 190);
    const struct {
        QPoint at;
        QImage cursor;
    } over[] = {{onEntry, TUserLibDragDrop::DropOnEntryCursor().pixmap().toImage()},
                {empty, TUserLibDragDrop::DropAddCursor().pixmap().toImage()}};
    // Each DragOver must set the viewport's cursor to the one that the static function returns for
    // that place.
    for (const auto& c : over) {
        EXPECT_EQ(drop.DragOver(MK_LBUTTON, c.at.x(), c.at.y(), effect), com::S_OK);
        EXPECT_EQ(CursorImage(*list.viewport()), c.cursor) << c.at.x() << "," << c.at.y();
    }
    // Without this check, both cases could pass with one shared cursor image.
    EXPECT_NE(over[0].cursor, over[1].cursor);
    EXPECT_EQ(drop.DragLeave(), com::S_OK);
    // DragLeave must take the cursor off the viewport, clearing WA_SetCursor.
    EXPECT_FALSE(list.viewport()->testAttribute(Qt::WA_SetCursor));

    // A new DragEnter is needed because DragLeave ended the earlier drag.
    EXPECT_EQ(drop.DragEnter(*data, MK_LBUTTON, 5, 5, effect), com::S_OK);
    EXPECT_EQ(drop.Drop(*data, 0, empty.x(), empty.y(), effect), com::S_OK);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].first, empty);
    // The record arrives byte for byte as it was in the MIME payload, together with the drop
    // point.
    EXPECT_EQ(dropped[0].second, std::vector<std::uint8_t>(record.begin(), record.end()));
    // Nothing is kept in DropStream once the drop has been handed on.
    EXPECT_TRUE(drop.DropStream().empty());
    EXPECT_FALSE(list.viewport()->testAttribute(Qt::WA_SetCursor));

    // A drop whose data cannot be read hands nothing on.
    QMimeData none;
    EXPECT_EQ(drop.Drop(*DataObjectOf(&none), 0, empty.x(), empty.y(), effect), com::S_OK);
    EXPECT_EQ(dropped.size(), 1u);
}

// The name is E, then the two-digit year, month, day, hour, minute and second, then three-digit
// milliseconds, so 7 ms becomes 007.
TEST(UserLibDragDropTest, AnAddedEntryIsNamedByTheTimeToTheMillisecond) {
    const QDateTime time(QDate(2026, 12, 4), QTime(9, 5, 3, 7));
    EXPECT_EQ(UserLibEntryName(time), QStringLiteral("E261204090503007.dat"));
}


TEST(UserLibDragDropTest, ADropOffTheEntriesWithoutAFolderIsRefused) {
    EntryList list;
    TUserLibDragDrop drop;
    drop.SetControl(list.viewport());
    bool folder = false;
    drop.CanAddEntry = [&] { return folder; };
    int dropped = 0;
    drop.OnDropEntry = [&](int, int, const std::vector<std::uint8_t>&) { ++dropped; };
    QMimeData templet;
    templet.setData(QString::fromLatin1(kTempletMime), QByteArray(40, 't'));
    const std::shared_ptr<TDataObject> data = DataObjectOf(&templet);
    const QPoint onEntry = list.visualItemRect(list.item(0)).center();
    const QPoint empty(290, 190);
    // Without a folder, empty space refuses the drop (NONE, no call) while an entry still takes
    // it; with a folder, empty space takes it too. dropped counts calls across the rows: 0, 1, 2.
    const struct {
        bool folder;
        QPoint at;
        DropEffects effect;
        int dropped;
    } cases[] = {{false, empty, DROPEFFECT_NONE, 0}, {false, onEntry, DROPEFFECT_COPY, 1},
                 {true, empty, DROPEFFECT_COPY, 2}};
    for (const auto& c : cases) {
        folder = c.folder;
        // effect is reset before each call because every call writes its answer back into it.
        DropEffects effect = DROPEFFECT_COPY;
        ASSERT_EQ(drop.DragEnter(*data, MK_LBUTTON, c.at.x(), c.at.y(), effect), com::S_OK);
        effect = DROPEFFECT_COPY;
        EXPECT_EQ(drop.DragOver(MK_LBUTTON, c.at.x(), c.at.y(), effect), com::S_OK);
        EXPECT_EQ(effect, c.effect) << c.folder << " " << c.at.x();
        effect = DROPEFFECT_COPY;
        EXPECT_EQ(drop.Drop(*data, 0, c.at.x(), c.at.y(), effect), com::S_OK);
        EXPECT_EQ(effect, c.effect);
        EXPECT_EQ(dropped, c.dropped);
    }
}

TEST(UserLibDragDropTest, AnEntryTakesTheNextFreeStampAndReplacingKeepsOneFile) {
    const zor::test::TempFolder folder("zor_userlib");
    const QString path = QString::fromStdString(folder.Path().string());
    const QDateTime time(QDate(2026, 12, 4), QTime(9, 5, 3, 7));
    const std::vector<std::uint8_t> first{1, 2, 3}, second{4, 5};
    // Both adds use the same time, so the second finds 007 taken and takes the next millisecond,
    // 008.
    const QString a = AddUserLibEntry(path, time, first);
    const QString b = AddUserLibEntry(path, time, second);
    EXPECT_EQ(QFileInfo(a).fileName(), QStringLiteral("E261204090503007.dat"));
    EXPECT_EQ(QFileInfo(b).fileName(), QStringLiteral("E261204090503008.dat"));
    // Replacing keeps a's file name and changes its bytes to {4,5}.
    EXPECT_TRUE(ReplaceUserLibEntry(a, second));
    QFile replaced(a);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_EQ(replaced.readAll(), QByteArray("\x04\x05"));
    EXPECT_EQ(QDir(path).entryList(QDir::Files).size(), 2) << "no temporary file is left";
    // When the folder does not exist, AddUserLibEntry returns an empty path.
    EXPECT_TRUE(AddUserLibEntry(path + QStringLiteral("/missing"), time, first).isEmpty());
}

} // namespace
} // namespace zor::app::test
