// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's one window: the map view with its scroll bars, the tool palette
// and the selected-tool display, the chip info panel, and the File and Edit
// menus. It holds the open Document for its whole life; its slots forward to
// the Editor and to the file and panel commands, it draws the view and the
// panel when the Editor asks for it, and its caption and recovery copy follow
// the document's "changed".
#include "commands/Dialogs.h"
#include "commands/Document.h"
#include "commands/PanelCommands.h"
#include "commands/PanelTyping.h"
#include "commands/RecoveryKeeper.h"
#include "editor/Editor.h"
#include "ui/RedrawBatch.h"
#include "ui/TightText.h"

#include <QMainWindow>
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QSessionManager;
class QTimer;

namespace qve {

class Overview;
class PanelBox;
class HistoryWindow;
class ViewCell;
class ViewGrid;

class Form1 : public QMainWindow, private PanelTyping {
    Q_OBJECT
  public:
    static constexpr int kClientWidth = 681;
    static constexpr int kClientHeight = 612;

    // dialogs: how the commands ask for names and colours; the platform's own
    // dialogs when none is given.
    explicit Form1(std::unique_ptr<Dialogs> dialogs = nullptr, QWidget* parent = nullptr);
    ~Form1() override;

    Editor& editor() { return *document_.editor; }
    CommonDialog& CommonDialog1() { return document_.dialog1; }
    // The cell as the view shows it now: a redraw still pending is done first.
    ViewCell* Chip(int index) {
        FlushViewMap();
        return cells_[static_cast<size_t>(index)];
    }

    // Opens the project file named at start-up, as "開く" would once the file is
    // chosen (asking first about unsaved changes, which only a restored model
    // has then); for main to call after the window is shown.
    void OpenProject(const std::string& path);

    // The project: its file and whether the model has unsaved changes.
    const Project& project() const { return document_.project; }
    // Keeps a recovery copy in folder while the model has unsaved changes. The
    // editor turns it on; tests that build windows leave it off or give a
    // folder of their own.
    void EnableRecovery(const std::string& folder);
    RecoveryCopy* recovery() { return keeper_.copy(); }
    // The overview window once it was opened; nullptr before.
    Overview* overview() const { return overview_; }
    // Hands the model to the recovery copy now, when it has unsaved changes,
    // and waits until the copy is written (or removed).
    void FlushRecovery() { keeper_.Flush(); }
    // Offers the newest recovery copy that an ended editor left: brings its
    // model back, leaves it for the next start ("後で", also Escape and the
    // box's close button), or removes it once the user confirmed; for main to
    // call first once the window is shown.
    void OfferRecovery() { keeper_.OfferLeftCopy(*dialogs_); }
    // A message that no action of the user asked for (the recovery copy that
    // cannot be written): it never opens over a dialog or a menu, where it
    // would take the keys typed there, but waits until none is open, then
    // shows once.
    void SayUnasked(const std::string& text);

  public slots:
    void Command1_Click(int Index);
    void Chip_Click(int Index);
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void New_Click();
    void orgopen_Click();
    void orgresave_Click();
    void orgsave_Click();
    void save_Click();
    void exit_Click();
    void undo_Click();
    // Edit > "モデルの確認": the model check's message; the first finding's chip
    // becomes current, brought into view.
    void check_Click();
    // Edit > "履歴": the history window, made on first use.
    void history_Click();
    // Edit > "全体図": opens the overview beside the window, or raises it.
    void overview_Click();
    // Delete in the view: the chip under view cell Index goes as with the
    // Delete tool, and the tool chosen stays.
    void DeleteCell(int Index);
    // Escape in the view: the chip picked for Link is forgotten.
    void ForgetPick();
    // Chip m becomes current, the view scrolled to it when it is out of view.
    void ShowChip(int m);
    // The view scrolled through its bars so that map cell m stands as near
    // its middle as they reach.
    void ScrollTo(int m);
    // F6 and Shift+F6: the focus to the next or previous region (the view, the
    // palette, the chip info frame, the key table, the overview while open).
    void NextRegion();
    void PreviousRegion();
    void H_Change();
    void V_Change();
    // The editor's two hooks, merged as RedrawBatch describes: a redraw of the
    // whole view, and a refill of the chip info panel. FlushViewMap does a
    // pending redraw now.
    void ViewMap();
    void FlushViewMap();
    void ViewInfo();

    // A desktop session ends: the changes are asked about as when the window
    // closes, where the session allows a question; otherwise the recovery copy
    // is written at once and keeps them.
    void CommitData(QSessionManager& manager);

  signals:
    // One for every redraw of the view, however many requests it served.
    void viewRedrawn();

  protected:
    // Closing the window asks first whether to save unsaved changes.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // The panel's typing that no "設定" stored, for the file commands.
    std::vector<std::string> UnstoredBoxes() const override;
    bool StoreTyping() override;
    // Each frame's "設定": true when the frame was stored.
    bool StoreInfo();
    bool StoreKeys();
    // Shows the first unasked message once no dialog or menu is open.
    void ShowUnasked();
    // The document's listener: the caption shows the project file and whether
    // changes are unsaved, and the overview follows.
    void ModelChanged();
    // The controls, in Form1Build.cpp.
    void BuildWindow();
    void BuildMenus();
    void BuildView(QWidget* client);
    void BuildPalette(QWidget* client);
    void BuildInfoFrame(QWidget* client);
    void BuildKeyFrame(QWidget* client);
    void ShowTool(int16_t tool);
    void FocusBox(QLineEdit* box);
    void ClearColorBox();
    void DrawView();
    void FillInfo();
    void MoveToRegion(int step);
    void PlaceOverview();

    // Shared with the window's caption labels and buttons.
    std::shared_ptr<CaptionLayouts> captionLayouts_ = std::make_shared<CaptionLayouts>();
    Document document_;
    // The document's editor, for the window's own drawing and slots.
    Editor* const editor_ = document_.editor.get();
    std::unique_ptr<Dialogs> dialogs_;
    // The recovery copy's timing, and what becomes of unsaved work when the
    // window closes or the session ends.
    RecoveryKeeper keeper_{document_};
    HistoryWindow* history_ = nullptr;
    int changeListener_ = -1;
    // Unasked messages waiting for the dialogs and menus to close.
    std::deque<std::string> unasked_;
    QTimer* unaskedTimer_ = nullptr;
    // What the wheel moved short of a whole row or column.
    int wheelRestH_ = 0;
    int wheelRestV_ = 0;

    RedrawBatch redraws_;
    // The view's keys and its table for screen readers.
    ViewGrid* view_ = nullptr;
    Overview* overview_ = nullptr;
    std::array<ViewCell*, kViewCells> cells_{};
    QScrollBar* H_ = nullptr;
    QScrollBar* V_ = nullptr;
    QLabel* Image1_ = nullptr;
    QLabel* Label6_ = nullptr;
    std::array<QPushButton*, 15> Command1_{};
    QGroupBox* Frame1_ = nullptr;
    QGroupBox* Frame2_ = nullptr;
    std::array<PanelBox*, kInfoBoxes.size()> info_{};
    std::array<PanelBox*, kKeyTableRows> KeyAngle_{};
    std::array<PanelBox*, kKeyTableRows> KeyPower_{};
    QLabel* Color_ = nullptr;
};

} // namespace qve
