#include "tools/drawing/PicOpenDialog.h"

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
    const QString path = QFileDialog::getOpenFileName(owner_, QString::fromStdString(title), {}, Filter());
    if (path.isEmpty())
        return std::nullopt;
    return QFile::encodeName(path).toStdString();
}

} // namespace zor
