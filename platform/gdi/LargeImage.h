#pragma once

#include <QImage>

namespace zor::gdi {

// An image whose pixels lie in memory the system may back with huge pages.
// A picture the size of a screen spans a thousand small pages, and the first
// touch of each is a page fault: on a virtual machine that costs more than
// painting the picture. Small images are plain ones.
QImage LargeImage(const QSize& size, QImage::Format format);

} // namespace zor::gdi
