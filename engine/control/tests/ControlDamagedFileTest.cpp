// Drawing files found to break the engine once: each opens, with its damaged
// numbers brought back into range or drawn within bounds, and paints with no
// invalid access (the sanitizer build reports the overflow one once caused).

#include "com/ErrorInfo.h"
#include "com/WideString.h"
#include "control/vecdraft/Vecdraft.h"
#include "model/document/CADViewData.h"
#include "model/geometry/StyleGeometry.h"
#include "model/geometry/TextGeometry.h"
#include "model/grid/GridElement.h"
#include "support/QtWarnings.h"
#include "support/ResourceBounds.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>

namespace zor {
namespace {

// A shown control holding the damaged drawing of that name.
struct Opened {
    explicit Opened(const char* name) {
        container.resize(480, 360);
        container.show();
        EXPECT_EQ(control->SetContainer(&container), com::S_OK);
        const QString path = QStringLiteral(ZOR_FIXTURES_DIR "/damaged/drawing_file/") + QString::fromLatin1(name);
        EXPECT_EQ(control->LoadFromFile(path.toStdU16String()), com::S_OK)
            << com::Utf16ToUtf8(com::TakeErrorDescription());
    }
    void PaintWholeAndFitted() {
        control->View().repaint();
        control->FitTo(static_cast<vecdraft::TxFitArea>(1));
        control->View().repaint();
    }

    QWidget container;
    const com::ComPtr<TVecdraft> control = com::MakeObject<TVecdraft>();
};

TEST(ControlDamagedFile, AHugePageSizeOpensWithinRangeAndPaints) {
    Opened opened("page-size-rect-overflow");
    double width = 0, height = 0;
    opened.control->get_PageWidth(&width);
    opened.control->get_PageHeight(&height);
    for (const double size : {width, height}) {
        EXPECT_TRUE(std::isfinite(size)) << size;
        EXPECT_LE(std::fabs(size), 1e6) << size;
    }
    opened.PaintWholeAndFitted();
}

TEST(ControlDamagedFile, APartsListRowOfAnElementWithoutPropertiesShowsEmptyCells) {
    Opened opened("grid-row-without-properties");
    opened.control->Document().UpdateGrids();
    int grids = 0, bareRows = 0;
    for (TElement* element : opened.control->Document().GetElements().Items()) {
        const auto* grid = dynamic_cast<const TGridElement*>(element);
        if (!grid)
            continue;
        ++grids;
        ASSERT_EQ(grid->GetCellRowCount(), grid->GetRows().Count() + 1);
        for (int row = 0; row < grid->GetRows().Count(); ++row) {
            if (std::as_const(*grid->GetRows().GetItem(row)).GetProperties().GetCount() != 0)
                continue;
            ++bareRows;
            // The count column, when grouped, follows the property columns.
            for (int column = 0; column < static_cast<int>(grid->GetCheckedTitles().size()); ++column) {
                const TStyleGeometry* cell = grid->GetCell(row + 1, column);
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(static_cast<const TTextGeometry&>(*cell->GetGeometry()).GetText(), "") << row << "," << column;
            }
        }
    }
    EXPECT_GT(grids, 0);
    EXPECT_GT(bareRows, 0);
    opened.PaintWholeAndFitted();
}

// Shapes with pens far wider than the view paint in bounded memory,
// with no painter left unable to start.
TEST(ControlDamagedFile, AShapeWithAHugePenPaintsInBoundedMemory) {
    const test::ResourceBounds bounds;
    const test::QtWarnings warnings;
    Opened opened("pen-stamp-out-of-memory");
    opened.PaintWholeAndFitted();
    EXPECT_LT(bounds.PeakRise(), std::int64_t{1} << 30);
    EXPECT_EQ(warnings.Text(), "");
}

// The parts list is stored with a smaller extent than its layout: the turn
// lays it out, and Redo after Undo turns it about the same point again.
TEST(ControlDamagedFile, ATurnedPartsListReadAsStoredIsGivenBackByUndoThenRedo) {
    Opened opened("grid-row-without-properties");
    TVecdraft& control = *opened.control.Get();
    const QTemporaryDir folder;
    const auto saved = [&](const char* name) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        EXPECT_EQ(control.SaveCopyToFile(path.toStdU16String()), com::S_OK);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    ASSERT_EQ(control.SelectAll(), com::S_OK);
    ASSERT_EQ(control.Rotate(90.0), com::S_OK);
    const QByteArray turned = saved("turned.zord");
    ASSERT_EQ(control.Undo(), com::S_OK);
    ASSERT_EQ(control.Redo(), com::S_OK);
    EXPECT_EQ(saved("given-back.zord"), turned);
}

} // namespace
} // namespace zor
