// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text box of the panel. A click into it selects its whole text, as Tab does,
// whether or not it had the focus, so that typing replaces the value it shows:
// typing "-30" after a click on a box showing "0" must not give "0-30", nor
// typing after a refused value append to it. The window's menu keys reach the
// window while a box has the focus; Ctrl+Z stays the box's own only while the
// box holds typing not yet stored.
#include <QLineEdit>

namespace qve {

class PanelBox : public QLineEdit {
    Q_OBJECT
  public:
    using QLineEdit::QLineEdit;

  protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // True for a key that a menu item of the window answers and that the box
    // leaves to it now.
    bool LeavesToWindow(const QKeyEvent& key) const;

    bool pressedUnfocused_ = false;
};

} // namespace qve
