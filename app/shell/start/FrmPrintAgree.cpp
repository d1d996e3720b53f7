/*
 * Prints or previews picture parts on A4, one part per page. The painter maps a 794 by 1123
 * window, an A4 page at 96 pixels per inch, onto the printer's viewport. Parts drawn in screen
 * pixels therefore keep their size on paper.
 */
#include "FrmPrintAgree.h"

#include "ModalRunner.h"

#include "ini/IniFile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace zor::app {

namespace {

// The report's page and band in screen pixels (96 per inch).
constexpr QSize kPage(794, 1123);
// Each part's top left lands at (113, 39); a 1025-row part ends at row 1064, inside the band's
// 1045 rows.
constexpr QRect kBand(38, 39, 718, 1045);
constexpr int kImageLeft = 75;

} // namespace

TFrmPrintAgree::TFrmPrintAgree(const std::filesystem::path& dataFolder, QWidget* owner)
    : TGuardedConnects<QDialog>(owner), dataFolder_(dataFolder) {
    setObjectName(QStringLiteral("FrmPrintAgree"));
    QFont font(QStringLiteral("Arial"));
    setFont(font);
}

void TFrmPrintAgree::FormCreate() {
    // The font comes from System.ini's section for the default language; Arial is kept when no
    // FontName is set.
    const ini::IniFile system(dataFolder_ / "System.ini");
    const std::string language = system.ReadString("System", "DefaultLanguage", "English");
    QFont face = font();
    const std::string name = system.ReadString(language, "FontName", face.family().toStdString());
    face.setFamily(QString::fromStdString(name));
    setFont(face);
}

void TFrmPrintAgree::Print(QPrinter& printer) const {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&printer);
    // When the painter cannot start on the printer, nothing is drawn.
    if (!painter.isActive())
        return;
    const QRect target = painter.viewport();
    painter.setWindow(QRect(QPoint(0, 0), kPage));
    painter.setViewport(target);
    bool first = true;
    for (const QImage& part : parts_) {
        if (!first)
            printer.newPage();
        first = false;
        painter.drawImage(QPoint(kBand.left() + kImageLeft, kBand.top()), part);
    }
}

void TFrmPrintAgree::Preview() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    // Print runs each time the preview asks to repaint its pages.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { Print(*target); });
    ModalDialogRunner().Run(preview);
}

} // namespace zor::app
