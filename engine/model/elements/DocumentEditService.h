#pragma once

namespace zor {

class ITextMeasurer;

// The edit service attached to a document, as the model sees it: the editing
// layer implements it. Element kinds that need more of it (an embedded
// object's notices) extend this interface.
class IDocumentEditService {
public:
    virtual ~IDocumentEditService() = default;

    // The view that shows the document, handed to layouts as the view that asks
    // (they measure with the document's text measurer); none without a view.
    virtual ITextMeasurer* GetTextMeasurer() = 0;
};

} // namespace zor
