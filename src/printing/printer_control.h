#pragma once
// The readiness rule behind PrinterReady (printing.h).

#include <cstdint>

#include "printing/printing.h"

namespace zrk {

// Ready only when the status byte is exactly 0x90 (not busy and selected,
// every error or acknowledge bit clear).
bool isReadyStatus(std::uint8_t status);

}  // namespace zrk
