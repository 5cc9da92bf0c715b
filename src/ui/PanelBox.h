// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text box of the panel. A box that gets the focus by a click selects its
// whole text, as it does by Tab, so that typing replaces the value it shows:
// typing "-30" after a click on a box showing "0" must not give "0-30".
#include <QLineEdit>

namespace qve {

class PanelBox : public QLineEdit {
    Q_OBJECT
  public:
    using QLineEdit::QLineEdit;

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    bool focusedByClick_ = false;
    bool pressedUnfocused_ = false;
};

} // namespace qve
