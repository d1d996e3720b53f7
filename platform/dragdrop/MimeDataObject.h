#pragma once

#include "dragdrop/DataObject.h"

#include <QPointer>

#include <memory>

class QMimeData;

namespace zor::dragdrop {

// Data that arrived as Qt MIME data (a drag from elsewhere, the clipboard)
// seen as a data object: it offers every registered format the MIME data
// carries, as a memory block.
class MimeDataObject : public TDataObject {
public:
    // mime may be null; it is not owned. When it goes away the data object
    // still offers its formats but renders none.
    explicit MimeDataObject(const QMimeData* mime);

protected:
    HRESULT RenderData(const FormatEtc& format, Medium& medium) override;

private:
    QPointer<const QMimeData> mime_;
};

// The data object behind MIME data: the source's own when the drag started in
// this process, else a MimeDataObject over it.
std::shared_ptr<TDataObject> DataObjectOf(const QMimeData* mime);

} // namespace zor::dragdrop
