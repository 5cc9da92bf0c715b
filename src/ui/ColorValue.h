#pragma once
// Colour values of the chip records (red + 256 * green + 65536 * blue) and Qt colours.
#include <QColor>
#include <cstdint>

namespace qve {

// The 24-bit colour of a stored value. Only an edited project file can bring a
// value outside 0..16777215 (or a fraction); such a value shows as the low 24
// bits of its nearest integer, the way the value's two's complement would read.
uint32_t ColorBits(double value);
QColor ToQColor(uint32_t value);
uint32_t ToColorValue(const QColor& colour);

} // namespace qve
