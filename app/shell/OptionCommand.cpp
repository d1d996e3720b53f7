#include "OptionCommand.h"

#include "EditCommands.h"
#include "FrmMain.h"
#include "ModalRunner.h"

#include "dialogs/Option.h"
#include "dialogs/OptionHost.h"
#include "settings/SettingsGlobals.h"

#include <memory>

namespace zor::app {

namespace {

// What the option dialog asks of the main window.
class TMainOptionHost final : public IOptionHost {
public:
    explicit TMainOptionHost(TFrmMain& main) : main_(main) {}
    void UpdateSpanLineButtons() override {
        if (TEditCommands* edit = main_.EditCommands())
            edit->UpdateSpanLineButtons();
    }
    void ShowAutoSaveState() override { main_.ShowAutoSaveState(); }
    void ApplySpanLineType() override {
        if (TEditCommands* edit = main_.EditCommands())
            edit->ApplySpanLineType();
    }
    void ApplyConnectorCodeVisibility() override {
        if (TEditCommands* edit = main_.EditCommands())
            edit->ApplyConnectorCodeVisibility();
    }

private:
    TFrmMain& main_;
};

} // namespace

void ActOptionExecute(TFrmMain& main) {
    // The settings objects live from start to end; without them there is nothing to set.
    if (!GVersion || !GCADInfo)
        return;
    TMainOptionHost host(main);
    const std::unique_ptr<TFrmOption> dialog(CreateForm<TFrmOption>(*GVersion, *GCADInfo, &host, &main));
    ModalDialogRunner().Run(*dialog);
}

} // namespace zor::app
