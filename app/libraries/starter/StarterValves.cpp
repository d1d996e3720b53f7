// Directional valves: positions of four modules square, the actuators
// stacked outwards beside the outer positions, and the table of every valve.
#include "starter/StarterBlocks.h"
#include "starter/StarterSymbolSets.h"

#include <sstream>

namespace zor::app::starter {

namespace {

// Half the side of one valve position. Position i is centred at x = (2i + 1) · 10, so positions
// span 0 to 20, 20 to 40 and 40 to 60, and the left actuators start at x = 0.
constexpr double kBoxHalf = 10;
// Length of the line from a slot on the box edge out to its port, which puts every port at y =
// ±15, on the port grid.
constexpr double kStub = 5;
// A blocked port: a stem into the position and a bar across its end.
constexpr double kBlockStem = 4;
// Half the length of the bar, so the bar is 5 wide.
constexpr double kBlockBar = 2.5;

// A slot "b0".."t2": its x offset in a position and whether it lies at the bottom.
struct TSlot {
    // −5, 0 or +5 from the position's centre for digits 0, 1 and 2. With centres at 10, 30 and 50,
    // every slot lands on a multiple of 5.
    double dx = 0;
    bool bottom = true;
};

// Accepts exactly a 'b' or 't' followed by 0, 1 or 2, and throws naming the row otherwise. For
// example, "t2" gives dx = (2 − 1) · 5 = 5 and bottom = false.
TSlot Slot(const std::string& name, const std::string& row) {
    if (name.size() != 2 || (name[0] != 'b' && name[0] != 't') || name[1] < '0' || name[1] > '2')
        throw TStarterError(row + ": unknown port slot \"" + name + "\"");
    return {(name[1] - '1') * 5.0, name[0] == 'b'};
}

// Draws one position's square, then reads its paths separated by whitespace. An empty text leaves
// just the square.
void DrawPosition(TSymbolDrawing& d, double cx, const std::string& paths, const std::string& row) {
    d.Box(P(cx, 0), kBoxHalf, kBoxHalf);
    std::istringstream in(paths);
    std::string path;
    while (in >> path) {
        const std::size_t arrow = path.find('>');
        // The '>' test comes first, so "b0>t1|" is taken as an arrow and its bad target is
        // rejected by Slot.
        if (arrow != std::string::npos) {
            const TSlot from = Slot(path.substr(0, arrow), row);
            const TSlot to = Slot(path.substr(arrow + 1), row);
            // Bottom slots start on the edge y = −10 and top slots on y = +10. For example,
            // "b1>t0" at cx = 10 runs from (10, −10) to (5, 10).
            d.Arrow(P(cx + from.dx, from.bottom ? -kBoxHalf : kBoxHalf), P(cx + to.dx, to.bottom ? -kBoxHalf : kBoxHalf));
        } else if (!path.empty() && path.back() == '|') {
            const TSlot slot = Slot(path.substr(0, path.size() - 1), row);
            const double edge = slot.bottom ? -kBoxHalf : kBoxHalf;
            // The stem goes 4 inwards from the edge: from −10 up to −6 at the bottom, or from 10
            // down to 6 at the top.
            const double bar = slot.bottom ? edge + kBlockStem : edge - kBlockStem;
            d.Line(P(cx + slot.dx, edge), P(cx + slot.dx, bar));
            d.Line(P(cx + slot.dx - kBlockBar, bar), P(cx + slot.dx + kBlockBar, bar));
        } else {
            // Any token with neither '>' nor a trailing '|' stops the build.
            throw TStarterError(row + ": unknown flow path \"" + path + "\"");
        }
    }
}

// Where and how one side's actuators are drawn. It is copied into DrawActuators so that edge can
// move outwards there while the caller's value stays put.
struct TActuatorPlace {
    double edge;  // where the actuator meets the valve (or the one inside it)
    int side;     // -1 on the left, +1 on the right
    std::string pilot;
    // The valve's position count, handed to Detent.
    int positions;
    std::string row;
};

double DrawActuator(TSymbolDrawing& d, const std::string& kind, const TActuatorPlace& at);

// The actuators of one side, inner first; the width they take.
double DrawActuators(TSymbolDrawing& d, const std::string& kinds, TActuatorPlace at) {
    double width = 0;
    std::istringstream in(kinds);
    std::string kind;
    // Splits "spring+solenoid" into "spring" then "solenoid". Each piece is drawn at the current
    // edge, and the edge then moves outwards by the width it used. On the left, the spring takes x
    // 0 to −10 and the solenoid −10 to −15, giving 15. An empty text yields no piece at all.
    while (std::getline(in, kind, '+')) {
        const double w = DrawActuator(d, kind, at);
        at.edge += at.side * w;
        width += w;
    }
    return width;
}

double DrawActuator(TSymbolDrawing& d, const std::string& kind, const TActuatorPlace& at) {
    // Maps a distance outwards from the edge to x, mirroring the left side. With edge 0 and side
    // −1, X(10) = −10. For a two-position valve's right side, edge 40 gives X(10) = 50.
    const auto X = [&](double u) { return at.edge + at.side * u; };
    const int side = at.side;
    const auto stem = [&](double length) { d.Line(P(X(0), 0), P(X(length), 0)); };
    // Each branch returns its width along the axis, which DrawActuators adds to move the next
    // actuator outwards.
    if (kind == "spring") {
        Spring(d, P(X(0), 0), P(X(10), 0), 4, 4);
        return 10;
    }
    if (kind == "air-spring") {
        // Return by air held behind a piston: the pilot's triangle and a spring.
        Triangle(d, P(X(0), 0), -side, 0, 4, 3);
        Spring(d, P(X(4), 0), P(X(10), 0), 3, 3);
        return 10;
    }
    if (kind == "button") {
        stem(5);
        // A bracket whose open side faces away from the valve, with the stem meeting its back.
        d.Polyline({P(X(8), -4), P(X(5), -4), P(X(5), 4), P(X(8), 4)});
        return 10;
    }
    if (kind == "mushroom") {
        stem(5);
        d.Line(P(X(5), -4), P(X(5), 4));
        // The arc's angle range is picked by side, so the head's shape mirrors between the left
        // and the right.
        Arc(d, P(X(5), 0), 4, side > 0 ? -90 : 90, side > 0 ? 90 : 270);
        // Detent gets the valve's position count, so it can differ between two- and three-position
        // valves.
        Detent(d, X(0.5), X(4.5), -5, at.positions);
        return 10;
    }
    if (kind == "lever" || kind == "lever-detent") {
        stem(5);
        d.Line(P(X(5), 0), P(X(9), 7));
        if (kind == "lever-detent")
            Detent(d, X(0.5), X(9.5), -5, at.positions);
        return 10;
    }
    if (kind == "roller" || kind == "idle-roller") {
        stem(5);
        d.Circle(P(X(8), 0), 3);
        // Works in one direction only: the stem folds away in the other.
        if (kind == "idle-roller")
            d.Line(P(X(1.5), -2.5), P(X(3.5), 2.5));
        return 10;
    }
    if (kind == "pedal") {
        // The foot plate, hinged at its lower end, across the stem's end.
        stem(6);
        d.Line(P(X(4), -5), P(X(8), 5));
        d.Circle(P(X(3.6), -6), 1);
        d.Line(P(X(8), 5), P(X(10), 5));
        return 10;
    }
    // The only actuator 5 wide rather than 10 or 20, so stacks that contain it end 5 further in.
    if (kind == "solenoid") {
        d.Box(P(X(2.5), 0), 2.5, 5);
        d.Line(P(X(0), -5), P(X(5), 5));
        return 5;
    }
    // 20 wide in all: the pilot box from 0 to 10, the solenoid from 10 to 15, and the override
    // from 15 to 19.
    if (kind == "solenoid-pilot" || kind == "solenoid-pilot-ext") {
        // The pilot stage beside the valve, the solenoid beyond it and the
        // manual override at the end.
        d.Box(P(X(5), 0), 5, 5);
        Triangle(d, P(X(1.5), 0), -side, 0, 4.5, 2.5);
        d.Box(P(X(12.5), 0), 2.5, 5);
        d.Line(P(X(10), -5), P(X(15), 5));
        d.Line(P(X(15), 0), P(X(17), 0));
        d.Polyline({P(X(19), -2.5), P(X(17), -2.5), P(X(17), 2.5), P(X(19), 2.5)});
        if (kind == "solenoid-pilot-ext") {
            // Pilot air from outside below, its exhaust above.
            const std::string exhaust = "8" + at.pilot.substr(at.pilot.size() - 1);
            // Both ports sit 15 off the axis above the pilot box's centre, e.g. at x = −5 for the
            // inner left actuator, which is on the grid.
            NumberedPort(d, P(X(5), -5), P(X(5), -15), at.pilot, side, TLineKind::Dashed);
            NumberedPort(d, P(X(5), 5), P(X(5), 15), exhaust, side, TLineKind::Dashed);
        }
        return 20;
    }
    if (kind == "pilot") {
        Triangle(d, P(X(0), 0), -side, 0, 5, 3);
        d.Line(P(X(5), 0), P(X(10), 0), TLineKind::Dashed);
        d.Text(P(X(7.5), 3), at.pilot, 1.8, 1.5);
        // The pilot line's outer end becomes a named port, e.g. "14" at x = −10 on the left, so a
        // pilot line can be connected to it.
        d.Port(P(X(10), 0), at.pilot);
        return 10;
    }
    if (kind.empty())
        return 0; // held by a detent on the other side: nothing drawn here
    throw TStarterError(at.row + ": unknown actuator \"" + kind + "\"");
}

// The families: their positions (actuated, then rest; or left, centre,
// right), their ports and the numbers of their pilots.
struct TFamily {
    // For two positions, the actuated one comes before the rest one. For three, the order is left,
    // centre, right, matching the rest index 1 that Row always sets.
    std::vector<std::string> positions;
    std::string ports;
    std::string leftPilot = "14";
    std::string rightPilot = "12";
};

// Port tables in DrawValve's slot=number form, placed on the rest position.
const std::string kFivePorts = "b0=5 b1=1 b2=3 t0=4 t2=2";
const std::string kFourPorts = "b0=1 b2=3 t0=4 t2=2";
const std::string kThreePorts = "b0=1 b2=3 t0=2";
const std::string kTwoPorts = "b1=1 t1=2";
// Both 5/2 positions: 1 goes to 4 and 2 to 3 with 5 blocked, then 1 goes to 2 and 4 to 5 with 3
// blocked. FiveThree puts a centre between them.
const std::vector<std::string> kFiveTwo = {"b1>t0 t2>b2 b0|", "b1>t2 t0>b0 b2|"};
const std::vector<std::string> kFourTwo = {"b0>t0 t2>b2", "b0>t2 t0>b2"};

// The 2/2 and 3/2 families name their left pilot "12" when closed at rest and "10" when open at
// rest. Their right pilot is empty because only springs go there.
const TFamily kTwoTwoClosed{{"b1>t1", "b1| t1|"}, kTwoPorts, "12", ""};
const TFamily kTwoTwoOpen{{"b1| t1|", "b1>t1"}, kTwoPorts, "10", ""};
const TFamily kThreeTwoClosed{{"b0>t0 b2|", "b0| t0>b2"}, kThreePorts, "12", ""};
const TFamily kThreeTwoOpen{{"b0| t0>b2", "b0>t0 b2|"}, kThreePorts, "10", ""};
// These two families keep the defaults "14" and "12".
const TFamily kFourTwoFamily{kFourTwo, kFourPorts};
const TFamily kFiveTwoFamily{kFiveTwo, kFivePorts};

// The centre goes at index 1, between the two 5/2 positions, which makes it the rest position.
TFamily FiveThree(const std::string& centre) {
    return {{kFiveTwo[0], centre, kFiveTwo[1]}, kFivePorts};
}
TFamily FourThree(const std::string& centre) {
    return {{kFourTwo[0], centre, kFourTwo[1]}, kFourPorts};
}

// One centre position, written as its five-port and four-port flow paths.
struct TCentre {
    const char* id;
    const char* nameKey;
    const char* five;
    const char* four;
};
// Each entry yields V53- and V43- symbols with its id, e.g. "V53-CC", and name keys such as
// "val_53+cc+...".
const TCentre kCentres[] = {
    {"CC", "cc", "b0| b1| b2| t0| t2|", "b0| b2| t0| t2|"},
    {"EC", "ec", "b1| t0>b0 t2>b2", "b0| t0>b2 t2>b2"},
    {"PC", "pc", "b1>t0 b1>t2 b0| b2|", "b0>t0 b0>t2 b2|"},
};

struct TValveSpec {
    std::string id;
    std::string nameKey;
    std::string left;
    std::string right;
};

// The rest position is fixed at index 1. This fits every family above, because each lists the rest
// position second.
TValveRow Row(const TValveSpec& spec, const TFamily& family) {
    // The rest position is the right one of two, the centre of three.
    return {spec.id,   spec.nameKey, family.positions, 1, spec.left, spec.right, family.ports, family.leftPilot,
            family.rightPilot};
}

// A bad row's TStarterError from DrawValve escapes here and stops the whole list. Every valve gets
// the code "V1" and an empty additional name.
void Add(std::vector<TStarterSymbol>& symbols, const TValveSpec& spec, const TFamily& family, const char* classId) {
    const TValveRow row = Row(spec, family);
    symbols.push_back({row.symbolId, row.nameKey, "V1", classId, "", DrawValve(row)});
}

} // namespace

// Draws the positions from left to right, then the actuators outwards from x = 0 and from x = 2 ·
// count · 10 (40 or 60), and last the ports, placed on the rest position only.
TSymbolDrawing DrawValve(const TValveRow& row) {
    TSymbolDrawing d;
    const int count = static_cast<int>(row.positions.size());
    // Only two or three positions can be drawn, and the rest index must point at one of them.
    if (count < 2 || count > 3 || row.restPosition < 0 || row.restPosition >= count)
        throw TStarterError(row.symbolId + ": a valve needs two or three positions and a rest position among them");
    for (int i = 0; i < count; ++i)
        DrawPosition(d, (2 * i + 1) * kBoxHalf, row.positions[static_cast<std::size_t>(i)], row.symbolId);
    // The initializer order is edge, side, pilot number, position count and row id, as in
    // TActuatorPlace.
    DrawActuators(d, row.left, {0, -1, row.leftPilot, count, row.symbolId});
    DrawActuators(d, row.right, {2 * count * kBoxHalf, +1, row.rightPilot, count, row.symbolId});
    // The rest position's centre, e.g. 30 for index 1. There, "t2=2" gives a port at (35, 15)
    // numbered "2", with its stub starting from (35, 10).
    const double rest = (2 * row.restPosition + 1) * kBoxHalf;
    std::istringstream in(row.ports);
    std::string port;
    while (in >> port) {
        const std::size_t equals = port.find('=');
        // A token without '=' stops the build, naming the symbol.
        if (equals == std::string::npos)
            throw TStarterError(row.symbolId + ": a port is named as slot=number, not \"" + port + "\"");
        const TSlot slot = Slot(port.substr(0, equals), row.symbolId);
        const double x = rest + slot.dx;
        const double edge = slot.bottom ? -kBoxHalf : kBoxHalf;
        NumberedPort(d, P(x, edge), P(x, slot.bottom ? edge - kStub : edge + kStub), port.substr(equals + 1));
    }
    return d;
}

// The valves in list order: 2/2, then 3/2 closed and open, then 4/2, 5/2, 5/3 and 4/3.
std::vector<TStarterSymbol> ValveSymbols() {
    std::vector<TStarterSymbol> s;
    // Each actuation with its return; the '+'-joined name keys make the names.
    Add(s, {"V22-NC-PB", "val_22+nc+act_button+ret_spring", "button", "spring"}, kTwoTwoClosed, "C211");
    Add(s, {"V22-NC-LEV", "val_22+nc+act_lever+ret_spring", "lever", "spring"}, kTwoTwoClosed, "C211");
    Add(s, {"V22-NC-LEVD", "val_22+nc+act_lever_detent", "lever-detent", ""}, kTwoTwoClosed, "C211");
    Add(s, {"V22-NC-RL", "val_22+nc+act_roller+ret_spring", "roller", "spring"}, kTwoTwoClosed, "C211");
    Add(s, {"V22-NC-IRL", "val_22+nc+act_idle_roller+ret_spring", "idle-roller", "spring"}, kTwoTwoClosed, "C211");
    Add(s, {"V22-NC-PED", "val_22+nc+act_pedal+ret_spring", "pedal", "spring"}, kTwoTwoClosed, "C211");
    Add(s, {"V22-NC-SOL", "val_22+nc+act_solenoid+ret_spring", "solenoid", "spring"}, kTwoTwoClosed, "C211");
    Add(s, {"V22-NC-SOLP", "val_22+nc+act_solenoid_pilot+ret_spring", "solenoid-pilot", "spring"}, kTwoTwoClosed,
        "C211");
    Add(s, {"V22-NC-PIL", "val_22+nc+act_pilot+ret_spring", "pilot", "spring"}, kTwoTwoClosed, "C211");
    Add(s, {"V22-NO-PB", "val_22+no+act_button+ret_spring", "button", "spring"}, kTwoTwoOpen, "C211");
    Add(s, {"V22-NO-RL", "val_22+no+act_roller+ret_spring", "roller", "spring"}, kTwoTwoOpen, "C211");
    Add(s, {"V22-NO-SOL", "val_22+no+act_solenoid+ret_spring", "solenoid", "spring"}, kTwoTwoOpen, "C211");
    Add(s, {"V22-NO-PIL", "val_22+no+act_pilot+ret_spring", "pilot", "spring"}, kTwoTwoOpen, "C211");

    // The pointer comparison picks NC or NO, e.g. id "V32-NC-PB" with key
    // "val_32+nc+act_button+ret_spring".
    for (const TFamily* family : {&kThreeTwoClosed, &kThreeTwoOpen}) {
        const std::string normal = family == &kThreeTwoClosed ? "NC" : "NO";
        const std::string key = "val_32+" + std::string(family == &kThreeTwoClosed ? "nc" : "no") + "+";
        const auto add = [&](const char* id, const char* keys, const char* left, const char* right) {
            Add(s, {"V32-" + normal + id, key + keys, left, right}, *family, "C212");
        };
        add("-PB", "act_button+ret_spring", "button", "spring");
        // Held by the detent, so nothing is drawn on the right.
        add("-EST", "act_mushroom_detent", "mushroom", "");
        add("-LEV", "act_lever+ret_spring", "lever", "spring");
        add("-LEVD", "act_lever_detent", "lever-detent", "");
        add("-RL", "act_roller+ret_spring", "roller", "spring");
        add("-IRL", "act_idle_roller+ret_spring", "idle-roller", "spring");
        add("-PED", "act_pedal+ret_spring", "pedal", "spring");
        add("-SOL", "act_solenoid+ret_spring", "solenoid", "spring");
        add("-SOLP", "act_solenoid_pilot+ret_spring", "solenoid-pilot", "spring");
        add("-PIL", "act_pilot+ret_spring", "pilot", "spring");
        // Only the closed-at-rest 3/2 valves get the air-spring return variants.
        if (family == &kThreeTwoClosed) {
            add("-PIL-AIR", "act_pilot+ret_air_spring", "pilot", "air-spring");
            add("-SOLP-AIR", "act_solenoid_pilot+ret_air_spring", "solenoid-pilot", "air-spring");
        }
    }

    // Builds ids such as "V42-PB-SPR" and keys such as "val_42+act_button+ret_spring".
    const auto four = [&](const char* id, const char* keys, const char* left, const char* right) {
        Add(s, {std::string("V42-") + id, std::string("val_42+") + keys, left, right}, kFourTwoFamily, "C213");
    };
    four("PB-SPR", "act_button+ret_spring", "button", "spring");
    four("LEV-SPR", "act_lever+ret_spring", "lever", "spring");
    four("LEV-DET", "act_lever_detent", "lever-detent", "");
    four("RL-SPR", "act_roller+ret_spring", "roller", "spring");
    four("SOL-SPR", "act_solenoid+ret_spring", "solenoid", "spring");
    four("SOL-SOL", "act_solenoid_double", "solenoid", "solenoid");
    four("SOLP-SPR", "act_solenoid_pilot+ret_spring", "solenoid-pilot", "spring");
    four("SOLP-SOLP", "act_solenoid_pilot_double", "solenoid-pilot", "solenoid-pilot");
    four("PIL-SPR", "act_pilot+ret_spring", "pilot", "spring");
    four("PIL-PIL", "act_pilot_double", "pilot", "pilot");

    const auto five = [&](const char* id, const char* keys, const char* left, const char* right) {
        Add(s, {std::string("V52-") + id, std::string("val_52+") + keys, left, right}, kFiveTwoFamily, "C214");
    };
    five("PB-SPR", "act_button+ret_spring", "button", "spring");
    five("LEV-SPR", "act_lever+ret_spring", "lever", "spring");
    five("LEV-DET", "act_lever_detent", "lever-detent", "");
    five("RL-SPR", "act_roller+ret_spring", "roller", "spring");
    five("IRL-SPR", "act_idle_roller+ret_spring", "idle-roller", "spring");
    five("PED-SPR", "act_pedal+ret_spring", "pedal", "spring");
    five("SOL-SPR", "act_solenoid+ret_spring", "solenoid", "spring");
    five("SOL-AIR", "act_solenoid+ret_air_spring", "solenoid", "air-spring");
    five("SOL-SOL", "act_solenoid_double", "solenoid", "solenoid");
    five("SOLP-SPR", "act_solenoid_pilot+ret_spring", "solenoid-pilot", "spring");
    five("SOLP-AIR", "act_solenoid_pilot+ret_air_spring", "solenoid-pilot", "air-spring");
    five("SOLP-SOLP", "act_solenoid_pilot_double", "solenoid-pilot", "solenoid-pilot");
    five("SOLX-SPR", "act_solenoid_pilot+ext_pilot+ret_spring", "solenoid-pilot-ext", "spring");
    five("SOLX-SOLX", "act_solenoid_pilot_double+ext_pilot", "solenoid-pilot-ext", "solenoid-pilot-ext");
    five("PIL-SPR", "act_pilot+ret_spring", "pilot", "spring");
    five("PIL-AIR", "act_pilot+ret_air_spring", "pilot", "air-spring");
    five("PIL-PIL", "act_pilot_double", "pilot", "pilot");

    // Three positions: the centre is the rest position.
    for (const TCentre& centre : kCentres) {
        // For example, id "V53-EC" with the key prefix "val_53+ec+".
        const std::string id = std::string("V53-") + centre.id;
        const std::string key = std::string("val_53+") + centre.nameKey + "+";
        const TFamily family = FiveThree(centre.five);
        // On each side the spring sits next to the valve and the solenoid beyond it, 15 wide in
        // all.
        Add(s, {id, key + "act_solenoid_double+ret_spring_centred", "spring+solenoid", "spring+solenoid"}, family, "C215");
        Add(s, {id + "-SOLP", key + "act_solenoid_pilot_double+ret_spring_centred", "spring+solenoid-pilot",
                "spring+solenoid-pilot"},
            family, "C215");
        Add(s, {id + "-PIL", key + "act_pilot_double+ret_spring_centred", "spring+pilot", "spring+pilot"}, family,
            "C215");
        // The lever sits outside the left spring, while the right has only a spring.
        Add(s, {id + "-LEV", key + "act_lever+ret_spring_centred", "spring+lever", "spring"}, family, "C215");
        Add(s, {id + "-LEVD", key + "act_lever_detent", "lever-detent", ""}, family, "C215");
    }
    // The four-port centres get just two variants each.
    for (const TCentre& centre : kCentres) {
        const std::string id = std::string("V43-") + centre.id;
        const std::string key = std::string("val_43+") + centre.nameKey + "+";
        const TFamily family = FourThree(centre.four);
        Add(s, {id, key + "act_solenoid_double+ret_spring_centred", "spring+solenoid", "spring+solenoid"}, family, "C215");
        Add(s, {id + "-LEV", key + "act_lever+ret_spring_centred", "spring+lever", "spring"}, family, "C215");
    }
    return s;
}

} // namespace zor::app::starter
