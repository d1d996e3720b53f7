/*
 * Holds the program-wide translated texts as globals, filled in one pass by LoadLanguageStrings
 * from a language file. The GPrev* globals keep the property names from before that pass, because
 * they are copied before the new names are read. The other functions open a file on each call to
 * read one key or fill a message, and two helpers split delimited fields and map colours to table
 * indices.
 */
#include "language/LanguageStrings.h"

#include "language/LanguageFile.h"
#include "language/SafeFormat.h"

#include <algorithm>

namespace zor::app {

// LanguageMessage reads this at each call, so it must name the language before any message is
// built.
QString GLanguageName;

QString GPropertyCode;
QString GPropertySymbolID;
QString GPropertyModel;
QString GPropertyName;
QString GPropertyComment;
QString GPropertyConnectorName;
std::array<QString, 7> GColorNames;
QString GLayerColorFirst;
std::array<QString, 4> GFontStyleNames;
std::array<QString, 11> GLineTypeNames;
QString GMsgInformation;
QString GMsgRestart;
QString GMsgCheckWEBLink;
QString GMsg061, GMsg063, GMsg064, GMsg065, GMsg066, GMsg071, GMsg072, GMsg074, GMsg075, GMsg076;
QString GMsgFileSizeOverFlow;
QString GMainTitle;

QString GPrevPropertyCode;
QString GPrevPropertySymbolID;
QString GPrevPropertyModel;
QString GPrevPropertyName;
QString GPrevPropertyComment;

void LoadLanguageStrings(const QString& languageName, const QString& propertySection) {
    // The copies must come before the reads below; loading the same language twice leaves the
    // GPrev* names equal to the current ones. GPropertyConnectorName has no previous copy.
    GPrevPropertyCode = GPropertyCode;
    GPrevPropertySymbolID = GPropertySymbolID;
    GPrevPropertyModel = GPropertyModel;
    GPrevPropertyName = GPropertyName;
    GPrevPropertyComment = GPropertyComment;

    const TLanguageFile file = TLanguageFile::Open(languageName);
    const std::string property = propertySection.toStdString();
    // Keeps the key's own key and fallback but reads them from propertySection; only the symbol ID
    // and connector name use it. The views point into property, which lives until the function
    // returns.
    const auto inProperty = [&](const TLanguageKey& key) {
        return file.Read(TLanguageKey{property, key.key, key.fallback});
    };
    namespace K = LanguageKey;
    GPropertyCode = file.Read(K::PropertyCode);
    GPropertySymbolID = inProperty(K::PropertySymbolID);
    GPropertyModel = file.Read(K::PropertyModel);
    GPropertyName = file.Read(K::PropertyName);
    GPropertyComment = file.Read(K::PropertyComment);
    GPropertyConnectorName = inProperty(K::PropertyConnectorName);
    GColorNames = {file.Read(K::Color1), file.Read(K::Color2), file.Read(K::Color3), file.Read(K::Color4),
                   file.Read(K::Color5), file.Read(K::Color6), file.Read(K::Color7)};
    GLayerColorFirst = file.Read(K::LayerColorFirst);
    GFontStyleNames = {file.Read(K::FontStyleBold), file.Read(K::FontStyleItalic), file.Read(K::FontStyleUnderLine),
                       file.Read(K::FontStyleStrikeOut)};
    GLineTypeNames = {file.Read(K::LSSolid),   file.Read(K::LsDot),     file.Read(K::LsHidden),
                      file.Read(K::LsDashed),  file.Read(K::LsDashDot), file.Read(K::LsCenter),
                      file.Read(K::LsDivide),  file.Read(K::LsPhantom), file.Read(K::LsBorder),
                      file.Read(K::LsBYBLOCK), file.Read(K::LsBYLAYER)};
    GMsgInformation = file.Read(K::MSGInformation);
    GMsgRestart = file.Read(K::MSGRestart);
    GMsgCheckWEBLink = file.Read(K::MSGCheckWEBLink);
    GMsg061 = file.Read(K::MSG061);
    GMsg063 = file.Read(K::MSG063);
    GMsg064 = file.Read(K::MSG064);
    GMsg065 = file.Read(K::MSG065);
    GMsg066 = file.Read(K::MSG066);
    GMsg071 = file.Read(K::MSG071);
    GMsg072 = file.Read(K::MSG072);
    GMsg074 = file.Read(K::MSG074);
    GMsg075 = file.Read(K::MSG075);
    GMsg076 = file.Read(K::MSG076);
    GMsgFileSizeOverFlow = file.Read(K::MSGFileSizeOverFlow);
    GMainTitle = file.Read(K::MainTitle);
}

// Opens the file anew on every call.
QString ReadLanguageString(const QString& languageName, const TLanguageKey& key) {
    return TLanguageFile::Open(languageName).Read(key);
}

QString LanguageMessage(const TLanguageKey& key, const QStringList& arguments) {
    return FormatLanguageText(TLanguageFile::Open(GLanguageName).Read(key), arguments);
}

// For " a;;b " the trimmed text is "a;;b": n = 2 gives "" (start and end both 2), n = 3 gives "b"
// (no further delimiter, so mid to the end), and n = 4 gives empty because the search fails before
// reaching field 4. The fields themselves are not trimmed.
QString GetDelimitedField(const QString& text, QChar delimiter, int n) {
    if (n < 1)
        return {};
    const QString fields = text.trimmed();
    qsizetype start = 0;
    for (int field = 1;; ++field) {
        const qsizetype end = fields.indexOf(delimiter, start);
        if (field == n)
            return fields.mid(start, end < 0 ? -1 : end - start);
        if (end < 0)
            return {};
        start = end + 1;
    }
}

// A linear search, so a repeated value would map to its first index.
int ColorToIndex(std::uint32_t colour) {
    const auto found = std::find(GColorTable.begin(), GColorTable.end(), colour);
    return found == GColorTable.end() ? 0 : static_cast<int>(found - GColorTable.begin());
}

} // namespace zor::app
