#pragma once

#include <QSet>
#include <QString>

#include <cstdint>
#include <vector>

namespace zor::app {

// The element-name list of one drawing window, as the language switch
// reaches it: entries named by the element ID they stand for.
class IElementNameList {
public:
    virtual ~IElementNameList() = default;
    // Names every entry whose element ID is among ids.
    virtual void RenameEntries(const QSet<std::int32_t>& ids, const QString& name) = 0;
};

// Registers a window's list for as long as the registration lives; the
// window holds one beside its list.
class TElementNameListRegistration {
public:
    explicit TElementNameListRegistration(IElementNameList& list);
    ~TElementNameListRegistration();
    TElementNameListRegistration(const TElementNameListRegistration&) = delete;
    TElementNameListRegistration& operator=(const TElementNameListRegistration&) = delete;

private:
    IElementNameList& list_;
};

// The registered lists, oldest first.
std::vector<IElementNameList*> ElementNameLists();

} // namespace zor::app
