#pragma once
// A push button whose caption breaks into several lines when it is wider than
// the button, as the narrow palette and panel buttons need ("切り取り" in 41
// pixels). A button with a picture paints as usual.
#include <QPushButton>

namespace qve {

class WrapButton : public QPushButton {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qve
