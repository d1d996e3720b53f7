#pragma once

#include <cstdint>
#include <string>

namespace zor {

// The captions of undo steps, as the host shows them in its undo and redo
// lists. An added element's step is Add and the caption of what it adds.
enum class TUndoCaption : std::uint8_t {
    Add,
    AddElements,
    AddConnectors,
    AddConnectorSocket,
    AddLabel,
    Align,
    ChangeLayer,
    ChangeSpacing,
    ChangeVertex,
    Combine,
    Delete,
    Mirror,
    Move,
    MoveConnectorEnd,
    MoveElements,
    MovePosition,
    Nudge,
    ResetText,
    Resize,
    Rotate,
    Scale,
    SetWidth,
    Transform,
    Uncombine,
    Update,
    UpdateConnections,
    UpdateLabel,
    // What an add names.
    Arc,
    Circle,
    Connector,
    ConnectorSocket,
    Ellipse,
    Line,
    Picture,
    PolyLine,
    Polygon,
    Rectangle,
    Square,
    Symbol,
    Text,
};

std::string UndoCaption(TUndoCaption caption);

} // namespace zor
