/*
 * Turns the symbol module's library failures into one warning message and, where a pristine copy
 * exists, an offer to restore. Line words each failure in the current language, and CanTakeBack
 * decides which failures a pristine file could replace. OfferStarterLibrary asks Yes or No only
 * when something is replaceable. It then restores each such file and reopens it in the module, and
 * gathers what went wrong into one final error message.
 */
#include "StarterLibraryOffer.h"

#include "database/DMSymbol.h"
#include "database/LibraryRestore.h"
#include "language/LanguageKeys.h"
#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"

#include <QStringList>

namespace zor::app {

namespace fs = std::filesystem;

namespace {

QString Text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// The detail in parentheses after a space, or nothing when it is empty.
QString Detail(const TLibraryFailure& failure) {
    return failure.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(failure.detail);
}

// "<path> is ...", one line of the message.
QString Line(const TLibraryFailure& failure) {
    const QString path = Text(failure.path);
    std::error_code error;
    // error absorbs filesystem errors; an unreadable link target becomes an empty path text.
    switch (failure.fault) {
    case TLibraryFault::Missing:
        return LanguageMessage(LanguageKey::StarterLibMissing, {path});
    case TLibraryFault::DanglingLink:
        return LanguageMessage(LanguageKey::StarterLibDanglingLink, {path, Text(fs::read_symlink(failure.path, error))});
    case TLibraryFault::NotAFile:
        // Worded as a folder when the path is a directory, otherwise as "not a file".
        return LanguageMessage(fs::is_directory(failure.path, error) ? LanguageKey::StarterLibFolder
                                                                     : LanguageKey::StarterLibNotAFile,
                               {path});
    case TLibraryFault::Damaged:
        return LanguageMessage(LanguageKey::StarterLibDamaged, {path, Detail(failure)});
    case TLibraryFault::Busy:
        // A busy file's detail is passed as it is, without the parentheses that Detail adds.
        return LanguageMessage(LanguageKey::StarterLibBusy, {path, failure.detail});
    case TLibraryFault::Unreadable:
    // Unreadable, None and any unlisted value fall through to the generic unreadable line.
    case TLibraryFault::None:
        break;
    }
    return LanguageMessage(LanguageKey::StarterLibUnreadable, {path, Detail(failure)});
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
        // True only when pristineFolder holds a regular file under the library's name; a
        // filesystem error answers false.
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
    // With no failures, no message appears at all.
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
            // Set when a replaceable file still exists in place (anything but Missing), which adds
            // the KeptBeside sentence.
            keeps = keeps || failure.fault != TLibraryFault::Missing;
        }
    }
    // The opening sentence is singular or plural by failure count, followed by one line per
    // failure.
    QString text = LanguageMessage(failures.size() == 1 ? LanguageKey::StarterLibWorksWithoutOne
                                                        : LanguageKey::StarterLibWorksWithoutMany,
                                   {}) +
                   u'\n' + lines.join('\n');
    if (busy)
        text += u'\n' + LanguageMessage(LanguageKey::StarterLibBusyLater, {});
    if (replaceable.empty()) {
        // Nothing can be replaced, so the user gets a plain warning with no question.
        LangMessageDlg(text, caption, TMsgDlgType::mtWarning, {}, mbOK);
        return;
    }
    text += QStringLiteral("\n\n") + LanguageMessage(LanguageKey::StarterLibTakeBack, {names.join(QStringLiteral(", "))});
    if (keeps)
        text += u' ' + LanguageMessage(LanguageKey::StarterLibKeptBeside, {});
    // Any answer but Yes leaves every file untouched.
    if (LangMessageDlg(text, caption, TMsgDlgType::mtWarning, {}, mbYes | mbNo) != mrYes)
        return;
    QStringList errors;
    for (const TLibraryFailure& failure : replaceable) {
        const TLibraryRestore restore = RestoreStarterLibrary(dataFolder, pristineFolder, failure.file);
        // Every replaceable file is tried, even after one fails. A failed restore records its
        // error text; a restored file the module cannot open records a NoOpen line.
        if (!restore.restored)
            errors << restore.error;
        else if (!module.OpenDatabase(failure.file))
            errors << LanguageMessage(LanguageKey::StarterLibNoOpen, {Text(failure.path)});
    }
    // One error message lists every failure; full success shows nothing more.
    if (!errors.isEmpty())
        LangMessageDlg(LanguageMessage(LanguageKey::StarterLibNotTaken, {}) + u'\n' + errors.join('\n'), caption,
                       TMsgDlgType::mtError, {}, mbOK);
}

} // namespace zor::app
