#pragma once

#include <functional>
#include <initializer_list>

namespace zor::app {

class TCommand;
class TFrmMain;

// The main window's command of that name, made when it is not there yet, run
// by execute and linked to the menu items, buttons and context items named;
// an item the frame lacks is passed over.
TCommand& LinkCommand(TFrmMain& main, const char* name, std::initializer_list<const char*> items,
                      std::function<void()> execute);

} // namespace zor::app
