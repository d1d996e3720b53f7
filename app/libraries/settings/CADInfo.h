#pragma once

#include "ini/IniFile.h"

#include <filesystem>

namespace zor::app {

// Drawing and snapping settings in CAD.ini, section "CAD". Getters answer
// their defaults without the file; setters write at once and raise
// ini::IniError when they cannot. Snapping to connection points and to whole
// millimetres is read only.
class TCADInfo {
public:
    explicit TCADInfo(const std::filesystem::path& folder);

    // 0 set per connector, 1 all shown, 2 all hidden.
    int GetShowConnectorCodeType() const;
    bool GetShowGrid() const;
    bool GetShowRuler() const;
    bool GetSnapToConnectionPoint() const;
    bool GetSnapToGrid() const;
    bool GetSnapToMM() const;
    bool GetSnapToRuler() const;
    bool GetSnapToShapeVertex() const;
    bool GetSnapToShare() const;
    // 0 crossing lines cross, 1 they jump in an arc.
    int GetSpanLineType() const;

    void SetShowConnectorCodeType(int value);
    void SetShowGrid(bool value);
    void SetShowRuler(bool value);
    void SetSnapToGrid(bool value);
    void SetSnapToRuler(bool value);
    void SetSnapToShapeVertex(bool value);
    void SetSnapToShare(bool value);
    void SetSpanLineType(int value);

private:
    ini::IniFile ini_;
};

} // namespace zor::app
