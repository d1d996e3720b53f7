#pragma once

#include <QImage>
#include <QSize>

namespace zor::vecdraft {
class IElement;
class IVecdraft;
} // namespace zor::vecdraft

namespace zor::app {

// An element as the control renders it at size, through a picture file in a
// folder of this process's own that is gone when the call returns. A null
// image when the control cannot render it.
QImage ElementPicture(vecdraft::IVecdraft* control, vecdraft::IElement* element, QSize size);

} // namespace zor::app
