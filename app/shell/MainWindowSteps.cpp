// Steps of the main window that belong to the library panes, the auto-save
// and the user library. Each is called in its place of the show (and the
// tree rebuild on a message); their bodies come with those parts, so until
// then a step does nothing.
#include "FrmMain.h"

namespace zor::app {

void TFrmMain::RebuildUserLibTree() {}

void TFrmMain::SetSymbolClassIcons() {}

void TFrmMain::FillSeriesList() {}

void TFrmMain::ArrangeLibraryLists() {}

void TFrmMain::LoadLibraryTrees() {}

void TFrmMain::SizeModelGrids() {}

void TFrmMain::StartAutoSaveTimer() {}

void TFrmMain::ShowAutoSaveState() {}

void TFrmMain::OfferCrashRecovery() {}

void TFrmMain::StartAutoBackup() {}

} // namespace zor::app
