/*
 * Keeps a process-wide list of registered lists: a registration adds its list on construction and
 * removes it on destruction.
 */
#include "language/ElementNameLists.h"

#include <algorithm>

namespace zor::app {

namespace {

std::vector<IElementNameList*>& Lists() {
    static std::vector<IElementNameList*> lists;
    return lists;
}

} // namespace

TElementNameListRegistration::TElementNameListRegistration(IElementNameList& list) : list_(list) {
    Lists().push_back(&list_);
}

TElementNameListRegistration::~TElementNameListRegistration() {
    auto& lists = Lists();
    lists.erase(std::find(lists.begin(), lists.end(), &list_));
}

// A copy, so callers hold a list unaffected by later registrations.
std::vector<IElementNameList*> ElementNameLists() {
    return Lists();
}

} // namespace zor::app
