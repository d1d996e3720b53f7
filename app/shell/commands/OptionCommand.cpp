#include "OptionCommand.h"

#include "CommandWorkspace.h"
#include "ModalRunner.h"

#include "dialogs/Option.h"
#include "settings/SettingsGlobals.h"

#include <memory>

namespace zor::app {

void ActOptionExecute(ICommandWorkspace& main) {
    // The settings objects live from start to end; without them there is nothing to set.
    if (!GVersion || !GCADInfo)
        return;
    const std::unique_ptr<TFrmOption> dialog(
        CreateForm<TFrmOption>(*GVersion, *GCADInfo, &main.OptionHost(), &main.Window()));
    ModalDialogRunner().Run(*dialog);
}

} // namespace zor::app
