#pragma once

namespace zor::app {

// What the option dialog asks of the main window once the settings are
// written, so the open drawings and the tool buttons follow at once.
class IOptionHost {
public:
    virtual ~IOptionHost() = default;
    virtual void UpdateSpanLineButtons() = 0;
    virtual void ShowAutoSaveState() = 0;
    virtual void ApplySpanLineType() = 0;
    virtual void ApplyConnectorCodeVisibility() = 0;
};

} // namespace zor::app
