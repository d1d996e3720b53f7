/*
 * Tests how renamed property names are looked up: a flat list is read as old and new pairs and
 * followed from name to name, and each name list renames only for itself while the language's own
 * name stays as it was.
 */
#include "language/LanguageStrings.h"
#include "language/PropertyNames.h"

#include <gtest/gtest.h>

namespace zor::app {
namespace {

TEST(PropertyNamesTest, ARenameIsFollowedAlongItsChainAndStopsOnACycle) {
    struct Case {
        const char* name;
        QStringList pairs;
        QString asked, effective;
    } const cases[] = {
        {"no pairs", {}, "Code", "Code"},
        {"one pair", {"Code", "Kennung"}, "Code", "Kennung"},
        {"the first pair counts", {"Code", "A", "Code", "B"}, "Code", "A"},
        {"a chain", {"Code", "A", "A", "B"}, "Code", "B"},
        {"exact comparison", {"code", "A"}, "Code", "Code"},
        {"a new name is not an old one", {"X", "Code", "Code", "Y"}, "Code", "Y"},
        {"a cycle ends at its last new name", {"Code", "A", "A", "Code"}, "Code", "A"},
        {"a name renamed to itself", {"Code", "Code"}, "Code", "Code"},
        {"a last entry without a partner", {"Name", "N", "Code"}, "Code", "Code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row names itself in the trace. Rows cover chains, the first matching pair winning,
        // case-sensitive matching, cycles, and an odd last entry, which is ignored.
        EXPECT_EQ(LookupChildKeyValue(c.pairs, c.asked), c.effective);
    }
}

TEST(PropertyNamesTest, EachListRenamesOnlyForItselfAndLeavesTheLanguageAlone) {
    const QString code = GPropertyCode;
    TPropertyNameLists first, second;
    first.Renamed = QStringList{code, QStringLiteral("Kennung")};
    EXPECT_EQ(first.Effective(TStandardProperty::Code), QStringLiteral("Kennung"));
    // A list with no renames answers the language's own name.
    EXPECT_EQ(second.Effective(TStandardProperty::Code), code);
    EXPECT_EQ(GPropertyCode, code);
}

} // namespace
} // namespace zor::app
