/*
 * Carries out three hidden File commands on the current drawing's control. Saving goes through
 * SaveSymbolFiles, which has the control write an element's bitmap and data to side names made by
 * TSideFile and renames them onto the targets only after both writes succeed. One command saves
 * the first selected element under a chosen base name. Another saves every selected element in the
 * chosen file's folder, under a name from SymbolFileName. Import goes through ImportIntoCells,
 * which walks the page in a grid of cells with NextCell while the control's updates are held.
 */
#include "SymbolBatchCommands.h"

#include "CommandWorkspace.h"
#include "Commands.h"
#include "ElementAccess.h"
#include "FileDialogs.h"
#include "SelectionAccess.h"

#include "host/UpdateHold.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace zor::app {

using vecdraft::IVecdraft;

namespace {

// Cell pitch and the first cell's centre; the first centre sits half a cell in from the edge.
constexpr double kSymbolCell = 50;
constexpr double kFirstSymbolCell = 25;

// A name beside target that nothing else uses; removed unless taken by Commit.
class TSideFile {
public:
    // QTemporaryFile replaces the trailing XXXXXX with a unique suffix. Opening creates the file
    // so the name is reserved, and closing frees it for the control to write. Unless Commit
    // renames it away, QTemporaryFile's destructor removes it.
    explicit TSideFile(const QString& target) : file_(target + QStringLiteral(".XXXXXX")) {
        if (!file_.open())
            throw THostError("Cannot write " + QDir::toNativeSeparators(target).toStdString());
        file_.close();
    }
    QString Name() const { return file_.fileName(); }
    // std::filesystem::rename replaces an existing file at target, so an older symbol file is
    // swapped for the new one in one step.
    void Commit(const QString& target) {
        std::error_code error;
        std::filesystem::rename(Name().toStdString(), target.toStdString(), error);
        if (error)
            throw THostError("Cannot write " + QDir::toNativeSeparators(target).toStdString() + ": " + error.message());
    }

private:
    QTemporaryFile file_;
};

} // namespace

TSymbolBatchCommands::TSymbolBatchCommands(ICommandWorkspace& main) : QObject(&main.Window()), main_(main) {
    setObjectName(QStringLiteral("SymbolBatchCommands"));
    // Never offered: each runs only when its item is shown.
    for (const auto& [name, execute] :
         {std::pair{"N92", &TSymbolBatchCommands::N92Click}, std::pair{"N3", &TSymbolBatchCommands::N3Click},
          std::pair{"N4", &TSymbolBatchCommands::N4Click}}) {
        // Each handler calls its member through the captured member pointer on this object.
        main_.Commands().Handle(name, [this, execute] { (this->*execute)(); });
    }
}

// A cell is kept while its centre does not pass pageWidth: with pageWidth 210, x 180 becomes 230
// and wraps to x 25 one row down, while x 160 becomes 210 and stays in the row.
vecdraft::TxCADPoint TSymbolBatchCommands::NextCell(vecdraft::TxCADPoint centre, double pageWidth) {
    centre.x += kSymbolCell;
    if (pageWidth < centre.x) {
        centre.x = kFirstSymbolCell;
        centre.y += kSymbolCell;
    }
    return centre;
}

QString TSymbolBatchCommands::SymbolFileName(const QString& elementName) {
    // The file-name part alone, so that no name reaches outside the chosen folder.
    QString name = elementName.mid(elementName.lastIndexOf(QRegularExpression(QStringLiteral("[/\\\\]"))) + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.remove(dot, 4);
    return name;
}

void TSymbolBatchCommands::SaveSymbolFiles(IVecdraft& control, vecdraft::IElement& element, const QString& base) {
    const QString picture = base + QStringLiteral(".bmp");
    const QString data = base + QStringLiteral(".dat");
    TSideFile pictureSide(picture);
    TSideFile dataSide(data);
    // Both are written to the side names first; when Check stops on either write, the targets are
    // untouched and both side files are removed as pictureSide and dataSide go out of scope.
    Check(control.SaveElementToBmp(&element, Wide(pictureSide.Name()), 32, 32));
    Check(element.SaveToFile(Wide(dataSide.Name())));
    dataSide.Commit(data);
    pictureSide.Commit(picture);
}

void TSymbolBatchCommands::ImportIntoCells(IVecdraft& control, const QStringList& files) {
    // Painted once, after the last file; the hold ends on an error too.
    const vecdraft::TUpdateHold hold(control);
    Check(hold.Begun());
    // The control's centre starts at the first cell and is moved on after each import, so each
    // file's import starts from its own cell.
    Check(control.put_Center({kFirstSymbolCell, kFirstSymbolCell, 0}));
    double pageWidth = 0;
    Check(control.get_PageWidth(&pageWidth));
    for (const QString& file : files) {
        Check(control.ImportDXF(Wide(file)));
        vecdraft::TxCADPoint centre{};
        Check(control.get_Center(&centre));
        Check(control.put_Center(NextCell(centre, pageWidth)));
    }
    // Fit runs once, after the whole batch.
    Check(control.Fit());
}

void TSymbolBatchCommands::N92Click() {
    // The file dialog is shown before the drawing is checked, so with no drawing open the chosen
    // name is dropped.
    const QString name = FileDialogs().SaveFileName(&main_.Window(), QString(), QString(), QString());
    IVecdraft* control = main_.CurrentDrawingControl();
    if (name.isEmpty() || !control)
        return;
    const com::ComPtr<vecdraft::IElements> selection = SelectionOf(*control);
    // Only the first selected element is saved; base gets ".bmp" and ".dat" appended.
    if (CountOf(*selection.Get()) > 0)
        SaveSymbolFiles(*control, *ItemOf(*selection.Get(), 0).Get(), name);
}

void TSymbolBatchCommands::N3Click() {
    const QStringList files = FileDialogs().OpenFileNames(&main_.Window(), QStringLiteral("dxf (*.dxf)"));
    if (IVecdraft* control = main_.CurrentDrawingControl(); control && !files.isEmpty())
        ImportIntoCells(*control, files);
}

void TSymbolBatchCommands::N4Click() {
    const QString chosen = FileDialogs().SaveFileName(&main_.Window(), QString(), QString(), QString());
    IVecdraft* control = main_.CurrentDrawingControl();
    if (chosen.isEmpty() || !control)
        return;
    // Only the chosen file's folder is used. Each element's own name gives its files, so for two
    // elements with the same file name, the later one's files replace the earlier one's.
    const QDir folder = QFileInfo(chosen).absoluteDir();
    const com::ComPtr<vecdraft::IElements> selection = SelectionOf(*control);
    for (std::int32_t i = 0; i < CountOf(*selection.Get()); ++i) {
        const com::ComPtr<vecdraft::IElement> element = ItemOf(*selection.Get(), i);
        com::BString elementName;
        Check(element->get_Name(&elementName));
        const QString name = SymbolFileName(QString::fromStdU16String(elementName));
        if (!name.isEmpty())
            SaveSymbolFiles(*control, *element.Get(), folder.filePath(name));
    }
}

} // namespace zor::app
