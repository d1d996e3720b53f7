// Steps of the main window that belong to the library panes and the user
// library. Each is called in its place of the show (and the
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

} // namespace zor::app
