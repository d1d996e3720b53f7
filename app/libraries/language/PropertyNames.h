#pragma once

#include <QString>
#include <QStringList>

namespace zor::app {

// The standard properties every element of a drawing carries, named in the
// language by GPropertyCode and its siblings.
enum class TStandardProperty { Code, Name, Model, Comment, SymbolID };

// The language's name of a standard property.
QString LanguagePropertyName(TStandardProperty property);

// The name after the rename pairs (old name, new name, old name, ...): the
// first pair whose old name equals name exactly gives the new name, which is
// looked up again; a name met before ends the chain.
QString LookupChildKeyValue(const QStringList& renamePairs, const QString& name);

// A drawing window's own property-name lists. The names a drawing uses are
// the language's names after its own renames, so a rename in one drawing
// never reaches another, nor the language's globals.
class TPropertyNameLists {
public:
    QStringList Added;    // extra names every new element receives
    QStringList Deleted;
    QStringList Renamed;  // pairs: old name, then new name
    QStringList ReadOnly;

    QString Lookup(const QString& name) const { return LookupChildKeyValue(Renamed, name); }
    // The name this drawing uses for a standard property.
    QString Effective(TStandardProperty property) const { return Lookup(LanguagePropertyName(property)); }
};

} // namespace zor::app
