#pragma once
// Captions laid out with the tight line spacing that the window's small fixed
// boxes were measured for: a two-line caption fits 25 pixels, and a line wider
// than its room is narrowed rather than cut, whatever the line gap of the
// Japanese font that the desktop provides.
#include <QLabel>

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

// Draws text broken into lines as CaptionLines does, each line squeezed
// horizontally when a word alone is wider; a box lower than two font sizes
// keeps the caption on one line. Lines stand one font size (plus one pixel) apart. Vertically
// centred when align has Qt::AlignVCenter, else from the top; each line left-aligned or centred as
// align says.
void DrawTightText(QPainter& painter, const QRect& box, const QString& text, Qt::Alignment align,
                   int fitWidth);

// A caption label painted with DrawTightText. fitWidth is the part of the label
// that stays uncovered where the window lays a text box over its right end.
class CaptionLabel : public QLabel {
    Q_OBJECT
  public:
    CaptionLabel(const QString& text, QWidget* parent, int fitWidth = 0);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int fitWidth_;
};

} // namespace qve
