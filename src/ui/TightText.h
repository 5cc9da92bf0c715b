// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Captions laid out with the tight line spacing that the window's small fixed
// boxes were measured for: a two-line caption fits 25 pixels, and a line wider
// than its room is narrowed rather than cut, whatever the line gap of the
// Japanese font that the desktop provides.
#include <QFont>
#include <QHash>
#include <QLabel>

#include <memory>

class QPaintDevice;
class QPainter;

namespace qve {

// One line of a caption and its natural width in pixels, which may exceed the
// room when a word alone is wider.
struct CaptionLine {
    QString text;
    qreal width = 0;
};

// How a caption breaks into lines no wider than fitWidth (at least 1), measured
// for device: where it breaks at all, the lines are of even length. With
// oneLine the caption stays on one line however wide it is.
QList<CaptionLine> CaptionLines(const QString& text, const QFont& font, QPaintDevice* device,
                                int fitWidth, bool oneLine);

// Caption layouts already made, kept by everything a layout depends on (text,
// font, device resolution, width, line mode), so that a repaint, or a caption
// that another widget of the window has laid out already, costs one look-up:
// the even-length search lays a caption out once for every pixel it narrows.
// The window owns one and shares it with its caption widgets.
class CaptionLayouts {
  public:
    QList<CaptionLine> Lines(const QString& text, const QFont& font, QPaintDevice* device,
                             int fitWidth, bool oneLine);
    // QFontInfo(font).pixelSize(), kept by font and device resolution: a caption
    // asks for it on every paint.
    int PixelSize(const QFont& font, QPaintDevice* device);

  private:
    // The look-up is by value (the font compares as a whole, every family of its
    // list included) rather than by a text made of the values: a repaint builds
    // no string.
    struct Key {
        QString text;
        QFont font;
        int dpiX = 0;
        int dpiY = 0;
        int fitWidth = 0;
        bool oneLine = false;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& key, size_t seed = 0) {
            return qHashMulti(seed, key.text, key.font, key.dpiX, key.dpiY, key.fitWidth,
                              key.oneLine);
        }
    };
    static Key MakeKey(const QString& text, const QFont& font, QPaintDevice* device, int fitWidth,
                       bool oneLine);

    QHash<Key, QList<CaptionLine>> made_;
    QHash<Key, int> pixelSizes_;
};

// Draws text broken into lines as CaptionLines does, each line squeezed
// horizontally when a word alone is wider; a box lower than two font sizes
// keeps the caption on one line. Lines stand one font size (plus one pixel) apart. Vertically
// centred when align has Qt::AlignVCenter, else from the top; each line left-aligned or centred as
// align says.
// layouts, when given, keeps the layouts made.
void DrawTightText(QPainter& painter, const QRect& box, const QString& text, Qt::Alignment align,
                   int fitWidth, CaptionLayouts* layouts = nullptr);

// A caption label painted with DrawTightText. fitWidth is the part of the label
// that stays uncovered where the window lays a text box over its right end.
class CaptionLabel : public QLabel {
    Q_OBJECT
  public:
    CaptionLabel(const QString& text, QWidget* parent, int fitWidth = 0,
                 std::shared_ptr<CaptionLayouts> layouts = {});

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int fitWidth_;
    std::shared_ptr<CaptionLayouts> layouts_;
};

} // namespace qve
