#include "tools/drawing/PicOpenDialog.h"

#include "folders/ChooserFolder.h"

#include <QFile>
#include <QFileDialog>

namespace zor {

QString TPicOpenDialog::Filter() {
    return QStringLiteral("All (*.jpg *.jpeg *.bmp *.JPG *.JPEG *.BMP);;"
                          "JPEG Image File (*.jpg *.JPG);;"
                          "JPEG Image File (*.jpeg *.JPEG);;"
                          "Bitmaps (*.bmp *.BMP)");
}

std::optional<std::string> TPicOpenDialog::ChooseFileToOpen(const std::string& title) {
    // One for every view: a picture is often taken from beside the last one.
    static TChooserFolder folder;
    const QString path =
        QFileDialog::getOpenFileName(owner_, QString::fromStdString(title), folder.Start(), Filter());
    if (path.isEmpty())
        return std::nullopt;
    folder.Chosen(path);
    return QFile::encodeName(path).toStdString();
}

} // namespace zor
