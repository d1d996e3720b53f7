/*
 * Presents Qt MIME data as a data object. The constructor offers one format for each MIME type the
 * registry knows, and RenderData copies that type's bytes into the medium on request. DataObjectOf
 * returns the existing data object when the MIME data was made from one in this process, instead
 * of wrapping it again.
 */
#include "dragdrop/MimeDataObject.h"

#include "dragdrop/DataObjectMimeData.h"
#include "dragdrop/FormatRegistry.h"

namespace zor::dragdrop {

MimeDataObject::MimeDataObject(const QMimeData* mime) : mime_(mime) {
    if (!mime)
        return;
    // MIME types the registry does not know give 0 and are not offered.
    for (const QString& type : mime->formats()) {
        const ClipFormat id = FormatRegistry::Instance().FromMime(type.toStdString());
        if (id != 0)
            SetData(FormatEtc{id, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, false);
    }
}

HRESULT MimeDataObject::RenderData(const FormatEtc& format, Medium& medium) {
    const QString type = QString::fromStdString(FormatRegistry::Instance().MimeOf(format.cfFormat));
    // mime_ is a QPointer and reads null once the MIME data is destroyed. The format stays
    // offered, but rendering it fails.
    if (!mime_ || type.isEmpty() || !mime_->hasFormat(type))
        return com::E_FAIL;
    const QByteArray bytes = mime_->data(type);
    medium.tymed = TYMED_HGLOBAL;
    medium.Bytes.assign(bytes.begin(), bytes.end());
    return com::S_OK;
}

std::shared_ptr<TDataObject> DataObjectOf(const QMimeData* mime) {
    if (const auto* own = dynamic_cast<const DataObjectMimeData*>(mime))
        return own->DataObject();
    return std::make_shared<MimeDataObject>(mime);
}

} // namespace zor::dragdrop
