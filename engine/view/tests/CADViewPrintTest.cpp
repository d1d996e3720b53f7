// Printing to PDF files and pictures of the drawing, checked with the tools
// that read them: the PDF itself, pdfinfo, pdftotext, pdftoppm, emf2svg-conv
// and PIL.

#include "support/ImageProbes.h"
#include "SampleDrawing.h"

#include "model/math/CADGeometryFunction.h"
#include "view/CADPageLayer.h"
#include "view/CADPrinter.h"

#include <QFile>
#include <QPrinter>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

// Prints the sample drawing through the view's PDF printer into a temporary folder and checks the
// results with the files themselves and with outside tools. Pages are counted by matching page
// objects in the raw PDF. The text and pictures of a sheet come from pdftotext and pdftoppm,
// metafiles are read by emf2svg-conv, and bitmap sizes by Python's PIL. The fixture labels two
// opposite corners of a portrait A4 page, and each test sets the paper through Print before
// PrintOut, so the page layer and the printer settings follow the document's paper. A missing tool
// makes a test skip, while a tool that runs and fails records a failure through RunTool.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The tool's standard output, or none (with the failure recorded) when it fails.
std::optional<QString> RunTool(const QString& program, const QStringList& arguments) {
    // Waits up to a minute. A timeout, a crash or a non-zero exit code each record a failure with
    // the tool's standard error, so callers only have to stop on an empty optional.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the raw bytes as Latin-1 and counts /Type /Page entries; the lookahead keeps the /Pages
// tree node from counting as a sheet.
int PdfPages(const QByteArray& pdf) {
    static const QRegularExpression page("/Type\\s*/Page(?![A-Za-z])");
    int count = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++count;
    return count;
}

class ViewPrintTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion in SetUp stops the test before its body runs, so no test builds a path
        // in a folder that was never made.
        ASSERT_TRUE(dir.isValid());
        ShowView(view, 400, 300);
        view.SetViewData(&drawing.document);
        // The sheet counts the tests expect assume portrait: 210 mm wide and 297 mm high.
        drawing.document.SetPrintLandscape(false);
        // Marks near two opposite corners of the A4 page.
        Label("NORTHWEST", 30, 285);
        // World y grows upward, so 285 lies near the top of the 297 mm page and 12 near its
        // bottom, matching sheet 1 and sheet 4 in the row-by-row test.
        Label("SOUTHEAST", 180, 12);
        pdf = dir.filePath("out.pdf");
        // Jobs from Print land here unless settings passed to PrintOut name another file.
        view.GetPrinter().SetOutputFileName(pdf.toStdString());
    }

    // Adds a 25 x 4 mm text frame at the given point on the sample's layer and returns it, so a
    // test can also put it in a selection.
    TElement* Label(const std::string& text, double x, double y) {
        auto element = Element(Frame<TTextGeometry>(x, y, 25, 4), SampleDrawing::TextStyle(0, 10));
        static_cast<TTextGeometry*>(element->GetGeometry())->SetText(text);
        return drawing.Add(std::move(element), drawing.layer);
    }

    bool Print(std::int32_t paper, bool fitToPaper = false, TPrintOutRange range = tPrintAll,
               const TElements* selection = nullptr) {
        // PrintOut takes the paper from the document, so it is set first. Passing no settings
        // leaves the job on the printer's current output file. The result says whether a job was
        // started.
        drawing.document.SetPrintPaperSize(paper);
        return view.PrintOut(range, 0, 0, fitToPaper, "PDF", 1, selection, nullptr, 0);
    }

    // Reads the file afresh on each call, so with no file it gives 0.
    int Pages() const { return PdfPages(ReadAll(pdf)); }

    // The text of one sheet; none when pdftotext is not installed.
    std::optional<QString> SheetText(int sheet) const {
        // Looked up on every call so that a machine without the tool skips instead of failing. The
        // same number for -f and -l limits the output to that one sheet, and "-" sends it to
        // standard output.
        const QString tool = QStandardPaths::findExecutable("pdftotext");
        if (tool.isEmpty())
            return std::nullopt;
        const QString number = QString::number(sheet);
        return RunTool(tool, {"-f", number, "-l", number, pdf, "-"});
    }

    // The sheet as a grey picture at the resolution given; null when pdftoppm is not installed.
    QImage SheetPicture(const QString& file, int dotsPerInch) const {
        const QString tool = QStandardPaths::findExecutable("pdftoppm");
        if (tool.isEmpty())
            return {};
        const QString stem = file + ".sheet";
        // -gray writes a PGM, and with vector antialiasing off the line edges stay hard enough to
        // compare pixel by pixel; -singlefile drops the page number from the name, hence stem +
        // ".pgm".
        if (!RunTool(tool, {"-r", QString::number(dotsPerInch), "-gray", "-aaVector", "no", "-singlefile", file, stem}))
            return {};
        return QImage(stem + ".pgm");
    }

    QTemporaryDir dir;
    SampleDrawing drawing;
    TCADView view;
    QString pdf;
};

TEST_F(ViewPrintTest, SheetsForPaperAndFit) {
    struct Case {
        std::int32_t paper;
        bool fit;
        int sheets;
    };
    const Case cases[] = {
        {TPrinterSettings::kPaperA4, false, 1},
        {TPrinterSettings::kPaperA5, false, 4}, // 2 columns, 2 rows
        {TPrinterSettings::kPaperA5, true, 1},
    };
    // Every case prints to the same path, and Pages reads that path again after the job.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "paper " << c.paper << " fit " << c.fit);
        ASSERT_TRUE(Print(c.paper, c.fit));
        EXPECT_EQ(Pages(), c.sheets);
        // A standard paper size leaves the page-is-print-area flag off, unlike the paper of its
        // own size tested below.
        EXPECT_FALSE(view.GetPageLayer().GetPageIsPrintArea());
        // The page frame on screen shows the same sheets.
        const TCADPageLayer& pageLayer = view.GetPageLayer();
        // PrinterCaps is a callable that may be empty, and its result is optional; both are
        // asserted because PageFrameLayout needs the printer's device capabilities.
        ASSERT_TRUE(pageLayer.PrinterCaps);
        const std::optional<gdi::DeviceCaps> caps = pageLayer.PrinterCaps();
        ASSERT_TRUE(caps);
        const std::optional<TPageFrameLayout> frame = pageLayer.PageFrameLayout(*caps);
        ASSERT_TRUE(frame);
        // With fit on, the whole drawing lands on one sheet, so the frame's columns and rows are
        // compared only without it: A5 gives 2 x 2 = 4.
        if (!c.fit) {
            EXPECT_EQ(frame->columns * frame->rows, c.sheets);
        }
    }
}

TEST_F(ViewPrintTest, SheetsRunRowByRowFromTheTopLeft) {
    ASSERT_TRUE(Print(TPrinterSettings::kPaperA5));
    ASSERT_EQ(Pages(), 4);
    // In the 2 x 2 A5 layout, sheet 1 is the top-left sheet and sheet 4 the bottom-right one when
    // sheets run row by row.
    const std::optional<QString> first = SheetText(1);
    if (!first)
        GTEST_SKIP() << "pdftotext is not installed (Debian package poppler-utils)";
    EXPECT_TRUE(first->contains("NORTHWEST")) << first->toStdString();
    EXPECT_FALSE(first->contains("SOUTHEAST"));
    const std::optional<QString> last = SheetText(4);
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->contains("SOUTHEAST")) << last->toStdString();
    EXPECT_FALSE(last->contains("NORTHWEST"));
}

TEST_F(ViewPrintTest, PaperOfItsOwnSizeReachesThePdf) {
    drawing.document.SetPrinterPaperWidth(1000); // tenths of a millimetre
    drawing.document.SetPrinterPaperHeight(1500);
    // Paper 0 takes the document's own width and height, here 100 x 150 mm; the printer then
    // reports the user paper size, and the page layer treats the page as the print area.
    ASSERT_TRUE(Print(0));
    EXPECT_TRUE(view.GetPageLayer().GetPageIsPrintArea());
    EXPECT_EQ(view.GetPrinter().GetSettings().paperSize, TPrinterSettings::kPaperUser);
    static const QRegularExpression mediaBox("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]");
    const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(ReadAll(pdf)));
    ASSERT_TRUE(box.hasMatch());
    // MediaBox is in PDF points, 72 to the inch: 100 / 25.4 * 72 ≈ 283.5 and 150 / 25.4 * 72 ≈
    // 425.2, within half a point.
    EXPECT_NEAR(box.captured(1).toDouble(), 100 / 25.4 * 72, 0.5);
    EXPECT_NEAR(box.captured(2).toDouble(), 150 / 25.4 * 72, 0.5);
}

TEST_F(ViewPrintTest, NothingToPrintStartsNoJob) {
    // No printer name: the job is dropped.
    EXPECT_FALSE(view.PrintOut(tPrintAll, 0, 0, false, "", 1, nullptr, nullptr, 0));
    EXPECT_FALSE(QFile::exists(pdf));

    // Printing a selection throws both for an empty selection and for no selection at all, before
    // any file exists.
    TElements none(&drawing.document);
    EXPECT_THROW(Print(TPrinterSettings::kPaperA4, false, tPrintSelection, &none), TPrintError);
    EXPECT_THROW(Print(TPrinterSettings::kPaperA4, false, tPrintSelection, nullptr), TPrintError);
    EXPECT_FALSE(QFile::exists(pdf));

    // A paper of no size.
    drawing.document.SetPrinterPaperWidth(0);
    // Paper 0 with a width of 0 gives a sheet of no size, which throws without creating the file.
    EXPECT_THROW(Print(0), TPrintError);
    EXPECT_FALSE(QFile::exists(pdf));
}

// A file named in the job's settings takes that job only, on its own paper.
TEST_F(ViewPrintTest, SettingsWithAFileSendThatJobThereAndTheNextWhereJobsWentBefore) {
    TPrinterSettings settings;
    settings.paperSize = TPrinterSettings::kPaperA5;
    settings.outputFile = dir.filePath("job.pdf").toStdString();
    drawing.document.SetPrintPaperSize(TPrinterSettings::kPaperA4);
    // The settings override both the printer's output file and the document's A4 for this job: A5
    // makes 4 sheets in job.pdf, and out.pdf is never made.
    ASSERT_TRUE(view.PrintOut(tPrintAll, 0, 0, false, "PDF", 1, nullptr, &settings, 0));
    EXPECT_EQ(PdfPages(ReadAll(dir.filePath("job.pdf"))), 4);
    EXPECT_FALSE(QFile::exists(pdf));

    // The next job without settings returns to out.pdf on the document's A4, while job.pdf keeps
    // its 4 sheets.
    ASSERT_TRUE(Print(TPrinterSettings::kPaperA4));
    EXPECT_EQ(Pages(), 1);
    EXPECT_EQ(PdfPages(ReadAll(dir.filePath("job.pdf"))), 4);

    // A file that cannot be opened says so and leaves the printer as it was.
    settings.outputFile = dir.filePath("no folder/job.pdf").toStdString();
    try {
        // This call must throw TPrintError for the missing folder; reaching the next line means it
        // did not.
        view.PrintOut(tPrintAll, 0, 0, false, "PDF", 1, nullptr, &settings, 0);
        ADD_FAILURE() << "printed into a missing folder";
    } catch (const TPrintError& e) {
        EXPECT_EQ(std::string(e.what()), "The PDF file " + settings.outputFile + " cannot be written");
    }
    // After the failed job the printer's device still writes to out.pdf.
    EXPECT_EQ(view.GetPrinter().Device().outputFileName(), pdf);
}

TEST_F(ViewPrintTest, WholePagePrintsWhereTheOriginPutsIt) {
    // The page moved away from the fixture's marks, with a mark of its own.
    view.SetOriginPoint(MakeCADPoint(300, 400));
    // SHIFTED is 300 and 400 mm from NORTHWEST, the same offset as the moved origin, so it lands
    // on the moved page while both fixture labels fall off it.
    Label("SHIFTED", 330, 685);
    ASSERT_TRUE(Print(TPrinterSettings::kPaperA4));
    EXPECT_EQ(Pages(), 1);
    const std::optional<QString> text = SheetText(1);
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed (Debian package poppler-utils)";
    EXPECT_TRUE(text->contains("SHIFTED")) << text->toStdString();
    EXPECT_FALSE(text->contains("NORTHWEST"));
    EXPECT_FALSE(text->contains("SOUTHEAST"));
}

TEST_F(ViewPrintTest, SelectionPrintsItsExtent) {
    TElements selection(&drawing.document);
    selection.Add(Label("ONLY", 100, 100));
    ASSERT_TRUE(Print(TPrinterSettings::kPaperA4, false, tPrintSelection, &selection));
    EXPECT_EQ(Pages(), 1);
    // Far apart at real size: more sheets than a print job should take.
    selection.Add(Label("FAR", 400000, 100));
    // 400000 mm is 400 m of paper between the two labels at real size, so the job throws instead
    // of printing.
    EXPECT_THROW(Print(TPrinterSettings::kPaperA4, false, tPrintSelection, &selection), TPrintError);
}

TEST_F(ViewPrintTest, MetafileShowsTheDrawing) {
    const QString converter = QStandardPaths::findExecutable("emf2svg-conv");
    if (converter.isEmpty())
        GTEST_SKIP() << "emf2svg-conv is not installed (Debian package emf2svg)";
    // Page and drawing go into EMF bytes. The only check is the converted SVG, which must hold the
    // sample's title text and at least one path.
    const QByteArray metafile = view.DrawToMetafile(pkPageAndDrawing, nullptr);
    QFile file(dir.filePath("page.emf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(metafile), metafile.size());
    file.close();
    ASSERT_TRUE(RunTool(converter, {"-i", file.fileName(), "-o", dir.filePath("page.svg")}));
    const QString svg = QString::fromUtf8(ReadAll(dir.filePath("page.svg")));
    EXPECT_TRUE(svg.contains("Clamping circuit"));
    EXPECT_TRUE(svg.contains("<path"));
}

TEST_F(ViewPrintTest, PageBitmapReadsBackAtFourPixelsPerMillimetre) {
    const QString python = "/usr/bin/python3";
    if (!QFile::exists(python) || QProcess::execute(python, {"-c", "import PIL"}) != 0)
        GTEST_SKIP() << "/usr/bin/python3 with PIL is not installed (Debian package python3-pil)";
    // The page and the drawing on it: 210 x 297 mm.
    const QString bmp = dir.filePath("page.bmp");
    // Four pixels a millimetre over the A4 page: 210 x 4 = 840 and 297 x 4 = 1188. PIL reads the
    // size from the saved file's header, apart from Qt.
    ASSERT_TRUE(view.DrawDocumentToBitmap().save(bmp));
    const QString script = "import sys; from PIL import Image; print('%d %d' % Image.open(sys.argv[1]).size)";
    const std::optional<QString> size = RunTool(python, {"-c", script, bmp});
    ASSERT_TRUE(size);
    EXPECT_EQ(size->trimmed(), "840 1188");
}

TEST_F(ViewPrintTest, ElementsBitmapFramesTheirJointExtent) {
    // Two small elements far apart: their joint extent, both shown.
    TElements two(&drawing.document);
    // Each polyline stores its start and then an offset. The lines run from (-310, -50) to (-290,
    // -60) and from (-160, -80) to (-140, -90), so their joint extent is 170 x 40 mm.
    two.Add(
        drawing.Add(Element(Shape<TPolyLineGeometry>({{-310, -50, 0}, {20, -10, 0}}), LineStyle(0)), drawing.layer));
    two.Add(
        drawing.Add(Element(Shape<TPolyLineGeometry>({{-160, -80, 0}, {20, -10, 0}}), LineStyle(0)), drawing.layer));
    const QImage elements = view.DrawToBitmap(pkElements, &two);
    ASSERT_EQ(elements.size(), QSize(170 * 4, 40 * 4));
    // Each line where it lies, ends at the picture's edges included.
    const QRect left = DarkArea(elements.copy(0, 0, 100, 160));
    const QRect right = DarkArea(elements.copy(580, 0, 100, 160));
    EXPECT_LE(left.left(), 1);
    EXPECT_EQ(left.top(), 0);
    EXPECT_NEAR(left.width(), 80, 2);
    EXPECT_NEAR(left.height(), 40, 2);
    EXPECT_NEAR(right.left(), 18, 2);
    EXPECT_NEAR(right.top(), 120, 2);
    EXPECT_GE(580 + right.right(), elements.width() - 4);
    EXPECT_GE(right.bottom(), elements.height() - 2);
}

TEST_F(ViewPrintTest, FarElementMakesNoGiantPicture) {
    TElements two(&drawing.document);
    two.Add(drawing.AddLine(0, drawing.layer));
    two.Add(drawing.AddLine(0, drawing.layer, 0, 1e6)); // a kilometre away
    // Every picture route throws TPictureError for the kilometre-wide extent, the document bitmap
    // too, since the far element widens the document's extent.
    EXPECT_THROW(view.DrawToBitmap(pkElements, &two), TPictureError);
    EXPECT_THROW(view.DrawToMetafile(pkElements, &two), TPictureError);
    EXPECT_THROW(view.DrawElementsToBitmap(two), TPictureError);
    // The far element counts in the document's extent too.
    EXPECT_THROW(view.DrawDocumentToBitmap(), TPictureError);
    EXPECT_THROW(view.DrawElementsToGraphic(two, 100000, 100000), TPictureError);

    // An empty list has no extent, so the bitmap and even a 32 x 32 graphic throw.
    TElements none(&drawing.document);
    EXPECT_THROW(view.DrawToBitmap(pkElements, &none), TPictureError);
    EXPECT_THROW(view.DrawElementsToGraphic(none, 32, 32), TPictureError);
}

TEST_F(ViewPrintTest, TemplatePictureFitsTheElement) {
    // 20 x 10 mm fitted as 21 x 11 mm into 32 x 32 pixels: 30 / 21 pixels a millimetre.
    TElement* box =
        drawing.Add(Element(Shape<TPolygonGeometry>({{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}}), LineStyle(0)),
                    drawing.layer);
    // At 30 / 21 ≈ 1.43 pixels a millimetre, the box gives about 28.6 x 14.3 dark pixels, centred
    // in the square.
    const QImage picture = view.DrawElementToBitmap(*box, 32, 32);
    ASSERT_EQ(picture.size(), QSize(32, 32));
    const QRect dark = DarkArea(picture);
    EXPECT_NEAR(dark.width(), 20 * 30 / 21.0, 1.5);
    EXPECT_NEAR(dark.height(), 10 * 30 / 21.0, 1.5);
    EXPECT_NEAR(dark.center().x(), 15.5, 1.5);
    EXPECT_NEAR(dark.center().y(), 15.5, 1.5);
}

TEST_F(ViewPrintTest, PicturesFrameArrowHeadsWhole) {
    // A 4 mm arrow whose head (size 30: 8 mm long, 7 mm wide) reaches 4 mm
    // behind the line's start and 3.5 mm to each side of it.
    auto style = LineStyle(0);
    style->GetLineProperties().SetArrowSize(30);
    TElement* arrow =
        drawing.Add(Element(Shape<TArrowHeadGeometry>({{0, 0, 0}, {4, 0, 0}}), std::move(style)), drawing.layer);

    // 9 x 8 mm fitted into 32 x 32 pixels: 30 / 9 pixels a millimetre.
    const QImage picture = view.DrawElementToBitmap(*arrow, 32, 32);
    // The head stays at least a pixel inside every edge: 8 x 30 / 9 ≈ 26.7 and 7 x 30 / 9 ≈ 23.3
    // pixels.
    const QRect dark = DarkArea(picture);
    EXPECT_GE(dark.left(), 1);
    EXPECT_GE(dark.top(), 1);
    EXPECT_LE(dark.right(), 30);
    EXPECT_LE(dark.bottom(), 30);
    EXPECT_NEAR(dark.width(), 8 * 30 / 9.0, 2);
    EXPECT_NEAR(dark.height(), 7 * 30 / 9.0, 2);

    // At real size, 4 pixels a millimetre.
    TElements list(&drawing.document);
    list.Add(arrow);
    // Both unscaled routes size the picture by the head, not by the 4 mm line: 8 x 7 mm gives 32 x
    // 28 pixels.
    EXPECT_EQ(view.DrawToBitmap(pkElements, &list).size(), QSize(8 * 4, 7 * 4));
    EXPECT_EQ(view.DrawElementsToBitmap(list).size(), QSize(8 * 4, 7 * 4));
}

// Every dark pixel of one picture has a dark pixel of the other next to it, both ways.
void ExpectSameWithinAPixel(const QImage& a, const QImage& b) {
    ASSERT_EQ(a.size(), b.size());
    // Points outside the picture count as light, so edge pixels never read past the bounds; a grey
    // value below 128 counts as dark.
    const auto dark = [](const QImage& image, int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128;
    };
    const auto darkNear = [&](const QImage& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dark(image, x + dx, y + dy))
                    return true;
        return false;
    };
    int darkPixels = 0;
    int strays = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            darkPixels += dark(a, x, y);
            // A pixel fails only when it is dark in one picture and the 3 x 3 block around it in
            // the other has no dark pixel, which allows one-pixel shifts between curve and
            // polyline rendering.
            if ((dark(a, x, y) && !darkNear(b, x, y)) || (dark(b, x, y) && !darkNear(a, x, y))) {
                // Only the first five strays are reported, though all of them are counted.
                if (++strays <= 5)
                    ADD_FAILURE() << "the pictures differ at " << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(strays, 0);
    // Requires some ink, so two blank pictures cannot pass.
    EXPECT_GT(darkPixels, 0);
}

TEST_F(ViewPrintTest, ArcsPrintAsTheirPolylinesShowThem) {
    // The point at the given degrees on a circle, counted counter-clockwise from the x axis.
    const auto at = [](double cx, double cy, double r, double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return TCADPoint{cx + r * std::cos(a), cy + r * std::sin(a), 0};
    };
    struct Arc {
        const char* what;
        TCADPoint start, via, end;
    };
    const Arc arcs[] = {
        {"hop over a line", {20, 40, 0}, {25, 45, 0}, {30, 40, 0}},
        {"hop under a line", {50, 40, 0}, {55, 35, 0}, {60, 40, 0}},
        {"three quarters, counter-clockwise", at(100, 60, 20, 0), at(100, 60, 20, 135), at(100, 60, 20, 270)},
        {"a quarter, clockwise", at(150, 60, 20, 0), at(150, 60, 20, -45), at(150, 60, 20, -90)},
        {"too short to tell its ends apart", at(100, 85, 5, 90), at(100, 85, 5, 90.05), at(100, 85, 5, 90.1)},
        {"ends and middle on a line", {20, 90, 0}, {25, 90, 0}, {30, 90, 0}},
        {"nearly a whole circle", at(150, 95, 6, 80), at(150, 95, 6, -90), at(150, 95, 6, 100)},
    };
    std::vector<std::pair<TElement*, TCADArrayPoint>> added;
    for (const Arc& arc : arcs) {
        // An arc stores its start and then the middle and end as offsets from it, the same form
        // ArcToPolyLine reads below.
        const TCADArrayPoint stored{arc.start,
                                    {arc.via.X - arc.start.X, arc.via.Y - arc.start.Y, 0},
                                    {arc.end.X - arc.start.X, arc.end.Y - arc.start.Y, 0}};
        added.emplace_back(drawing.Add(Element(Shape<TArcGeometry>(stored), LineStyle(0)), drawing.layer), stored);
    }
    ASSERT_TRUE(Print(TPrinterSettings::kPaperA4));
    const QString curves = dir.filePath("curves.pdf");
    // The curve print is moved aside so that the polyline print can reuse the fixture's output
    // path.
    ASSERT_TRUE(QFile::rename(pdf, curves));
    // The same arcs as the one-degree polylines that screens paint.
    for (auto& [element, stored] : added)
        element->SetGeometry(Shape<TPolyLineGeometry>(ArcToPolyLine(stored, 1)));
    ASSERT_TRUE(Print(TPrinterSettings::kPaperA4));

    const QString info = QStandardPaths::findExecutable("pdfinfo");
    if (info.isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed (Debian package poppler-utils)";
    const std::optional<QString> described = RunTool(info, {curves});
    ASSERT_TRUE(described);
    // pdfinfo confirms that the curves printed as one A4 sheet before the pictures are compared.
    EXPECT_TRUE(described->contains(QRegularExpression("Pages:\\s+1\\n"))) << described->toStdString();
    EXPECT_TRUE(described->contains(QRegularExpression("Page size:.*\\(A4\\)"))) << described->toStdString();

    // 300 dots an inch: a pixel is 0.085 mm; lines are not smoothed.
    const QImage withCurves = SheetPicture(curves, 300);
    const QImage withPolylines = SheetPicture(pdf, 300);
    ASSERT_FALSE(withCurves.isNull());
    ASSERT_FALSE(withPolylines.isNull());
    // Both sheets are rendered at the same resolution, so their sizes match and the comparison can
    // go pixel by pixel.
    ExpectSameWithinAPixel(withCurves, withPolylines);
}

} // namespace
