#pragma once

class QTreeWidget;
class QTreeWidgetItem;

namespace zor::vecdraft {
class IVecdraft;
}

namespace zor::app {

// The parts of a main window that a language switch translates; the
// switch from the splash, before a main window exists, has none.
class ILanguageSwitchHost {
public:
    virtual ~ILanguageSwitchHost() = default;
    // The control of the current drawing; null when no drawing is open.
    virtual vecdraft::IVecdraft* CurrentControl() = 0;
    virtual QTreeWidget* SymbolClassTree() = 0;
    virtual QTreeWidget* CircuitClassTree() = 0;
    // What choosing node in the symbol class tree does (it refills the symbol list);
    // node is null when the tree is empty.
    virtual void SymbolClassTreeChanged(QTreeWidgetItem* node) = 0;
    // Runs once the drawing has its label flags back; the symbol tool
    // rebuilds its part class tree here.
    virtual void AfterDrawingTranslated() = 0;
};

} // namespace zor::app
