// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Edit > "全体図": a window beside the main one with the whole 31 x 31 map
// (OverviewScene) and the model check's findings under it. It keeps nothing of
// the model: the window tells it when the model, the current chip, the picked
// chip or the scroll may have changed (Refresh, ModelChanged), and it reads the
// editor anew.
// A click or a drag on the map asks the window to scroll the view there; a
// finding chosen asks it to show that chip; both go through the window, as a
// user's own scroll or check would.
#include "commands/Dialogs.h"
#include "commands/ModelCheck.h"
#include "editor/Editor.h"
#include "ui/OverviewScene.h"

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace qve {

// The map part of the overview: the scene, scaled to the control's size.
class OverviewMap : public QWidget {
    Q_OBJECT
  public:
    explicit OverviewMap(const Editor& editor, QWidget* parent = nullptr);

    // Reads the editor and repaints what changed since the last reading. The
    // reading waits for the event loop's next turn, so that the parts of one
    // edit that each call this (the edit's end, then the view's redraw) read
    // the editor once; whatever needs the scene before then reads it at once.
    void Refresh();
    const OverviewScene& Scene();
    // The map cell under a point of the control, -1 outside the map.
    int CellAt(QPoint point) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    // The view should show map cell m as near its middle as the scroll bars reach.
    void scrollRequested(int m);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

  private:
    // The reading Refresh asked for, if it is still to be done.
    void Settle();

    const Editor& editor_;
    OverviewScene scene_;
    bool unsettled_ = false;
};

class Overview : public QWidget {
    Q_OBJECT
  public:
    // dialogs: where the Save As dialog and messages of "画像として保存" go.
    Overview(const Editor& editor, Dialogs& dialogs, QWidget* parent = nullptr);

    // The current or picked chip, or the scroll, may have changed.
    void Refresh();
    // The model may have changed: the map and the findings follow. With
    // mapWritten false the change wrote no record of the map (a selecting
    // click, a scroll, a save), and the findings, which follow the map alone,
    // stay as they are.
    void ModelChanged(bool mapWritten = true);
    OverviewMap* Map() const { return map_; }
    QListWidget* FindingsList() const { return findings_; }
    const std::vector<Finding>& Findings() const { return shownFindings_; }

    // Writes what the overview shows as a picture to path: SVG for a name
    // ending in ".svg", else PNG. Says on failure, through the dialogs, why;
    // a file that was there keeps its bytes. True when it was written.
    bool SavePicture(const std::string& path);
    // The picture's bytes in either format, side pixels on each side.
    static std::string PngBytes(const OverviewScene& scene, int side);
    static std::string SvgBytes(const OverviewScene& scene, int side);

  signals:
    void scrollRequested(int m);
    // A finding chosen: its chip should become current and be shown.
    void chipChosen(int m);

  private:
    void SavePicture_Click();
    void RefreshFindings();
    void FindingChosen(QListWidgetItem* item);

    const Editor& editor_;
    Dialogs& dialogs_;
    OverviewMap* map_ = nullptr;
    QListWidget* findings_ = nullptr;
    QPushButton* save_ = nullptr;
    std::vector<Finding> shownFindings_;
    bool findingsShown_ = false;
    // The Save As dialog's memory of the last picture's name.
    CommonDialog pictureDialog_;
};

} // namespace qve
