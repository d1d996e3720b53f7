#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace zor::app {

// An element's name as its drawing window noted it when the element came.
class TSymbolName {
public:
    TSymbolName(QString name, std::int32_t elementID) : name_(std::move(name)), elementID_(elementID) {}

    const QString& Name() const { return name_; }
    std::int32_t ElementID() const { return elementID_; }
    void SetName(const QString& name) { name_ = name; }

private:
    QString name_;
    std::int32_t elementID_;
};

// The names of one drawing window's elements, keyed by the element IDs of
// that drawing only. It only grows.
class TElementNameList {
public:
    void Append(QString name, std::int32_t elementID) { entries_.emplace_back(std::move(name), elementID); }
    // A plain shape's entry: no name, no element.
    void AppendEmpty() { Append({}, 0); }

    // The name of the first entry of the element; empty when there is none.
    QString NameOf(std::int32_t elementID) const {
        for (const TSymbolName& entry : entries_)
            if (entry.ElementID() == elementID)
                return entry.Name();
        return {};
    }

    std::vector<TSymbolName>& Entries() { return entries_; }
    const std::vector<TSymbolName>& Entries() const { return entries_; }

private:
    std::vector<TSymbolName> entries_;
};

} // namespace zor::app
