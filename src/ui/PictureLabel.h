// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label for a bare picture: the selected tool and the colour box.
#include <QLabel>

namespace qve {

// A label that shows a picture, painted with the picture alone: no frame, no
// margin, no scaling, the same place a plain label gives it. Anything else
// (text, a frame, a disabled label) paints as a plain label does. The selected
// tool's picture and the colour box repaint on most clicks.
class PictureLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qve
