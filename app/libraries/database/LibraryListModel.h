#pragma once

#include "database/LibraryPicture.h"

#include "com/ComPtr.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPixmap>

#include <cstdint>
#include <functional>
#include <vector>

namespace zor::vecdraft {
class IVecdraft;
}

namespace zor::app {

// An item of the circuit or parts list: its caption and the rowid by which
// its record is read again (the tables have no key of their own).
struct TLibraryListItem {
    QString caption;
    std::int64_t rowId = 0;
};

// The circuit or parts list as a view shows it. A thumbnail is drawn through
// the control when the view first asks for it (an item scrolled into sight)
// and kept; the record's data is read only then.
class TLibraryListModel : public QAbstractListModel {
public:
    using TDataReader = std::function<QByteArray(std::int64_t rowId)>;

    TLibraryListModel(std::vector<TLibraryListItem> items, TDataReader reader, vecdraft::IVecdraft* control,
                      TLibraryBlob kind, QSize imageSize, QObject* parent);
    ~TLibraryListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The rowid of an item (Qt::UserRole answers the same); -1 past the list.
    std::int64_t RowID(int row) const;
    // How many thumbnails have been drawn so far.
    int RenderedCount() const { return static_cast<int>(thumbnails_.size()); }

private:
    std::vector<TLibraryListItem> items_;
    TDataReader reader_;
    com::ComPtr<vecdraft::IVecdraft> control_;
    TLibraryBlob kind_;
    QSize imageSize_;
    mutable QHash<int, QPixmap> thumbnails_;
};

} // namespace zor::app
