#pragma once
// One of the 121 picture cells of the map view. It holds what the last redraw
// set on it (picture, background, border, parent mark) and paints from that
// state, so a redraw of the whole view only changes a few fields and schedules
// a repaint; nothing is rebuilt.
#include <QColor>
#include <QWidget>

#include <functional>

namespace qve {

class ViewCell : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kSide = 35;  // cells stand every 32 pixels and overlap by 3
    static constexpr int kBorder = 2; // the thin sunken frame
    static constexpr int kMarkPen = 3;
    static constexpr int kMarkFar = 29; // the parent mark joins (0,0) and (29,29)

    ViewCell(int index, QWidget* parent);

    int Index() const { return index_; }
    // Run before every paint, so that a redraw the view still owes is done first.
    void SetBeforePaint(std::function<void()> beforePaint) {
        beforePaint_ = std::move(beforePaint);
    }

    // Clears the parent mark and puts the cell back to its plain look.
    void Reset(const QColor& background);
    void SetPicture(int type); // a palette type code; codes without a picture show none
    void SetBackground(const QColor& colour);
    void SetBorder(bool on);
    void DrawParentMark(const QColor& colour);

    int Picture() const { return picture_; }
    QColor Background() const { return background_; }
    bool Border() const { return border_; }
    bool HasParentMark() const { return mark_; }
    // Top-left corner of the drawing area in the cell's own pixels.
    QPoint DrawingOrigin() const { return border_ ? QPoint(kBorder, kBorder) : QPoint(0, 0); }

  signals:
    void clicked(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int index_;
    int picture_ = -1;
    QColor background_ = Qt::white;
    bool border_ = true;
    bool mark_ = false;
    bool pressed_ = false;
    QColor markColour_;
    std::function<void()> beforePaint_;
};

} // namespace qve
