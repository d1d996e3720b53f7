#pragma once

#include "dragdrop/DataObject.h"

#include <QMimeData>

#include <memory>

namespace zor::dragdrop {

// The drag source's data as Qt carries it: each offered format under its MIME
// string, rendered by the data object when a target asks for it.
class DataObjectMimeData : public QMimeData {
public:
    explicit DataObjectMimeData(std::shared_ptr<TDataObject> data);

    const std::shared_ptr<TDataObject>& DataObject() const { return data_; }

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    // An empty value when the format is not offered or its rendering fails.
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::shared_ptr<TDataObject> data_;
};

} // namespace zor::dragdrop
