#include "dialogs/ElementPicture.h"

#include "typelib/VecdraftControl.h"

#include <QTemporaryDir>

namespace zor::app {

QImage ElementPicture(vecdraft::IVecdraft* control, vecdraft::IElement* element, QSize size) {
    if (!control || !element || size.isEmpty())
        return {};
    // Private and fresh each time: no fixed name in a shared folder that another user could plant.
    const QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString file = folder.filePath(QStringLiteral("element.bmp"));
    if (control->SaveElementToBmp(element, file.toStdU16String(), size.width(), size.height()) != com::S_OK)
        return {};
    return QImage(file);
}

} // namespace zor::app
