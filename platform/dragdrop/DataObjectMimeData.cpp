/*
 * Presents a TDataObject to Qt as QMimeData. Clipboard format ids become MIME strings through the
 * format registry, and a requested MIME type is rendered as a memory block and copied into a
 * QByteArray.
 */
#include "dragdrop/DataObjectMimeData.h"

#include "dragdrop/FormatRegistry.h"

namespace zor::dragdrop {

DataObjectMimeData::DataObjectMimeData(std::shared_ptr<TDataObject> data) : data_(std::move(data)) {}

QStringList DataObjectMimeData::formats() const {
    QStringList mimes;
    try {
        for (const FormatEtc& format : data_->Formats()) {
            const QString mime = QString::fromStdString(FormatRegistry::Instance().MimeOf(format.cfFormat));
            // Formats with no MIME string are left out, and repeats of one MIME string appear
            // once.
            if (!mime.isEmpty() && !mimes.contains(mime))
                mimes.append(mime);
        }
    } catch (...) {
        // Qt asks from inside its event dispatch: an unreadable list offers nothing.
        mimes.clear();
    }
    return mimes;
}

bool DataObjectMimeData::hasFormat(const QString& mimeType) const {
    // The list is rebuilt from the data object on each call.
    return formats().contains(mimeType, Qt::CaseInsensitive);
}

QVariant DataObjectMimeData::retrieveData(const QString& mimeType, QMetaType) const {
    try {
        const ClipFormat id = FormatRegistry::Instance().FromMime(mimeType.toStdString());
        // Zero is taken as a MIME string the registry does not know.
        if (id == 0)
            return {};
        Medium medium;
        // Only the content aspect, no index and a memory block are asked for, so an offer in
        // another medium or aspect is refused by GetData's full-match rule.
        if (com::Failed(data_->GetData(FormatEtc{id, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, medium)) ||
            !(medium.tymed & TYMED_HGLOBAL))
            return {};
        return QByteArray(reinterpret_cast<const char*>(medium.Bytes.data()),
                          static_cast<qsizetype>(medium.Bytes.size()));
    } catch (...) {
        return {};
    }
}

} // namespace zor::dragdrop
