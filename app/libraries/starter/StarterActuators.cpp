// Cylinders, rotary actuators, motors, grippers and the suction cup.
#include "starter/StarterBlocks.h"
#include "starter/StarterSymbolSets.h"

#include <cmath>
#include <numbers>

namespace zor::app::starter {

namespace {

// A cylinder's barrel runs from x -20 to 20 and y -5 to 10, its piston drawn
// retracted at x -10; the ports stand 5 mm below the barrel.
struct TCylinder {
    bool doubleActing = true;
    bool pull = false;       // single-acting: air retracts, the spring extends
    bool throughRod = false;
    int cushions = 0;        // adjustable end cushioning: 0, 1 (cap end) or 2
    bool magnet = false;     // a magnet on the piston for position sensors
    bool sensors = false;    // two position sensors drawn on the barrel
};

constexpr double kAxis = 2.5;

TSymbolDrawing Cylinder(const TCylinder& c) {
    TSymbolDrawing d;
    d.Box(P(0, kAxis), 20, 7.5);
    d.Line(P(-10, -5), P(-10, 10));
    d.Line(P(-10, kAxis), P(30, kAxis));
    if (c.throughRod)
        d.Line(P(-30, kAxis), P(-10, kAxis));
    if (c.magnet)
        d.Box(P(-10, kAxis), 1.5, 4.5);
    if (c.cushions >= 1) {
        // The cushioning spigot on the piston and the throttle's adjusting arrow.
        d.Box(P(-12.5, kAxis), 2.5, 2);
        Adjustable(d, P(-15, kAxis), 4.5);
    }
    if (c.cushions >= 2) {
        d.Box(P(-7.5, kAxis), 2.5, 2);
        Adjustable(d, P(15, kAxis), 4.5);
    }
    if (c.sensors)
        for (const double x : {-15.0, 15.0}) {
            d.Line(P(x, 10), P(x, 15));
            Diamond(d, P(x, 17.5), 2.5);
        }
    if (c.doubleActing) {
        NumberedPort(d, P(-15, -5), P(-15, -10), "A");
        NumberedPort(d, P(15, -5), P(15, -10), "B");
    } else if (c.pull) {
        Spring(d, P(-19.5, kAxis), P(-10.5, kAxis), 5, 5);
        NumberedPort(d, P(15, -5), P(15, -10), "B");
    } else {
        Spring(d, P(-8, kAxis), P(18, kAxis), 5, 7);
        NumberedPort(d, P(-15, -5), P(-15, -10), "A");
    }
    return d;
}

// Without a rod: the piston drives a slide on the barrel, through a slot or
// held by magnets across the wall.
TSymbolDrawing RodlessCylinder(bool magnetic) {
    TSymbolDrawing d;
    d.Box(P(0, kAxis), 20, 7.5);
    d.Line(P(0, -5), P(0, 10));
    d.Box(P(0, 15), 6, 2.5);
    if (magnetic) {
        d.Box(P(0, 8), 2, 1.5);
        d.Box(P(0, 11.5), 2, 1.5);
    } else {
        d.Line(P(-1, 10), P(-1, 12.5));
        d.Line(P(1, 10), P(1, 12.5));
    }
    NumberedPort(d, P(-15, -5), P(-15, -10), "A");
    NumberedPort(d, P(15, -5), P(15, -10), "B");
    return d;
}

// A curved arrow of rotation around centre, with heads at one or both ends.
void Rotation(TSymbolDrawing& d, TCADPoint centre, double radius, double a0, double a1, bool both) {
    Arc(d, centre, radius, a0 + (both ? 12 : 0), a1 - 12);
    const auto at = [&](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return P(centre.X + radius * std::cos(a), centre.Y + radius * std::sin(a));
    };
    d.Arrow(at(a1 - 12), at(a1));
    if (both)
        d.Arrow(at(a0 + 12), at(a0));
}

TSymbolDrawing RotaryActuator() {
    TSymbolDrawing d;
    Arc(d, P(0, 0), 10, 0, 180);
    d.Line(P(-10, 0), P(10, 0));
    Rotation(d, P(0, 0), 6, 35, 145, true);
    NumberedPort(d, P(-5, 0), P(-5, -10), "A");
    NumberedPort(d, P(5, 0), P(5, -10), "B");
    return d;
}

// The air motor: its inlets marked by open triangles pointing in, its shaft
// to the right with the direction of rotation.
TSymbolDrawing AirMotor(bool bothWays) {
    TSymbolDrawing d;
    d.Circle(P(0, 0), 7.5);
    Triangle(d, P(0, -2.5), 0, 1, 5, 3);
    if (bothWays)
        Triangle(d, P(0, 2.5), 0, -1, 5, 3);
    d.Line(P(7.5, 1), P(15, 1));
    d.Line(P(7.5, -1), P(15, -1));
    Rotation(d, P(11, 0), 4, -60, 60, bothWays);
    NumberedPort(d, P(0, -7.5), P(0, -15), "A");
    NumberedPort(d, P(0, 7.5), P(0, 15), "B");
    return d;
}

// A double-acting gripper: its body, and jaws that move apart and together
// in parallel or swing about a pivot.
TSymbolDrawing Gripper(bool angular) {
    TSymbolDrawing d;
    d.Box(P(0, 0), 12.5, 5);
    d.Line(P(0, -5), P(0, 5));
    for (const int side : {-1, 1}) {
        if (angular) {
            d.Line(P(side * 2, 5), P(side * 8, 15));
            d.Line(P(side * 8, 15), P(side * 5, 17));
        } else {
            d.Polyline({P(side * 8, 5), P(side * 8, 15), P(side * 4, 15)});
        }
    }
    if (angular)
        d.Circle(P(0, 5), 1);
    d.Arrow(P(-2, 10), P(-6, 10));
    d.Arrow(P(2, 10), P(6, 10));
    NumberedPort(d, P(-5, -5), P(-5, -10), "A");
    NumberedPort(d, P(5, -5), P(5, -10), "B");
    return d;
}

TSymbolDrawing SuctionCup() {
    TSymbolDrawing d;
    d.Polyline({P(-8, -5), P(-3, 0), P(3, 0), P(8, -5)});
    d.Line(P(-8, -5), P(8, -5));
    NumberedPort(d, P(0, 0), P(0, 10), "1");
    return d;
}

} // namespace

std::vector<TStarterSymbol> ActuatorSymbols() {
    const auto cylinder = [](const char* id, const char* key, const char* classId, TCylinder c) {
        return TStarterSymbol{id, key, "A1", classId, "", Cylinder(c)};
    };
    return {
        cylinder("CYL-SA-SR", "cyl_single", "C111", {.doubleActing = false}),
        cylinder("CYL-DA", "cyl_double", "C111", {}),
        cylinder("CYL-SA-PULL", "cyl_single_pull", "C112", {.doubleActing = false, .pull = true}),
        cylinder("CYL-SA-MAG", "cyl_single_magnet", "C112", {.doubleActing = false, .magnet = true}),
        cylinder("CYL-SA-SEN", "cyl_single_sensors", "C112", {.doubleActing = false, .magnet = true, .sensors = true}),
        cylinder("CYL-DA-C1", "cyl_double_cushion_one", "C113", {.cushions = 1}),
        cylinder("CYL-DA-C2", "cyl_double_cushion_both", "C113", {.cushions = 2}),
        cylinder("CYL-DA-MAG", "cyl_double_magnet", "C113", {.magnet = true}),
        cylinder("CYL-DA-MAG-C2", "cyl_double_magnet_cushion", "C113", {.cushions = 2, .magnet = true}),
        cylinder("CYL-DA-SEN", "cyl_double_sensors", "C113", {.magnet = true, .sensors = true}),
        cylinder("CYL-DA-TR", "cyl_through_rod", "C114", {.throughRod = true}),
        cylinder("CYL-DA-TR-C2", "cyl_through_rod_cushion", "C114", {.throughRod = true, .cushions = 2}),
        {"CYL-RL", "cyl_rodless", "A1", "C114", "", RodlessCylinder(false)},
        {"CYL-RL-MAG", "cyl_rodless_magnetic", "A1", "C114", "", RodlessCylinder(true)},
        {"ACT-ROT", "rotary_actuator", "A1", "C12", "", RotaryActuator()},
        {"ACT-MOT1", "air_motor_one", "A1", "C12", "", AirMotor(false)},
        {"ACT-MOT2", "air_motor_two", "A1", "C12", "", AirMotor(true)},
        {"ACT-GRP", "gripper_parallel", "A1", "C13", "", Gripper(false)},
        {"ACT-GRA", "gripper_angular", "A1", "C13", "", Gripper(true)},
        {"ACT-CUP", "suction_cup", "A1", "C13", "", SuctionCup()},
    };
}

} // namespace zor::app::starter
