#include "StarterLibraryOffer.h"

#include "database/DMSymbol.h"
#include "database/LibraryRestore.h"
#include "language/MessageDlg.h"

#include <QStringList>

namespace zor::app {

namespace fs = std::filesystem;

namespace {

QString Text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

QString Detail(const TLibraryFailure& failure) {
    return failure.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(failure.detail);
}

// "<path> is ...", one line of the message.
QString Line(const TLibraryFailure& failure) {
    const QString path = Text(failure.path);
    std::error_code error;
    switch (failure.fault) {
    case TLibraryFault::Missing:
        return path + QStringLiteral(" is missing.");
    case TLibraryFault::DanglingLink:
        return path + QStringLiteral(" is a link to %1, which does not exist.")
                          .arg(Text(fs::read_symlink(failure.path, error)));
    case TLibraryFault::NotAFile:
        return path + (fs::is_directory(failure.path, error) ? QStringLiteral(" is a folder, not a file.")
                                                             : QStringLiteral(" is not a plain file."));
    case TLibraryFault::Damaged:
        return path + QStringLiteral(" is damaged") + Detail(failure) + '.';
    case TLibraryFault::Busy:
        return path + QStringLiteral(" is in use: ") + failure.detail + '.';
    case TLibraryFault::Unreadable:
    case TLibraryFault::None:
        break;
    }
    return path + QStringLiteral(" cannot be read") + Detail(failure) + '.';
}

// Whether the starter library can take the file's place: not for a file
// another program holds or one the system will not let us read.
bool CanTakeBack(const TLibraryFailure& failure, const fs::path& pristineFolder) {
    switch (failure.fault) {
    case TLibraryFault::Missing:
    case TLibraryFault::DanglingLink:
    case TLibraryFault::NotAFile:
    case TLibraryFault::Damaged: {
        std::error_code error;
        return fs::is_regular_file(pristineFolder / LibraryFileName(failure.file), error);
    }
    case TLibraryFault::Busy:
    case TLibraryFault::Unreadable:
    case TLibraryFault::None:
        break;
    }
    return false;
}

} // namespace

void OfferStarterLibrary(TDMSymbol& module, const fs::path& dataFolder, const fs::path& pristineFolder,
                         const QString& caption) {
    const std::vector<TLibraryFailure> failures = module.Failures();
    if (failures.empty())
        return;
    QStringList lines;
    QStringList names;
    std::vector<TLibraryFailure> replaceable;
    bool busy = false;
    bool keeps = false;
    for (const TLibraryFailure& failure : failures) {
        lines << Line(failure);
        busy = busy || failure.fault == TLibraryFault::Busy;
        if (CanTakeBack(failure, pristineFolder)) {
            replaceable.push_back(failure);
            names << Text(failure.path.filename());
            keeps = keeps || failure.fault != TLibraryFault::Missing;
        }
    }
    QString text = (failures.size() == 1 ? QStringLiteral("The program works without this library file:\n")
                                         : QStringLiteral("The program works without these library files:\n")) +
                   lines.join('\n');
    if (busy)
        text += QStringLiteral("\nA file in use serves again at the next start after the other program lets go of it.");
    if (replaceable.empty()) {
        LangMessageDlg(text, caption, TMsgDlgType::mtWarning, {}, mbOK);
        return;
    }
    text += QStringLiteral("\n\nTake the starter library of the program folder back in place of %1?")
                .arg(names.join(QStringLiteral(", ")));
    if (keeps)
        text += QStringLiteral(" What is there now is kept beside it, its name ending in \".set-aside\".");
    if (LangMessageDlg(text, caption, TMsgDlgType::mtWarning, {}, mbYes | mbNo) != mrYes)
        return;
    QStringList errors;
    for (const TLibraryFailure& failure : replaceable) {
        const TLibraryRestore restore = RestoreStarterLibrary(dataFolder, pristineFolder, failure.file);
        if (!restore.restored)
            errors << restore.error;
        else if (!module.OpenDatabase(failure.file))
            errors << QStringLiteral("The starter library in %1 does not open either.").arg(Text(failure.path));
    }
    if (!errors.isEmpty())
        LangMessageDlg(QStringLiteral("The starter library was not taken back:\n") + errors.join('\n'), caption,
                       TMsgDlgType::mtError, {}, mbOK);
}

} // namespace zor::app
