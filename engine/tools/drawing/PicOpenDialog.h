#pragma once

#include "model/ole/FileChooser.h"

#include <QString>

class QWidget;

namespace zor {

// The picture file dialog, modal to its owner (the view). Its filters list
// BMP and JPEG files, upper-case extensions too, as cameras and older
// systems write them.
class TPicOpenDialog final : public IFileChooser {
public:
    explicit TPicOpenDialog(QWidget* owner) : owner_(owner) {}

    std::optional<std::string> ChooseFileToOpen(const std::string& title) override;

    static QString Filter();

private:
    QWidget* owner_;
};

} // namespace zor
