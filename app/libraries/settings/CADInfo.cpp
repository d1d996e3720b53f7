/*
 * Reads and writes the drawing and snapping settings as keys of section CAD in the folder's
 * CAD.ini. Each getter passes its own default for when the key or the file is absent, and each
 * setter writes its one key at once.
 */
#include "settings/CADInfo.h"

namespace zor::app {

namespace {

constexpr const char* kSection = "CAD";

} // namespace

TCADInfo::TCADInfo(const std::filesystem::path& folder) : ini_(folder / "CAD.ini") {}

int TCADInfo::GetShowConnectorCodeType() const {
    // 0 when nothing is stored, which the header gives as set per connector.
    return ini_.ReadInteger(kSection, "ShowConnectorCodeType", 0);
}
bool TCADInfo::GetShowGrid() const {
    return ini_.ReadBool(kSection, "ShowGrid", true);
}
bool TCADInfo::GetShowRuler() const {
    return ini_.ReadBool(kSection, "ShowRuler", true);
}
// The defaults differ by key: grid, ruler, shape vertex and share default to on, while connection
// point and millimetre snapping default to off.
bool TCADInfo::GetSnapToConnectionPoint() const {
    return ini_.ReadBool(kSection, "SnapToConnectionPoint", false);
}
bool TCADInfo::GetSnapToGrid() const {
    return ini_.ReadBool(kSection, "SnapToGrid", true);
}
bool TCADInfo::GetSnapToMM() const {
    return ini_.ReadBool(kSection, "SnapToMM", false);
}
bool TCADInfo::GetSnapToRuler() const {
    return ini_.ReadBool(kSection, "SnapToRuler", false);
}
bool TCADInfo::GetSnapToShapeVertex() const {
    return ini_.ReadBool(kSection, "SnapToShapeVertex", true);
}
bool TCADInfo::GetSnapToShare() const {
    return ini_.ReadBool(kSection, "SnapToShare", true);
}
int TCADInfo::GetSpanLineType() const {
    return ini_.ReadInteger(kSection, "SpanLineType", 0);
}

// This class has no setter for SnapToConnectionPoint or SnapToMM; those two keys are only read.
void TCADInfo::SetShowConnectorCodeType(int value) {
    ini_.WriteInteger(kSection, "ShowConnectorCodeType", value);
}
void TCADInfo::SetShowGrid(bool value) {
    ini_.WriteBool(kSection, "ShowGrid", value);
}
void TCADInfo::SetShowRuler(bool value) {
    ini_.WriteBool(kSection, "ShowRuler", value);
}
void TCADInfo::SetSnapToGrid(bool value) {
    ini_.WriteBool(kSection, "SnapToGrid", value);
}
void TCADInfo::SetSnapToRuler(bool value) {
    ini_.WriteBool(kSection, "SnapToRuler", value);
}
void TCADInfo::SetSnapToShapeVertex(bool value) {
    ini_.WriteBool(kSection, "SnapToShapeVertex", value);
}
void TCADInfo::SetSnapToShare(bool value) {
    ini_.WriteBool(kSection, "SnapToShare", value);
}
void TCADInfo::SetSpanLineType(int value) {
    ini_.WriteInteger(kSection, "SpanLineType", value);
}

} // namespace zor::app
