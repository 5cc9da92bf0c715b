// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A push button whose caption breaks into several lines when it is wider than
// the button, as the narrow palette and panel buttons need ("切り取り" in 41
// pixels). A button with a picture paints as usual.
#include "ui/TightText.h"

#include <QPushButton>

#include <memory>

namespace qve {

class WrapButton : public QPushButton {
    Q_OBJECT
  public:
    WrapButton(const QString& text, QWidget* parent, std::shared_ptr<CaptionLayouts> layouts = {})
        : QPushButton(text, parent), layouts_(std::move(layouts)) {}

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::shared_ptr<CaptionLayouts> layouts_;
};

} // namespace qve
