// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text box of the panel. A click into it selects its whole text, as Tab does,
// whether or not it had the focus, so that typing replaces the value it shows:
// typing "-30" after a click on a box showing "0" must not give "0-30", nor
// typing after a refused value append to it. The window's menu keys reach the
// window while a box has the focus; Ctrl+Z stays the box's own only while the
// box holds typing not yet stored.
//
// A box remembers the text the panel last showed for the chip's value. While
// it holds another text (typing that no "設定" stored), its background is
// tinted and a screen reader hears so; a refill or a stored frame takes the
// mark away. The window asks about such typing before it saves or leaves the
// model.
#include <QLineEdit>

namespace qve {

class PanelBox : public QLineEdit {
    Q_OBJECT
  public:
    PanelBox(const QString& text, QWidget* parent);

    // Shows the chip's stored value: the box holds no typing afterwards.
    void ShowStored(QLatin1StringView text);
    // True while the box holds a text other than the stored value's.
    bool Unstored() const { return text() != stored_; }

  protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // True for a key that a menu item of the window answers and that the box
    // leaves to it now.
    bool LeavesToWindow(const QKeyEvent& key) const;
    // Shows or takes away the mark of typing not stored.
    void Mark();

    bool pressedUnfocused_ = false;
    QString stored_;
    bool marked_ = false;
};

} // namespace qve
