/*
 * Tests the circuit and parts lists that TDMSymbol fills into a QListView. Each fixture writes
 * fresh library files, makes real element data through a control host, and lets the module open
 * those files. Thumbnails come from the list model's decoration role and are judged by their
 * pixels: HasInk looks for any dark pixel, while IsBlank requires pure white everywhere. The tests
 * check that only visible rows are rendered and that rows carry their rowid for reloading. They
 * also check that empty or damaged data still gives a blank thumbnail of the icon size, and that
 * pictures are drawn unscaled from the top-left.
 */
#include "database/DMSymbol.h"

#include "LibraryFixture.h"

#include "com/StreamToVariant.h"
#include "io/MemoryStream.h"

#include <QApplication>
#include <QListView>
#include <QTest>

namespace zor::app::test {
namespace {

using F = TLibraryFile;

// Returns true as soon as one pixel's gray level is below 128. An image in light colours alone
// therefore counts as having no ink, and an image with no pixels gives false.
bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

// Only exact white passes, so any off-white or antialiased pixel makes the image not blank. An
// image with no pixels counts as blank.
bool IsBlank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

class LibraryListTest : public ::testing::Test {
protected:
    void SetUp() override {
        circuit_ = host_.Circuit();
        templet_ = host_.Templet();
        // The circuit is the Elements record (its 24-byte head of GUID, version and count) plus a
        // 24-byte drag point. More than 48 bytes means element data was really copied, and the
        // damaged-data test relies on cutting it in half.
        ASSERT_GT(circuit_.size(), 48);
    }
    // Inserts count rows into class 7, named Circuit 0, Circuit 1 and so on, all with the same
    // data. Captions and row positions can then be compared by index.
    void Circuits(int count, const QByteArray& data) {
        for (int i = 0; i < count; ++i)
            files_.Exec(F::Circuit, "INSERT INTO Circuit_DB (CLASS_ID, NAME_ALL_English, CIRCUIT_DATA) VALUES (?, ?, ?)",
                        {7, QString("Circuit %1").arg(i), data});
    }
    // Reads a row's decoration role as a pixmap and converts it. A row with no pixmap gives a null
    // image, which fails the size checks.
    QImage Thumbnail(QListView& list, int row) {
        return list.model()->data(list.model()->index(row, 0), Qt::DecorationRole).value<QPixmap>().toImage();
    }

    LibraryFolder files_{"zor_library_list"};
    ControlHost host_;
    TDMSymbol module_{files_.Folder()};
    QByteArray circuit_;
    QByteArray templet_;
};

TEST_F(LibraryListTest, ACircuitListDrawsThumbnailsThroughTheControlOnlyForWhatIsSeen) {
    // Puts 300 rows in a 320 x 200 icon view with 64 x 48 icons. Only a few rows fit on screen, so
    // the rendered count must stay far below the row count.
    Circuits(300, circuit_);
    ASSERT_TRUE(module_.OpenDatabases());
    QListView list;
    list.setViewMode(QListView::IconMode);
    list.setIconSize(QSize(64, 48));
    list.resize(320, 200);
    module_.LoadCircuitList(7, &list, host_.Control());
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Lets the view lay out its items and ask for the visible decorations before the counts are
    // read.
    QApplication::processEvents();
    auto* model = dynamic_cast<TLibraryListModel*>(list.model());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->rowCount(), 300);
    EXPECT_GT(model->RenderedCount(), 0);
    EXPECT_LT(model->RenderedCount(), 60) << "only the items in sight are drawn";
    const QImage first = Thumbnail(list, 0);
    EXPECT_EQ(first.size(), QSize(64, 48));
    EXPECT_TRUE(HasInk(first));

    // Items are read again by their rowid: the drag takes the record's data unchanged.
    io::MemoryStream data;
    // Row 299 is far outside the visible area, so loading by rowid must work for records that were
    // never drawn.
    ASSERT_TRUE(module_.LoadCircuitDataByRowID(model->RowID(299), data));
    EXPECT_EQ(data.Bytes().size(), static_cast<std::size_t>(circuit_.size()));
    EXPECT_EQ(list.model()->data(list.model()->index(5, 0), Qt::UserRole).toLongLong(), model->RowID(5));
    EXPECT_EQ(list.model()->data(list.model()->index(5, 0)).toString(), "Circuit 5");

    // An unknown class, or a list asked for after the files went, leaves the list empty.
    module_.LoadCircuitList(8, &list, host_.Control());
    EXPECT_EQ(list.model()->rowCount(), 0);
}

TEST_F(LibraryListTest, EmptyOrDamagedDataStillGivesAnItemWithABlankImage) {
    // Three class-7 circuits follow: one with no data, one with half a record, and one whose bytes
    // are no record at all. Each must still become an item.
    Circuits(1, QByteArray());
    Circuits(1, circuit_.left(circuit_.size() / 2));
    Circuits(1, QByteArray("\xff\xff\xff\xff not a record"));
    // The class id holds a quote, doubled inside the SQL literal. The lookup below asks for the
    // lowercase p'1 and must still find both parts rows.
    files_.Exec(F::Parts, "INSERT INTO PARTS_DB (Class_ID, NAME_ALL_English, PARTS_DATA) VALUES ('P''1', 'Tee', ?)",
                {templet_});
    files_.Exec(F::Parts, "INSERT INTO PARTS_DB (Class_ID, NAME_ALL_English, PARTS_DATA) VALUES ('P''1', 'Empty', ?)",
                {QByteArray()});
    ASSERT_TRUE(module_.OpenDatabases());
    QListView list;
    list.setIconSize(QSize(40, 30));
    module_.LoadCircuitList(7, &list, host_.Control());
    ASSERT_EQ(list.model()->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const QImage image = Thumbnail(list, row);
        EXPECT_EQ(image.size(), QSize(40, 30)) << row;
        EXPECT_TRUE(IsBlank(image)) << row;
    }
    // Counted before the parts list loads, so the later check shows that listing writes no circuit
    // rows.
    const long long before = files_.Count(F::Circuit, "Circuit_DB");

    QListView parts;
    parts.setIconSize(QSize(48, 48));
    module_.LoadPartsList(&parts, host_.Control(), "p'1");
    ASSERT_EQ(parts.model()->rowCount(), 2);
    EXPECT_TRUE(HasInk(Thumbnail(parts, 0)));
    EXPECT_TRUE(IsBlank(Thumbnail(parts, 1)));
    EXPECT_EQ(files_.Count(F::Circuit, "Circuit_DB"), before) << "nothing is written";
}

TEST_F(LibraryListTest, APictureIsDrawnAtItsOwnSizeFromTheTopLeft) {
    com::ComPtr<com::IPicture> picture;
    io::MemoryStream stream(std::vector<std::uint8_t>(templet_.begin(), templet_.end()));
    ASSERT_EQ(host_.Control()->GetTempletElementBitmap(com::StreamToVariant(stream), 20, 10, picture.Put()),
              com::S_OK);
    // The control draws the templet at 20 x 10, and a larger 40 x 30 image is asked for. Every
    // pixel outside the top-left 20 x 10 area must stay white, which shows the picture is neither
    // scaled nor centred.
    const QImage image = PictureToImage(picture.Get(), QSize(40, 30));
    EXPECT_EQ(image.size(), QSize(40, 30));
    bool outside = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            outside = outside || ((x >= 20 || y >= 10) && image.pixel(x, y) != qRgb(255, 255, 255));
    EXPECT_FALSE(outside) << "20 x 10 pixels of picture, the rest blank";
    // A null picture still gives an image of the requested size, all white.
    EXPECT_TRUE(IsBlank(PictureToImage(nullptr, QSize(40, 30))));
}

} // namespace
} // namespace zor::app::test
