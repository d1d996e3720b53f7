#include "FrmMain.h"
#include "LibraryPanes.h"

#include "database/DMSymbol.h"
#include "database/LibraryClassTree.h"
#include "dialogs/LanguageSet.h"

#include <QSignalBlocker>
#include <QTreeWidget>

namespace zor::app {

// The part classes in the new language, the chosen node's place shown again.
// Its change handler is not run: the parts list keeps its items.
void TFrmMain::RebuildPartClassTree() {
    QTreeWidget* tree = libraryPanes_ ? libraryPanes_->tvPartClass : nullptr;
    if (!tree || !dmSymbol_)
        return;
    const int index = tree->currentItem() ? AbsoluteIndex(*tree, tree->currentItem()) : 0;
    const QSignalBlocker quiet(tree);
    dmSymbol_->LoadPartClassTree(tree);
    TFrmLanguageSet::ExpandNodeParents(ItemAtAbsoluteIndex(*tree, index));
}

void TFrmMain::AfterDrawingTranslated() {
    RebuildPartClassTree();
}

} // namespace zor::app
