// A drawing file found to break the engine once: it opens, with its damaged
// numbers brought back into range, and paints with no invalid access (the
// sanitizer build reports the overflow it once caused).

#include "com/ErrorInfo.h"
#include "com/WideString.h"
#include "control/vecdraft/Vecdraft.h"

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace zor {
namespace {

TEST(ControlDamagedFile, AHugePageSizeOpensWithinRangeAndPaints) {
    QWidget container;
    container.resize(480, 360);
    container.show();
    const com::ComPtr<TVecdraft> control = com::MakeObject<TVecdraft>();
    ASSERT_EQ(control->SetContainer(&container), com::S_OK);
    const QString path = QStringLiteral(ZOR_FIXTURES_DIR "/damaged/drawing_file/page-size-rect-overflow");
    ASSERT_EQ(control->LoadFromFile(path.toStdU16String()), com::S_OK)
        << com::Utf16ToUtf8(com::TakeErrorDescription());
    double width = 0, height = 0;
    control->get_PageWidth(&width);
    control->get_PageHeight(&height);
    for (const double size : {width, height}) {
        EXPECT_TRUE(std::isfinite(size)) << size;
        EXPECT_LE(std::fabs(size), 1e6) << size;
    }
    control->View().repaint();
    control->FitTo(static_cast<vecdraft::TxFitArea>(1));
    control->View().repaint();
}

} // namespace
} // namespace zor
