#include "FrmMain.h"
#include "LibraryPanes.h"

#include "database/DMSymbol.h"
#include "dialogs/LanguageSet.h"

#include <QTreeWidget>

namespace zor::app {

// The part class tree takes the new language's class names; the parts list
// keeps its items, so the tree's change handler is not called.
void TFrmMain::AfterDrawingTranslated() {
    TLibraryPanes* panes = LibraryPanes();
    if (!panes || !panes->tvPartClass || !DMSymbol())
        return;
    QTreeWidget* tree = panes->tvPartClass;
    int index = 0;
    if (const QTreeWidgetItem* current = tree->currentItem())
        for (QTreeWidgetItemIterator it(tree); *it && *it != current; ++it)
            ++index;
    DMSymbol()->LoadPartClassTree(tree);
    QTreeWidgetItemIterator it(tree);
    for (int i = 0; *it && i < index; ++i)
        ++it;
    TFrmLanguageSet::ExpandNodeParents(*it);
}

} // namespace zor::app
