// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PaletteIcon.h"

#include "model/Codes.h"
#include "ui/PalettePictures.h"

#include <QIconEngine>
#include <QPainter>
#include <functional>

namespace qve {
namespace {

// Hands every request to the icon that holds all the pixmaps, built on the first
// request that needs it; a request for the one size the window paints at first,
// at ratio 1, is answered by an icon holding that pixmap alone, which is the
// pixmap the full icon would choose for it.
class DeferredIconEngine : public QIconEngine {
  public:
    using MakeFirst = std::function<QPixmap()>;
    using MakeFull = std::function<QIcon()>;

    DeferredIconEngine(QSize firstSize, MakeFirst makeFirst, MakeFull makeFull)
        : firstSize_(firstSize), makeFirst_(std::move(makeFirst)), makeFull_(std::move(makeFull)) {}

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return For(size).actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return For(size).pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        if (!(scale > 1.0)) {
            return pixmap(size, mode, state);
        }
        return Full().pixmap(size / scale, scale, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Full().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Full().availableSizes(mode, state);
    }

    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

  private:
    const QIcon& For(const QSize& size) {
        if (size != firstSize_ || !makeFirst_) {
            return Full();
        }
        if (first_.isNull()) {
            first_.addPixmap(makeFirst_());
        }
        return first_;
    }

    const QIcon& Full() {
        if (full_.isNull()) {
            full_ = makeFull_();
        }
        return full_;
    }

    QSize firstSize_;
    MakeFirst makeFirst_;
    MakeFull makeFull_;
    QIcon first_;
    QIcon full_;
};

} // namespace

QIcon DeferredIcon(std::function<QIcon()> make) {
    return QIcon(new DeferredIconEngine(QSize(), nullptr, std::move(make)));
}

QIcon PaletteButtonIcon(int type) {
    if (!HasPalettePicture(type)) {
        return {};
    }
    return QIcon(new DeferredIconEngine(
        QSize(kPictureSide, kPictureSide), [type] { return PalettePixmap(type, 1.0); },
        [type] {
            QIcon icon;
            for (qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
                icon.addPixmap(PalettePixmap(type, ratio));
            }
            return icon;
        }));
}

QIcon ApplicationIcon() {
    return DeferredIcon([] {
        QIcon icon;
        for (int side : kApplicationIconSides) {
            icon.addPixmap(QPixmap::fromImage(PaletteImage(kTypeCore, side)));
        }
        return icon;
    });
}

} // namespace qve
