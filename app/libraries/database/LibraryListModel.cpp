/*
 * Serves a fixed list of captions and rowids to a Qt view. A row's thumbnail is made on the first
 * DecorationRole request: the record is read through the reader, rendered with the control, and
 * cached by row number. Row numbers stay valid as cache keys because the list never changes after
 * construction.
 */
#include "database/LibraryListModel.h"

#include "typelib/VecdraftControl.h"

namespace zor::app {

TLibraryListModel::TLibraryListModel(std::vector<TLibraryListItem> items, TDataReader reader,
                                     vecdraft::IVecdraft* control, TLibraryBlob kind, QSize imageSize,
                                     QObject* parent)
    : QAbstractListModel(parent),
      items_(std::move(items)),
      reader_(std::move(reader)),
      control_(control),
      kind_(kind),
      imageSize_(imageSize) {}

TLibraryListModel::~TLibraryListModel() = default;

int TLibraryListModel::rowCount(const QModelIndex& parent) const {
    // A flat list, so only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant TLibraryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(items_.size()))
        return {};
    const TLibraryListItem& item = items_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return item.caption;
    case Qt::UserRole:
        return QVariant::fromValue<qint64>(item.rowId);
    case Qt::DecorationRole: {
        auto found = thumbnails_.find(index.row());
        if (found == thumbnails_.end()) {
            // With no reader the blob is empty, which renders as the blank image, and that blank
            // is cached like any other thumbnail.
            const QByteArray blob = reader_ ? reader_(item.rowId) : QByteArray();
            found = thumbnails_.insert(
                index.row(), QPixmap::fromImage(RenderLibraryPicture(control_.Get(), kind_, blob, imageSize_)));
        }
        return *found;
    }
    default:
        return {};
    }
}

std::int64_t TLibraryListModel::RowID(int row) const {
    return row >= 0 && row < static_cast<int>(items_.size()) ? items_[static_cast<std::size_t>(row)].rowId : -1;
}

} // namespace zor::app
