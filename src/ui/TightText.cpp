// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TightText.h"

#include <QFontInfo>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <utility>

namespace qve {

QList<CaptionLine> CaptionLines(const QString& text, const QFont& font, QPaintDevice* device,
                                int fitWidth, bool oneLine) {
    if (text.isEmpty()) {
        return {};
    }
    fitWidth = qMax(1, fitWidth);
    // A box one line high never breaks its caption; the line is narrowed instead.
    auto layOut = [&](int width) {
        QTextLayout layout(text, font, device);
        QTextOption option;
        option.setWrapMode(oneLine ? QTextOption::NoWrap
                                   : QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<CaptionLine> result;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            const QString part = text.mid(line.textStart(), line.textLength()).trimmed();
            result.append({part, line.naturalTextWidth()});
        }
        layout.endLayout();
        return result;
    };
    QList<CaptionLine> lines = layOut(fitWidth);
    // A caption that needs several lines gets lines of even length ("切り" over
    // "取り" rather than "切り取" over "り"): the narrowest width that still
    // needs no more lines. A line's natural width is the least width that keeps
    // its breaks, so every width down to the widest line's gives the same lines,
    // and the search steps from there to just below it rather than one pixel at
    // a time.
    for (int width = fitWidth; lines.size() > 1;) {
        qreal widest = 0;
        for (const CaptionLine& line : lines) {
            widest = qMax(widest, line.width);
        }
        width = qMin(width - 1, static_cast<int>(std::ceil(widest)) - 1);
        if (width <= 0) {
            break;
        }
        QList<CaptionLine> narrower = layOut(width);
        if (narrower.size() > lines.size()) {
            break;
        }
        lines = std::move(narrower);
    }
    return lines;
}

CaptionLayouts::Key CaptionLayouts::MakeKey(const QString& text, const QFont& font,
                                            QPaintDevice* device, int fitWidth, bool oneLine) {
    return Key{
        text,     font,   device ? device->logicalDpiX() : 0, device ? device->logicalDpiY() : 0,
        fitWidth, oneLine};
}

QList<CaptionLine> CaptionLayouts::Lines(const QString& text, const QFont& font,
                                         QPaintDevice* device, int fitWidth, bool oneLine) {
    Key key = MakeKey(text, font, device, fitWidth, oneLine);
    if (const auto found = made_.constFind(key); found != made_.cend()) {
        return *found;
    }
    return made_.insert(std::move(key), CaptionLines(text, font, device, fitWidth, oneLine))
        .value();
}

int CaptionLayouts::PixelSize(const QFont& font, QPaintDevice* device) {
    Key key = MakeKey(QString(), font, device, 0, false);
    if (const auto found = pixelSizes_.constFind(key); found != pixelSizes_.cend()) {
        return *found;
    }
    return pixelSizes_.insert(std::move(key), QFontInfo(font).pixelSize()).value();
}

void DrawTightText(QPainter& p, const QRect& box, const QString& text, Qt::Alignment align,
                   int fitWidth, CaptionLayouts* layouts) {
    if (text.isEmpty()) {
        return;
    }
    fitWidth = qMax(1, fitWidth);
    const QFont font = p.font();
    const int em = layouts ? layouts->PixelSize(font, p.device()) : QFontInfo(font).pixelSize();
    // One pixel of gap where the box has room for it, none where it is tight.
    const bool oneLine = box.height() < 2 * em;
    const int step = oneLine ? em + 1 : qMax(em, qMin(em + 1, box.height() / 2));
    // Ideographs reach about 0.88 of the font size above the baseline.
    const int ascent = static_cast<int>(std::lround(em * 0.88));
    const QList<CaptionLine> lines = layouts
                                         ? layouts->Lines(text, font, p.device(), fitWidth, oneLine)
                                         : CaptionLines(text, font, p.device(), fitWidth, oneLine);

    const int total = step * static_cast<int>(lines.size());
    int y = box.top();
    if (align & Qt::AlignVCenter) {
        y += (box.height() - total) / 2;
    }
    for (const auto& [part, width] : lines) {
        p.save();
        const qreal used = qMin<qreal>(width, fitWidth);
        qreal x = box.left();
        if (align & Qt::AlignHCenter) {
            x += (qMin(box.width(), fitWidth) - used) / 2.0;
        }
        p.translate(x, y + ascent);
        if (width > fitWidth) {
            p.scale(fitWidth / width, 1.0);
        }
        p.drawText(QPointF(0, 0), part);
        p.restore();
        y += step;
    }
}

CaptionLabel::CaptionLabel(const QString& text, QWidget* parent, int fitWidth,
                           std::shared_ptr<CaptionLayouts> layouts)
    : QLabel(text, parent), fitWidth_(fitWidth), layouts_(std::move(layouts)) {}

void CaptionLabel::paintEvent(QPaintEvent*) {
    // An empty caption (the selected tool's, for most tools) draws nothing; its
    // background, where it fills one, is painted before this.
    if (text().isEmpty()) {
        return;
    }
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const int fit = fitWidth_ > 0 ? qMin(fitWidth_, width()) : width();
    DrawTightText(p, rect(), text(), alignment(), fit, layouts_.get());
}

} // namespace qve
