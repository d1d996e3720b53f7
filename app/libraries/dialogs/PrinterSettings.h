#pragma once

#include "control/api/PrinterDeviceMode.h"

class QPrinter;

namespace zor::app {

// Whether a paper code stands for a paper of the size given with it.
inline bool IsUserDefinedPaper(int code) {
    return code == 0 || code == 256;
}

// Gives printer the paper, orientation and copies of settings; a
// user-defined paper takes its size in tenths of a millimetre.
void ApplyToPrinter(const vecdraft::TxDeviceMode& settings, QPrinter& printer);
// The paper, orientation and copies printer has, as the drawing stores them;
// a paper Windows has no code for is user-defined (256) of its size.
vecdraft::TxDeviceMode ReadFromPrinter(const QPrinter& printer);

} // namespace zor::app
