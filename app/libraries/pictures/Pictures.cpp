#include "Pictures.h"

#include "PictureEngine.h"

#include <QFile>
#include <QHash>

static void InitPictureResource() {
    Q_INIT_RESOURCE(pictures);
}

namespace zor::app {

namespace {

QString FileOf(const QString& name) {
    static const bool done = (InitPictureResource(), true);
    (void)done;
    return QStringLiteral(":/pictures/%1.svg").arg(name);
}

} // namespace

bool HasPicture(const QString& name) {
    return !name.isEmpty() && QFile::exists(FileOf(name));
}

QIcon Picture(const QString& name) {
    // Kept to the end of the process: icons outlive the windows that show them.
    static auto* made = new QHash<QString, QIcon>;
    if (const auto found = made->constFind(name); found != made->constEnd())
        return *found;
    const QIcon icon = HasPicture(name) ? QIcon(new TPictureEngine(FileOf(name))) : QIcon();
    made->insert(name, icon);
    return icon;
}

} // namespace zor::app
