// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colour values of the chip records (red + 256 * green + 65536 * blue) and Qt colours.
#include "model/ChipStat.h" // ColorBits

#include <QColor>
#include <cstdint>

namespace qve {

QColor ToQColor(uint32_t value);
uint32_t ToColorValue(const QColor& colour);

} // namespace qve
