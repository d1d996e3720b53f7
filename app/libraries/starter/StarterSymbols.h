#pragma once

#include "starter/StarterShapes.h"

#include <string>
#include <vector>

namespace zor::app::starter {

// One symbol of the starter library: where it is filed, what it is called
// (a key of the name table, or keys joined by '+' whose texts make the name
// in each language), its element code and its drawing.
struct TStarterSymbol {
    std::string symbolId;
    std::string nameKey;
    std::string code;
    std::string classId;
    std::string nameAdd; // the language-neutral additional name
    TSymbolDrawing drawing;
};

// Every symbol, in list order; TStarterError for a row naming an unknown
// body or actuator.
std::vector<TStarterSymbol> StarterSymbols();

// A directional valve: its positions' flow paths (one text a position, left
// to right; "b0>t0" an arrow from bottom slot 0 to top slot 0, "b1|" a
// blocked port), the position whose ports are drawn, and the actuators on the
// left and the right, stacked outwards with '+' ("spring", "air-spring",
// "button", "mushroom", "lever", "lever-detent", "roller", "idle-roller",
// "pedal", "solenoid", "solenoid-pilot", "solenoid-pilot-ext", "pilot"; empty
// for none).
struct TValveRow {
    std::string symbolId;
    std::string nameKey;
    std::vector<std::string> positions;
    int restPosition = 0;
    std::string left;
    std::string right;
    // The port numbers of the slots ("b1=1 t0=4 ..."), and of a pilot's port
    // on either side.
    std::string ports;
    std::string leftPilot = "14";
    std::string rightPilot = "12";
};
TSymbolDrawing DrawValve(const TValveRow& row);

} // namespace zor::app::starter
