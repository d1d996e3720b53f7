#pragma once

#include "model/elements/DocumentEditService.h"
#include "model/ole/OleServices.h"

#include <cstdint>

namespace zor {

// What an embedded object's notices ask of the edit service that shows the
// object's element, beyond IDocumentEditService: the view's conversions, the
// updates after the element's shape changed, and the desktop that embedding
// and opening files needs.
class IOleEditService : public IDocumentEditService {
public:
    // The view's display scale (1 at 100 %).
    virtual double GetDisplayScale() const = 0;
    // A length in device pixels as world millimetres at the view's scale, and back.
    virtual double PixelsToWorld(std::int32_t pixels) const = 0;
    virtual std::int64_t WorldToPixels(double length) const = 0;
    // The selection's marks follow the changed element; the view repaints.
    virtual void RefreshSelectionMarks() = 0;
    virtual void Repaint() = 0;
    // Handed to the element's container when the service is set.
    virtual TOleServices GetOleServices() = 0;
};

} // namespace zor
