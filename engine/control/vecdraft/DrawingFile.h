#pragma once

#include "io/Stream.h"

#include <QString>

#include <functional>

namespace zor {

class TCADView;
class TSaveFileStream;

// The drawing file (.zord): the view's document record, then the view's grid
// size as a little-endian double. Records of version 4 and below end the
// file. Whatever follows the grid size is not read: older writers left the
// tail of a longer earlier file there.

void WriteDrawing(const TCADView& view, io::Stream& stream);

// Reads a drawing into the view's document and takes its page size and grid
// size. Once the whole drawing is read and checked, and before the document
// changes, beforeReplace runs. Any failure (io::StreamError with the reader's
// text; a grid size that is missing) leaves the document and the view as they
// were. Sizes and paper codes that a put would refuse open as their defaults.
void ReadDrawing(TCADView& view, io::Stream& stream, const std::function<void()>& beforeReplace);

// Writes the drawing into the file's temporary file and renames it over the
// target: the target changes only once all of it is written.
void SaveDrawing(const TCADView& view, TSaveFileStream& file);

// The file name a host gives, for the file system.
std::string LocalFileName(const QString& fileName);

} // namespace zor
