/*
 * Drives NextElementCode on a real drawing control. Each case clears the drawing, places sockets
 * carrying the given codes at top level, optionally groups two more, and compares the code
 * returned with the expected one.
 */
#include "ElementAccess.h"
#include "ElementCode.h"
#include "ShellFixture.h"

#include <QWidget>

#include <vector>

namespace zor::app::test {
namespace {

// A bare control whose top-level elements carry the codes a case asks for.
class ElementCodeTest : public MainWindowShellTest {
protected:
    ElementCodeTest() {
        // The control is created inside this shown widget of fixed size.
        container_.resize(400, 300);
        container_.show();
        host_.Create(&container_);
    }
    vecdraft::IVecdraft& Control() { return host_.Checked(); }

    com::ComPtr<vecdraft::IElement> Coded(const QString& code, double x = 10) {
        com::ComPtr<vecdraft::IElement> socket;
        Check(Control().DrawConnectorSocket({x, 10, 0}, socket.Put()));
        // The code is stored under the plain name "Code", the same name the cases pass to
        // NextElementCode.
        AddProperty(*PropertiesOf(*socket.Get()).Get(), QStringLiteral("Code"), code);
        return socket;
    }
    // Two coded elements joined into a group, which itself has no code.
    void CodedGroup(const QString& first, const QString& second) {
        const auto a = Coded(first, 50);
        const auto b = Coded(second, 60);
        Check(Control().Select(nullptr, vecdraft::saDeselectAll));
        Check(Control().Select(a.Get(), vecdraft::saSelect));
        Check(Control().Select(b.Get(), vecdraft::saSelect));
        // Combination joins the two selected sockets into a group, so their codes sit one level
        // down and no longer count.
        Check(Control().Combination());
    }

private:
    QWidget container_;
    TDrawingHost host_;
};

// With codes "C1", "C3", "C2" and "C1" asked, the highest C number is 3, so "C4" comes back. In
// the group case the top-level C2 counts while members C7 and C8 do not, giving "C3".
TEST_F(ElementCodeTest, TheNextCodeFollowsTheHighestNumberOfItsLetterAmongTopLevelElements) {
    struct Case {
        const char* name;
        std::vector<QString> codes;
        QString code, next;
        std::vector<QString> groupCodes = {};
    } const cases[] = {
        {"one more than the highest, whatever the order", {"C1", "C3", "C2"}, "C1", "C4"},
        {"an outer blank of the asked code is dropped", {"C1", "C3", "C2"}, " C1 ", "C4"},
        {"nothing in use keeps the code", {}, "C1", "C1"},
        {"a higher own number stays", {"C3"}, "C9", "C9"},
        {"an equal number counts", {"C9"}, "C9", "C10"},
        {"other letters and cases pass", {"B7", "c8"}, "C1", "C1"},
        {"an empty code", {"C1"}, "", ""},
        {"a blank code", {"C1"}, "   ", ""},
        {"codes whose rest is no whole number are passed over", {"Bx", "B1a", "B", "B-4", "B2"}, "B1", "B3"},
        {"an asked code without number is below every number", {"B0"}, "Bx", "B1"},
        {"the codes of group members do not count", {"C2"}, "C1", "C3", {"C7", "C8"}},
        {"numbers beyond 32 bits", {"B99999999999"}, "B1", "B100000000000"},
        {"a number whose next would overflow is passed over", {"B9223372036854775807", "B4"}, "B1", "B5"},
        {"a number beyond 64 bits is passed over", {"B99999999999999999999", "B4"}, "B1", "B5"},
        {"a non-ASCII first letter", {"Ä3", "A5"}, "Ä1", "Ä4"},
        {"a first letter of two UTF-16 units", {"\U0001D400" "6", "\U0001D401" "9"}, "\U0001D400" "1",
         "\U0001D400" "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New empties the drawing so that codes from an earlier case do not count.
        Check(Control().New());
        for (const QString& code : c.codes)
            Coded(code);
        if (!c.groupCodes.empty())
            CodedGroup(c.groupCodes[0], c.groupCodes[1]);
        EXPECT_EQ(NextElementCode(Control(), QStringLiteral("Code"), c.code), c.next);
    }
}

} // namespace
} // namespace zor::app::test
