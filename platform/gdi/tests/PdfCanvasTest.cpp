/*
 * Drives PdfCanvas as a file writer and checks the result. The device caps must follow from the
 * page size, resolution and margins. Drawing, NewPage and End produce a file that is read back,
 * checked for the PDF header, and counted for page objects. Construction throws CanvasError when
 * the file cannot be opened or the resolution is zero. Each PdfCanvas is scoped so that it is
 * destroyed before its file is read.
 */
#include "gdi/PdfCanvas.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zor::gdi {
namespace {

int PageCount(const QByteArray& pdf) {
    // The negative lookahead rejects "/Type /Pages", the page tree node, so only the page objects
    // themselves are counted.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // An unreadable file yields an empty array, which the size assertion then reports.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void DrawSomething(Canvas& canvas) {
    // Dashed lines, escaped and non-Latin text, and an ellipse give each page content the writer
    // must encode.
    canvas.SetPen({.color = Rgb(0, 0, 255), .width = 4, .style = PenStyle::User, .pattern = {40, 20}});
    canvas.MoveTo({100, 100});
    canvas.LineTo({2000, 1500});
    canvas.SetFont({.faceName = "Arial", .height = -100, .escapement = 450});
    canvas.TextOut({500, 500}, "PDF A&B 文字");
    canvas.Ellipse({100, 1000, 1100, 1600});
}

TEST(PdfCanvasTest, WritesAPdfWithOnePagePerPage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const int pages : {1, 2}) {
        SCOPED_TRACE(pages);
        const QString path = dir.filePath(QStringLiteral("out%1.pdf").arg(pages));
        {
            PdfCanvas canvas(path, QPageSize(QPageSize::A4), 600, QMarginsF(10, 10, 10, 10));
            const DeviceCaps caps = canvas.GetDeviceCaps();
            EXPECT_EQ(caps.logPixelsX, 600);
            EXPECT_EQ(caps.logPixelsY, 600);
            // Within half a millimetre: the writer keeps its sizes in points.
            EXPECT_NEAR(caps.physicalWidth, 210 / 25.4 * 600, 12);
            EXPECT_NEAR(caps.physicalHeight, 297 / 25.4 * 600, 12);
            EXPECT_NEAR(caps.physicalOffsetX, 10 / 25.4 * 600, 12);
            EXPECT_NEAR(caps.physicalOffsetY, 10 / 25.4 * 600, 12);
            // The printable width is the page minus both 10 mm margins: about 4961 - 2 * 236 ≈
            // 4488.
            EXPECT_NEAR(caps.horzRes, caps.physicalWidth - 2 * caps.physicalOffsetX, 2);
            EXPECT_NEAR(caps.vertRes, caps.physicalHeight - 2 * caps.physicalOffsetY, 2);
            DrawSomething(canvas);
            // The first page exists from construction, so NewPage runs pages - 1 times.
            for (int i = 1; i < pages; ++i) {
                EXPECT_TRUE(canvas.NewPage());
                DrawSomething(canvas);
            }
            EXPECT_TRUE(canvas.End());
            canvas.LineTo({0, 0}); // after the end: dropped, no crash
        }
        const QByteArray pdf = ReadAll(path);
        ASSERT_GT(pdf.size(), 0);
        EXPECT_TRUE(pdf.startsWith("%PDF-"));
        EXPECT_EQ(PageCount(pdf), pages);
    }
}

TEST(PdfCanvasTest, RefusesWhatCannotBeWritten) {
    QTemporaryDir dir;
    // The first call fails because its folder does not exist, and the second because its
    // resolution is 0. Both rely on the default margins.
    EXPECT_THROW(PdfCanvas(dir.filePath("missing/folder/out.pdf"), QPageSize(QPageSize::A4), 300), CanvasError);
    EXPECT_THROW(PdfCanvas(dir.filePath("out.pdf"), QPageSize(QPageSize::A4), 0), CanvasError);
}

} // namespace
} // namespace zor::gdi
