// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One of the 121 picture cells of the map view. It holds what the last redraw
// set on it (picture, background, border, parent mark) and paints from that
// state, so a redraw of the whole view only changes a few fields and schedules
// a repaint; nothing is rebuilt.
#include "ui/PalettePictures.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <functional>

namespace qve {

class ViewCell : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kSide = 35; // cells stand every kPitch pixels and overlap by 3
    static constexpr int kPitch = 32;
    static constexpr int kBorder = 2; // the thin sunken frame
    static constexpr int kMarkPen = 3;
    static constexpr int kMarkFar = 29; // the parent mark joins (0,0) and (29,29)

    ViewCell(int index, QWidget* parent);

    int Index() const { return index_; }
    // Run before every paint, so that a redraw the view still owes is done first.
    void SetBeforePaint(std::function<void()> beforePaint) {
        beforePaint_ = std::move(beforePaint);
    }

    // A redraw sets the cell's look step by step (a reset, then the picture, the
    // border and the mark) and then commits it: the cell repaints only when the
    // look it ends with differs from the one it shows, so that a border turned
    // on and off again in one redraw costs no paint.
    // Clears the parent mark and puts the cell back to its plain look.
    void Reset(QRgb background) {
        look_.mark = false;
        look_.background = background;
        look_.border = true;
    }
    // A palette type code; codes without a picture show none.
    void SetPicture(int type) { look_.picture = HasPalettePicture(type) ? type : -1; }
    void SetBorder(bool on) { look_.border = on; }
    void DrawParentMark(QRgb colour) {
        look_.mark = true;
        look_.markColour = colour;
    }
    void Commit();
    // The keyboard cell's frame: set and cleared by the view's keys alone, kept
    // through redraws, and shown at once.
    void SetKeyboardFrame(bool on) {
        look_.keyboard = on;
        Commit();
    }
    bool HasKeyboardFrame() const { return look_.keyboard; }

    int Picture() const { return look_.picture; }
    QColor Background() const { return QColor::fromRgba(look_.background); }
    bool Border() const { return look_.border; }
    bool HasParentMark() const { return look_.mark; }

  signals:
    void clicked(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // Colours as plain 32-bit values: a redraw compares all 121 looks.
    struct Look {
        int picture = -1;
        QRgb background = qRgb(255, 255, 255);
        bool border = true;
        bool mark = false;
        QRgb markColour = 0; // only while mark is set
        bool keyboard = false;
        friend bool operator==(const Look& a, const Look& b) {
            return a.picture == b.picture && a.background == b.background && a.border == b.border &&
                   a.mark == b.mark && (!a.mark || a.markColour == b.markColour) &&
                   a.keyboard == b.keyboard;
        }
    };

    QPixmap LookPixmap(const Look& look) const;
    void DrawLook(QPainter& painter, const Look& look) const;
    static void DrawKeyboardFrame(QPainter& painter);

    int index_;
    Look look_;  // as set so far
    Look shown_; // as last committed
    bool pressed_ = false;
    std::function<void()> beforePaint_;
};

} // namespace qve
