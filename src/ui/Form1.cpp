// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Form1.h"

#include "commands/CheckCommand.h"
#include "commands/ClickRefusal.h"
#include "commands/FileCommands.h"
#include "commands/PanelCommands.h"
#include "commands/Recovery.h"
#include "commands/RecoveryKeeper.h"
#include "io/Messages.h"
#include "model/NumText.h"
#include "ui/ColorValue.h"
#include "ui/HistoryWindow.h"
#include "ui/Overview.h"
#include "ui/PalettePictures.h"
#include "ui/PanelBox.h"
#include "ui/QtDialogs.h"
#include "ui/Texts.h"
#include "ui/ViewAccessible.h"
#include "ui/ViewCell.h"
#include "ui/ViewGrid.h"
#include "ui/WheelNotches.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSessionManager>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>

namespace qve {
namespace {

// The recovery copy's timer: the window's event loop calls the keeper back.
class WindowTimer final : public RecoveryTimer {
  public:
    explicit WindowTimer(std::function<void()> due) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, std::move(due));
    }
    void Start(std::chrono::milliseconds delay) override { timer_.start(delay); }
    bool Waiting() const override { return timer_.isActive(); }

  private:
    QTimer timer_;
};

// The standard 16-colour palette's light red and light cyan.
const QColor kMarkerColour(255, 0, 0);
const QColor kParentMarkColour(0, 255, 255);

// The background of an ordinary view cell: the desktop's colour for highlighted
// text, white where the style has none.
QColor CellBackground(const QWidget* widget) {
    const QColor colour = widget->palette().color(QPalette::HighlightedText);
    return colour.isValid() ? colour : QColor(Qt::white);
}

// The texts of a row of boxes, as typed.
template <size_t N> std::array<std::string, N> BoxTexts(const std::array<PanelBox*, N>& boxes) {
    std::array<std::string, N> texts;
    for (size_t i = 0; i < N; ++i) {
        texts[i] = boxes[i]->text().toStdString();
    }
    return texts;
}

// The window's caption: the project file's name without its folder, "無題"
// before it has one, a star while changes are unsaved; a new model that is
// unchanged shows the editor's name alone.
QString CaptionText(const std::string& path, bool unsaved) {
    if (path.empty() && !unsaved) {
        return texts::kCaption;
    }
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    QString shown = name.empty() ? texts::kUntitled
                                 : QFile::decodeName(QByteArray::fromStdString(EscapedName(name)));
    if (unsaved) {
        shown += QLatin1Char('*');
    }
    return shown + QStringLiteral(" - ") + texts::kCaption;
}

} // namespace

Form1::Form1(std::unique_ptr<Dialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(std::move(dialogs)),
      redraws_(
          {[this] { QMetaObject::invokeMethod(this, &Form1::FlushViewMap, Qt::QueuedConnection); },
           [this] { DrawView(); }, [this] { FillInfo(); }}) {
    if (!dialogs_) {
        dialogs_ = std::make_unique<QtDialogs>(this);
    }
    BuildWindow();
    ShowTool(0);
    editor_->SetHooks(EditorHooks{[this] { ViewMap(); }, [this] { ViewInfo(); },
                                  [this](int16_t tool) { ShowTool(tool); }});
    document_.Start();
    changeListener_ = document_.Listen([this] { ModelChanged(); });
    document_.typing = this;
    unaskedTimer_ = new QTimer(this);
    unaskedTimer_->setSingleShot(true);
    connect(unaskedTimer_, &QTimer::timeout, this, &Form1::ShowUnasked);
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::commitDataRequest, this, &Form1::CommitData,
                Qt::DirectConnection);
    }
}

Form1::~Form1() {
    // The overview reads the editor and asks through the dialogs, both of
    // which go before the window's children do.
    delete overview_;
    overview_ = nullptr;
    // Ending with unsaved changes that nobody saved or discarded (a session
    // that ended without a question): the recovery copy keeps them.
    keeper_.End();
    // The Editor may outlive nothing of the window: drop the hooks first.
    editor_->SetHooks(EditorHooks{});
    document_.Unlisten(changeListener_);
    document_.typing = nullptr;
}

void Form1::EnableRecovery(const std::string& folder) {
    RecoveryReports reports;
    reports.line = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    // From the writer's thread: the message waits for the window's own.
    reports.notWritten = [this](const std::string& text) {
        QMetaObject::invokeMethod(
            this, [this, text] { SayUnasked(text); }, Qt::QueuedConnection);
    };
    keeper_.Enable(std::make_unique<RecoveryCopy>(folder, editor_->FileVersion, std::move(reports)),
                   std::make_unique<WindowTimer>([this] { keeper_.Due(); }));
}

void Form1::SayUnasked(const std::string& text) {
    unasked_.push_back(text);
    ShowUnasked();
}

void Form1::ShowUnasked() {
    // A dialog (the Save As dialog, a question, a message) or an open menu
    // holds what the user is typing or choosing: the message waits, looking
    // again a little later.
    if (QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr) {
        unaskedTimer_->start(250);
        return;
    }
    while (!unasked_.empty()) {
        const std::string text = std::move(unasked_.front());
        unasked_.pop_front();
        dialogs_->ShowMessage(text);
    }
}

std::vector<std::string> Form1::UnstoredBoxes() const {
    std::vector<std::string> boxes;
    auto add = [&boxes](const PanelBox* box) {
        if (box->Unstored()) {
            boxes.push_back(box->accessibleName().toStdString());
        }
    };
    for (const InfoBox& entry : kInfoBoxes) {
        add(info_[entry.box]);
    }
    for (size_t k = 0; k < kKeyTableRows; ++k) {
        add(KeyAngle_[k]);
        add(KeyPower_[k]);
    }
    return boxes;
}

bool Form1::StoreTyping() {
    const auto unstored = [](const auto& boxes) {
        return std::any_of(boxes.begin(), boxes.end(),
                           [](const PanelBox* box) { return box->Unstored(); });
    };
    if (unstored(info_) && !StoreInfo()) {
        return false;
    }
    return !(unstored(KeyAngle_) || unstored(KeyPower_)) || StoreKeys();
}

void Form1::ModelChanged() {
    const bool unsaved = document_.HasUnsavedChanges();
    const QString caption = CaptionText(document_.project.Path(), unsaved);
    if (windowTitle() != caption) {
        setWindowTitle(caption);
    }
    if (overview_ && overview_->isVisible()) {
        // The check of the whole map runs again only when the edit wrote to it.
        overview_->ModelChanged(!editor_->Touched().empty());
    }
}

void Form1::closeEvent(QCloseEvent* event) {
    if (keeper_.MayLeave(*dialogs_)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void Form1::CommitData(QSessionManager& manager) {
    if (!keeper_.HasUnsavedWork()) {
        return;
    }
    // Asking for interaction is only for a session that may wait for it: one
    // that may not keeps the work in the recovery copy at once.
    if (!manager.allowsInteraction()) {
        keeper_.Flush();
        return;
    }
    const bool mayLeave = keeper_.MayLeave(*dialogs_);
    manager.release();
    if (!mayLeave) {
        manager.cancel();
    }
}

// The selected-tool display: a chip tool shows its picture and no caption, an
// editing tool its caption and no picture.
void Form1::ShowTool(int16_t tool) {
    const QPixmap picture = PalettePixmap(tool, devicePixelRatioF());
    if (picture.isNull()) {
        Image1_->clear();
    } else {
        Image1_->setPixmap(picture);
    }
    Label6_->setText(texts::ToolCaption(tool));
    Image1_->setAccessibleName(SelectedToolName(tool));
    // A tool chosen forgets the chip picked for Link.
    view_->RefreshNames();
    if (overview_ && overview_->isVisible()) {
        overview_->Refresh();
    }
}

void Form1::Command1_Click(int Index) {
    editor_->Command1_Click(static_cast<int16_t>(Index));
}

void Form1::Chip_Click(int Index) {
    // The map cell under the view cell: the click does not scroll the view.
    const int16_t clicked = editor_->ChipToMap(static_cast<int16_t>(Index));
    redraws_.CellClick([this, Index] { editor_->Chip_Click(static_cast<int16_t>(Index)); });
    SayClickRefusal(*editor_, *dialogs_, clicked);
}

void Form1::ViewMap() {
    redraws_.RequestView();
}

void Form1::FlushViewMap() {
    redraws_.FlushView();
}

void Form1::ViewInfo() {
    redraws_.RequestInfo();
}

void Form1::DrawView() {
    const QRgb background = CellBackground(this).rgba();
    const QRgb marker = kMarkerColour.rgba();
    // The view's cells in order are the map's cells row by row from the one
    // under cell 0: the next cell one to the right, the next row 31 further.
    const int first = editor_->ChipToMap(0);
    for (int i = 0; i < kViewCells; ++i) {
        ViewCell* cell = cells_[static_cast<size_t>(i)];
        const int m = first + kMapSide * (i / kViewSide) + i % kViewSide;
        const int16_t type =
            InMap(m) ? editor_->Map()[static_cast<size_t>(m)].ChipType : kTypeEmpty;
        cell->Reset(type >= kTypeMarkerEast ? marker : background);
        cell->SetPicture(std::min(type, kTypeEmpty));
    }
    const int16_t cur = editor_->CurChip();
    if (editor_->IsVisible(cur)) {
        cells_[static_cast<size_t>(editor_->MapToChip(cur))]->SetBorder(false);
    }
    if (InMap(cur)) {
        const int16_t mother = editor_->Current().Mother;
        if (editor_->IsVisible(mother)) {
            cells_[static_cast<size_t>(editor_->MapToChip(mother))]->DrawParentMark(
                kParentMarkColour.rgba());
        }
    }
    for (ViewCell* cell : cells_) {
        cell->Commit();
    }
    view_->RefreshNames();
    if (overview_ && overview_->isVisible()) {
        overview_->Refresh();
    }
    emit viewRedrawn();
}

namespace {
// One click can refill the panel several times; number texts are ASCII, so
// the box compares them with what it holds without a converted copy.
void SetBoxText(PanelBox* box, const std::string& text) {
    box->ShowStored(QLatin1StringView(text.data(), static_cast<qsizetype>(text.size())));
}

// The chip info frame and the key table as the chip holds them.
void ShowChipValues(const ChipStat& chip, const std::array<PanelBox*, kInfoBoxes.size()>& info) {
    for (const InfoBox& entry : kInfoBoxes) {
        SetBoxText(info[entry.box], NumText(chip.*entry.field));
    }
}
void ShowKeySteps(const ChipStat& chip, const std::array<PanelBox*, kKeyTableRows>& angles,
                  const std::array<PanelBox*, kKeyTableRows>& powers) {
    for (size_t k = 0; k < kKeyTableRows; ++k) {
        SetBoxText(angles[k], IntText(chip.GetKeyAngle(static_cast<int16_t>(k))));
        SetBoxText(powers[k], IntText(chip.GetKeyPower(static_cast<int16_t>(k))));
    }
}
} // namespace

void Form1::FillInfo() {
    const ChipStat& chip = std::as_const(*editor_).Current();
    ShowChipValues(chip, info_);
    if (chip.Color == -1) {
        // The kind's default look: its picture over whatever background was set.
        // A label repaints on every clear or new pixmap: only a change is made.
        const QPixmap picture = PalettePixmap(chip.ChipType, devicePixelRatioF());
        if (picture.isNull()) {
            ClearColorBox();
        } else if (Color_->pixmap().cacheKey() != picture.cacheKey()) {
            Color_->setPixmap(picture);
        }
    } else {
        ClearColorBox();
        QPalette palette = Color_->palette();
        palette.setColor(QPalette::Window, ToQColor(ColorBits(chip.Color)));
        Color_->setPalette(palette);
    }
    if (QString name = ColorSwatchName(chip); Color_->accessibleName() != name) {
        Color_->setAccessibleName(name);
    }
    // The frame's title stays; a screen reader hears which chip it shows.
    if (QString name =
            texts::kInfoFrame + QLatin1Char(' ') + CellContentName(*editor_, editor_->CurChip());
        Frame2_->accessibleName() != name) {
        Frame2_->setAccessibleName(name);
    }
    ShowKeySteps(chip, KeyAngle_, KeyPower_);
}

void Form1::ClearColorBox() {
    if (!Color_->pixmap().isNull() || !Color_->text().isEmpty()) {
        Color_->clear();
    }
}

// A stored frame shows what the chip now holds (a key step rounded, a value
// read as the number it is); the other frame keeps what was typed in it.
void Form1::Command2_Click() {
    StoreInfo();
}

void Form1::Command3_Click() {
    StoreKeys();
}

bool Form1::StoreInfo() {
    if (const Refusal<size_t> box = qve::Command2_Click(*editor_, BoxTexts(info_), *dialogs_)) {
        FocusBox(info_[*box]);
        return false;
    }
    ShowChipValues(std::as_const(*editor_).Current(), info_);
    return true;
}

bool Form1::StoreKeys() {
    if (const Refusal<KeyBox> box =
            qve::Command3_Click(*editor_, BoxTexts(KeyAngle_), BoxTexts(KeyPower_), *dialogs_)) {
        FocusBox((box->power ? KeyPower_ : KeyAngle_)[box->key]);
        return false;
    }
    ShowKeySteps(std::as_const(*editor_).Current(), KeyAngle_, KeyPower_);
    return true;
}

void Form1::Command4_Click() {
    qve::Command4_Click(*editor_, document_.dialog1, *dialogs_);
}

void Form1::Command5_Click() {
    qve::Command5_Click(*editor_);
}

// A box whose text is no number takes the focus with its text selected, so
// that typing replaces it.
void Form1::FocusBox(QLineEdit* box) {
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void Form1::New_Click() {
    qve::New_Click(document_, *dialogs_);
}

// The wheel over the view moves it through the scroll bars, so the view and
// everything else follow as when a bar moves: a vertical notch is one row, a
// horizontal wheel or Shift with the wheel moves the columns. A touchpad's
// small steps add up to whole rows.
bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // A view cell names itself when the mouse rests on it; nothing shows before.
    if (event->type() == QEvent::ToolTip) {
        if (const auto* cell = qobject_cast<const ViewCell*>(watched)) {
            const auto* help = static_cast<QHelpEvent*>(event);
            QToolTip::showText(
                help->globalPos(), ViewCellName(*editor_, static_cast<int16_t>(cell->Index())),
                const_cast<ViewCell*>(cell), QRect(0, 0, ViewCell::kPitch, ViewCell::kPitch));
            return true;
        }
    }
    if (event->type() != QEvent::Wheel) {
        return QMainWindow::eventFilter(watched, event);
    }
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint delta = wheel->angleDelta();
    const bool shifted = wheel->modifiers().testFlag(Qt::ShiftModifier);
    const bool horizontal = shifted || (delta.x() != 0 && delta.y() == 0);
    const int amount = horizontal ? (delta.x() != 0 ? delta.x() : delta.y()) : delta.y();
    int& rest = horizontal ? wheelRestH_ : wheelRestV_;
    const int notches = TakeNotches(rest, amount);
    if (notches != 0) {
        QScrollBar* bar = horizontal ? H_ : V_;
        bar->setValue(bar->value() - notches);
    }
    return true;
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
    }
}

// A dropped file opens as with "開く" (the question about unsaved changes
// included); of several, the first opens and the others are named as not
// opened.
void Form1::dropEvent(QDropEvent* event) {
    std::vector<std::string> files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
        }
    }
    if (files.empty()) {
        return;
    }
    event->acceptProposedAction();
    OpenProject(files.front());
    if (files.size() > 1) {
        dialogs_->ShowMessage(
            texts::NotOpenedText(std::vector<std::string>(files.begin() + 1, files.end())));
    }
}

void Form1::orgopen_Click() {
    qve::orgopen_Click(document_, *dialogs_);
}

void Form1::OpenProject(const std::string& path) {
    qve::OpenProjectFile(document_, *dialogs_, path);
}

void Form1::orgresave_Click() {
    qve::orgresave_Click(document_, *dialogs_);
}

void Form1::orgsave_Click() {
    qve::orgsave_Click(document_, *dialogs_);
}

void Form1::save_Click() {
    qve::save_Click(document_, *dialogs_);
}

// Ends the program once the window has closed: unsaved changes are asked about
// first, and a cancel keeps the window and the program.
void Form1::exit_Click() {
    if (close()) {
        QCoreApplication::quit();
    }
}

void Form1::undo_Click() {
    editor_->undo_Click();
}

void Form1::check_Click() {
    if (const std::optional<int16_t> chip = qve::check_Click(*editor_, *dialogs_)) {
        ShowChip(*chip);
    }
}

void Form1::ShowChip(int m) {
    if (!InMap(m)) {
        return;
    }
    if (!editor_->IsVisible(static_cast<int16_t>(m))) {
        ScrollTo(m);
    }
    editor_->SelectChip(static_cast<int16_t>(m));
}

// The scroll bars redraw the view; the window's middle comes as near the
// cell as they reach.
void Form1::ScrollTo(int m) {
    if (!InMap(m)) {
        return;
    }
    H_->setValue(std::clamp(m % kMapSide - kViewSide / 2 + 1, int{kScrollMin}, int{kScrollMax}));
    V_->setValue(std::clamp(m / kMapSide - kViewSide / 2 + 1, int{kScrollMin}, int{kScrollMax}));
}

// The overview opens beside the window, never over it where the screen has
// room; later it is only raised, where the user left it.
void Form1::overview_Click() {
    if (!overview_) {
        overview_ = new Overview(std::as_const(*editor_), *dialogs_, this);
        connect(overview_, &Overview::scrollRequested, this, &Form1::ScrollTo);
        connect(overview_, &Overview::chipChosen, this, &Form1::ShowChip);
        auto addRegionKey = [this](const QKeySequence& keys, void (Form1::*slot)()) {
            auto* action = new QAction(overview_);
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WindowShortcut);
            connect(action, &QAction::triggered, this, slot);
            overview_->addAction(action);
        };
        addRegionKey(QKeySequence(Qt::Key_F6), &Form1::NextRegion);
        addRegionKey(QKeySequence(Qt::SHIFT | Qt::Key_F6), &Form1::PreviousRegion);
        PlaceOverview();
    }
    if (!overview_->isVisible()) {
        overview_->show();
        overview_->ModelChanged();
    }
    overview_->raise();
    overview_->activateWindow();
}

// Right of the window, else left of it, as large as it wishes up to the room
// there and the window's height; where neither side has room for its least
// size, where the window system puts it.
void Form1::PlaceOverview() {
    constexpr int kGap = 8;
    overview_->adjustSize();
    const QRect frame = frameGeometry();
    const QScreen* screen = this->screen();
    if (!screen) {
        return;
    }
    const QRect room = screen->availableGeometry();
    // The overview's frame is taken as the main window's.
    const QSize decoration = frame.size() - size();
    const int least = overview_->minimumSizeHint().width() + decoration.width();
    const int right = room.right() - frame.right() - kGap;
    const int left = frame.left() - room.left() - kGap;
    const int height =
        std::min(overview_->sizeHint().height(), frame.height()) - decoration.height();
    if (right >= least) {
        const int width = std::min(overview_->sizeHint().width(), right - decoration.width());
        overview_->resize(width, std::max(height, overview_->minimumSizeHint().height()));
        overview_->move(frame.right() + 1 + kGap, frame.top());
    } else if (left >= least) {
        const int width = std::min(overview_->sizeHint().width(), left - decoration.width());
        overview_->resize(width, std::max(height, overview_->minimumSizeHint().height()));
        overview_->move(frame.left() - kGap - width - decoration.width(), frame.top());
    }
}

void Form1::DeleteCell(int Index) {
    const int16_t tool = editor_->SelTool();
    editor_->Command1_Click(kToolDelete);
    Chip_Click(Index);
    if (editor_->SelTool() != tool) {
        editor_->Command1_Click(tool);
    }
}

// Choosing the same tool again forgets the picked chip and changes nothing else.
void Form1::ForgetPick() {
    if (editor_->LinkFrom() != -1) {
        editor_->Command1_Click(editor_->SelTool());
    }
}

void Form1::NextRegion() {
    MoveToRegion(1);
}

void Form1::PreviousRegion() {
    MoveToRegion(-1);
}

// The regions in order; the focus goes to each one's first control, as a
// Tab into it would (the view's keyboard cell shows), the palette to the
// chosen tool's button.
void Form1::MoveToRegion(int step) {
    QWidget* const palette = Command1_[static_cast<size_t>(editor_->SelTool())];
    std::vector<QWidget*> regions{view_, palette, info_[0], KeyAngle_[0]};
    const bool overviewOpen = overview_ && overview_->isVisible();
    if (overviewOpen) {
        regions.push_back(overview_->Map());
    }
    const QWidget* focus = QApplication::focusWidget();
    int at = -1;
    if (focus) {
        if (focus == view_ || focus == H_ || focus == V_) {
            at = 0;
        } else if (focus->objectName().startsWith(QLatin1String("Command1_"))) {
            at = 1;
        } else if (Frame2_->isAncestorOf(focus)) {
            at = 2;
        } else if (Frame1_->isAncestorOf(focus)) {
            at = 3;
        } else if (overviewOpen && (focus == overview_ || overview_->isAncestorOf(focus))) {
            at = 4;
        }
    }
    const int count = static_cast<int>(regions.size());
    const int next = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
    QWidget* target = regions[static_cast<size_t>(next)];
    QWidget* window = target->window();
    if (!window->isActiveWindow()) {
        window->raise();
        window->activateWindow();
    }
    target->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void Form1::history_Click() {
    if (!history_) {
        history_ = new HistoryWindow(document_, this);
        connect(history_, &HistoryWindow::restoreRequested, this, [this](size_t index) {
            redraws_.CellClick([this, index] { document_.RestoreFromHistory(index); });
        });
    }
    history_->show();
    history_->raise();
    history_->activateWindow();
}

void Form1::H_Change() {
    editor_->H_Change(static_cast<int16_t>(H_->value()));
}

void Form1::V_Change() {
    editor_->V_Change(static_cast<int16_t>(V_->value()));
}

} // namespace qve
