// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ColorValue.h"

namespace qve {

QColor ToQColor(uint32_t value) {
    // Red is the low byte, green the next, blue the third; any higher byte is dropped.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

uint32_t ToColorValue(const QColor& colour) {
    // Converting first gives red, green and blue for a colour held in another spec.
    const QColor rgb = colour.toRgb();
    return static_cast<uint32_t>(rgb.red()) + 256u * static_cast<uint32_t>(rgb.green()) +
           65536u * static_cast<uint32_t>(rgb.blue());
}

} // namespace qve
