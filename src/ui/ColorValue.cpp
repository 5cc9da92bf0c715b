#include "ui/ColorValue.h"

#include <cmath>

namespace qve {

uint32_t ColorBits(double value) {
    if (!std::isfinite(value))
        return 0;
    constexpr double kSpan = 16777216.0;
    double low = std::fmod(std::nearbyint(value), kSpan);
    if (low < 0)
        low += kSpan;
    return static_cast<uint32_t>(low);
}

QColor ToQColor(uint32_t value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

uint32_t ToColorValue(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return static_cast<uint32_t>(rgb.red()) + 256u * static_cast<uint32_t>(rgb.green()) +
           65536u * static_cast<uint32_t>(rgb.blue());
}

} // namespace qve
