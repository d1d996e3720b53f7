#include "language/PropertyNames.h"

#include "language/LanguageStrings.h"

#include <QSet>

namespace zor::app {

QString LanguagePropertyName(TStandardProperty property) {
    switch (property) {
    case TStandardProperty::Code:
        return GPropertyCode;
    case TStandardProperty::Name:
        return GPropertyName;
    case TStandardProperty::Model:
        return GPropertyModel;
    case TStandardProperty::Comment:
        return GPropertyComment;
    case TStandardProperty::SymbolID:
        return GPropertySymbolID;
    }
    return {};
}

namespace {

// The new name of the first pair renaming name; null when none does.
const QString* RenameOf(const QStringList& renamePairs, const QString& name) {
    for (qsizetype i = 0; i + 1 < renamePairs.size(); i += 2)
        if (renamePairs[i] == name)
            return &renamePairs[i + 1];
    return nullptr;
}

} // namespace

QString LookupChildKeyValue(const QStringList& renamePairs, const QString& name) {
    QString current = name;
    QSet<QString> seen{current};
    while (const QString* next = RenameOf(renamePairs, current)) {
        // A cycle (a to b, b to a) would never end: its last new name counts.
        if (seen.contains(*next))
            break;
        seen.insert(*next);
        current = *next;
    }
    return current;
}

} // namespace zor::app
