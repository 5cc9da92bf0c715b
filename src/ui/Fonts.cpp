// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Fonts.h"

#include <QStringList>

namespace qve {
namespace {

// Families tried in order after the Japanese desktop font: Japanese-capable
// sans-serif fonts common on Linux desktops. First IPA's proportional gothic,
// which the package installs, and the faces made from it or measured like it:
// at 9.1 points their lines are 13 pixels high, so a caption stays inside its
// 17-pixel row, two lines fit 25 pixels and a number stands in the middle of its
// text box. Noto Sans CJK JP's lines are 17.4 pixels, as high as the rows
// themselves, which crowds every caption against its neighbours; it comes
// after them.
const QStringList kJapaneseFallbacks = {
    QStringLiteral("IPAPGothic"),  QStringLiteral("TakaoPGothic"),
    QStringLiteral("IPAexGothic"), QStringLiteral("Noto Sans CJK JP"),
    QStringLiteral("IPAGothic"),   QStringLiteral("TakaoGothic"),
    QStringLiteral("VL Gothic"),   QStringLiteral("Droid Sans Fallback")};
constexpr qreal kFontPoints = 9.1;

} // namespace

QFont WindowFont() {
    QFont font(QStringLiteral("MS UI Gothic"));
    font.setFamilies(QStringList{QStringLiteral("MS UI Gothic")} + kJapaneseFallbacks);
    font.setPointSizeF(kFontPoints);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont KeyCaptionFont() {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setFamilies(QStringList{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic")} +
                     kJapaneseFallbacks);
    font.setPointSizeF(kFontPoints);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace qve
