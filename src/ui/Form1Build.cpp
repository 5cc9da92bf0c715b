// SPDX-License-Identifier: GPL-3.0-or-later
// The building of Form1's controls: the menus, the view cells and scroll bars,
// the palette with the selected-tool display, and the two frames of the panel.
// Every control has its fixed place and size, and the name the tests find it by.
#include "ui/Form1.h"

#include "commands/PanelCommands.h"
#include "ui/Fonts.h"
#include "ui/PaletteIcon.h"
#include "ui/PalettePictures.h"
#include "ui/PanelBox.h"
#include "ui/PictureLabel.h"
#include "ui/Texts.h"
#include "ui/TightText.h"
#include "ui/ViewAccessible.h"
#include "ui/ViewCell.h"
#include "ui/ViewGrid.h"
#include "ui/WrapButton.h"

#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <iterator>
#include <utility>

namespace qve {
namespace {

// fitWidth: the part of the caption that the text box to its right leaves uncovered.
QLabel* Caption(const std::shared_ptr<CaptionLayouts>& layouts, QWidget* parent,
                const QString& text, int x, int y, int w, int h, int fitWidth = 0) {
    auto* label = new CaptionLabel(text, parent, fitWidth, layouts);
    label->setGeometry(x, y, w, h);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// accessibleName: its row and column captions, as a screen reader reads it.
PanelBox* TextBox(QWidget* parent, const QString& name, const QString& accessibleName, int x, int y,
                  int w, int h) {
    auto* box = new PanelBox(texts::kStartText, parent);
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    box->setGeometry(x, y, w, h);
    return box;
}

QPushButton* Button(const std::shared_ptr<CaptionLayouts>& layouts, QWidget* parent,
                    const QString& name, const QString& text, int x, int y, int w, int h) {
    auto* button = new WrapButton(text, parent, layouts);
    button->setObjectName(name);
    button->setGeometry(x, y, w, h);
    button->setAutoDefault(false);
    return button;
}

} // namespace

void Form1::BuildWindow() {
    setObjectName(QStringLiteral("Form1"));
    // A fixed window: title, system menu and close button, no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(texts::kCaption);
    setFont(WindowFont());
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);

    BuildMenus();
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    BuildView(client);
    BuildPalette(client);
    BuildInfoFrame(client);
    BuildKeyFrame(client);
    view_->Attach(cells_, H_, V_);
    // The window opens with the focus on the palette's first button, the
    // first control that took it before the view did.
    Command1_[kTypeChip]->setFocus(Qt::OtherFocusReason);
    // The window takes exactly the menu bar and the client area, and the user
    // cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void Form1::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));
    // None of the captions carries '&', so Qt makes no access keys of them. The
    // shortcuts are the desktop's standard keys where one exists; they reach the
    // items from anywhere in the window, while a text box with the focus keeps
    // its own keys (Ctrl+Z undoes its typing).
    QMenu* fire = bar->addMenu(texts::kFileMenu);
    fire->setObjectName(QStringLiteral("fire"));
    auto addItem = [this](QMenu* menu, const QString& name, const QString& text,
                          const QKeySequence& keys, auto slot) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    addItem(fire, QStringLiteral("orgnew"), texts::kNew, QKeySequence::New, &Form1::New_Click);
    addItem(fire, QStringLiteral("orgopen"), texts::kOpen, QKeySequence::Open,
            &Form1::orgopen_Click);
    // Ctrl+S writes the model's own file; the save that asks for a name takes
    // the desktop's Save As key.
    addItem(fire, QStringLiteral("orgresave"), texts::kResave, QKeySequence::Save,
            &Form1::orgresave_Click);
    addItem(fire, QStringLiteral("orgsave"), texts::kSave,
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &Form1::orgsave_Click);
    fire->addSeparator()->setObjectName(QStringLiteral("bar_0"));
    addItem(fire, QStringLiteral("save"), texts::kExport, QKeySequence(Qt::CTRL | Qt::Key_E),
            &Form1::save_Click);
    fire->addSeparator()->setObjectName(QStringLiteral("bar2"));
    addItem(fire, QStringLiteral("exit"), texts::kExit, QKeySequence(Qt::CTRL | Qt::Key_Q),
            &Form1::exit_Click);
    QMenu* edit = bar->addMenu(texts::kEditMenu);
    edit->setObjectName(QStringLiteral("Edit"));
    addItem(edit, QStringLiteral("undo"), texts::kUndo, QKeySequence::Undo, &Form1::undo_Click);
    // F7, the desktop's key for checking a document; Ctrl+K would be taken by a
    // text box with the focus (it deletes to the end of the line there).
    addItem(edit, QStringLiteral("check"), texts::kCheck, QKeySequence(Qt::Key_F7),
            &Form1::check_Click);
    // F8, beside the check's F7: no text box takes a function key.
    addItem(edit, QStringLiteral("overview"), texts::kOverview, QKeySequence(Qt::Key_F8),
            &Form1::overview_Click);
    // F6 and Shift+F6 move between the window's regions, as desktop programs
    // move between panes; they are no menu items.
    auto addRegionKey = [this](const QString& name, const QKeySequence& keys, auto slot) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    addRegionKey(QStringLiteral("nextRegion"), QKeySequence(Qt::Key_F6), &Form1::NextRegion);
    addRegionKey(QStringLiteral("previousRegion"), QKeySequence(Qt::SHIFT | Qt::Key_F6),
                 &Form1::PreviousRegion);
    addItem(edit, QStringLiteral("history"), texts::kHistory, QKeySequence(),
            &Form1::history_Click);
}

void Form1::BuildView(QWidget* client) {
    // Before any cell exists: a screen reader may ask for one at once.
    InstallViewAccessible();
    // Cells are created in index order, so where two cells overlap by 3 pixels the
    // one with the higher index (to the right or below) lies on top: it shows its
    // pixels there and takes the click.
    for (int i = 0; i < kViewCells; ++i) {
        auto* cell = new ViewCell(i, client);
        const int r = i / kViewSide;
        const int c = i % kViewSide;
        cell->move(8 + 32 * c, 8 + 32 * r);
        connect(cell, &ViewCell::clicked, this, &Form1::Chip_Click);
        cell->installEventFilter(this); // the wheel scrolls the view
        cell->SetBeforePaint([this] { FlushViewMap(); });
        cells_[static_cast<size_t>(i)] = cell;
    }
    auto makeScrollBar = [&](Qt::Orientation orientation, const QString& name) {
        auto* bar = new QScrollBar(orientation, client);
        bar->setObjectName(name);
        bar->setRange(kScrollMin, kScrollMax);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setValue(kScrollStart);
        // A dragged thumb redraws only when it is released.
        bar->setTracking(false);
        return bar;
    };
    V_ = makeScrollBar(Qt::Vertical, QStringLiteral("V"));
    V_->setAccessibleName(texts::kScrollV);
    V_->setGeometry(360, 8, 17, 353);
    H_ = makeScrollBar(Qt::Horizontal, QStringLiteral("H"));
    H_->setAccessibleName(texts::kScrollH);
    H_->setGeometry(8, 360, 353, 17);
    // The view's keys come after its scroll bars in the Tab order; the control
    // lies under the cells, where it takes no click and shows nothing.
    view_ = new ViewGrid(std::as_const(*editor_), client);
    view_->setGeometry(8, 8, 32 * kViewSide, 32 * kViewSide);
    view_->lower();
    connect(view_, &ViewGrid::cellClicked, this, &Form1::Chip_Click);
    connect(view_, &ViewGrid::toolChosen, this, &Form1::Command1_Click);
    connect(view_, &ViewGrid::deleteRequested, this, &Form1::DeleteCell);
    connect(view_, &ViewGrid::pickForgotten, this, &Form1::ForgetPick);
    connect(H_, &QScrollBar::valueChanged, this, &Form1::H_Change);
    connect(V_, &QScrollBar::valueChanged, this, &Form1::V_Change);
}

void Form1::BuildPalette(QWidget* client) {
    Label6_ = new CaptionLabel(QString(), client, 0, captionLayouts_);
    Label6_->setObjectName(QStringLiteral("Label6"));
    Label6_->setGeometry(392, 16, 33, 33);
    Label6_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label6_->setWordWrap(true);
    // It fills its own background (the window's colour, as shows through it
    // otherwise), so that a tool change repaints the label without the window
    // under it.
    Label6_->setAutoFillBackground(true);
    // Image1 lies over Label6; a label without a picture is transparent.
    Image1_ = new PictureLabel(client);
    Image1_->setObjectName(QStringLiteral("Image1"));
    Image1_->setGeometry(392, 16, 32, 32);
    // A label whose size is fixed asks its parent for no new layout when its
    // contents change, which every tool change and panel refill would do.
    Label6_->setFixedSize(Label6_->size());
    Image1_->setFixedSize(Image1_->size());
    // The empty picture beside the tool's: the window's layout keeps its place,
    // and nothing ever draws in it.
    auto* image2 = new QLabel(client);
    image2->setObjectName(QStringLiteral("Image2"));
    image2->setGeometry(392, 56, 33, 33);

    struct Place {
        int tool, x, y;
    };
    // The core's button 9 lies right of the 681-pixel client area; it only keeps
    // the core's picture and is never shown. There is no button 8.
    const Place places[] = {{0, 440, 8},   {1, 440, 48}, {2, 440, 88},  {3, 480, 8},  {6, 480, 48},
                            {7, 480, 88},  {4, 520, 8},  {5, 520, 48},  {12, 576, 8}, {13, 576, 48},
                            {14, 576, 88}, {10, 616, 8}, {11, 616, 48}, {9, 744, 104}};
    for (const Place& place : places) {
        QPushButton* button =
            Button(captionLayouts_, client, QStringLiteral("Command1_%1").arg(place.tool),
                   texts::ToolCaption(place.tool), place.x, place.y, 41, 41);
        if (HasPalettePicture(place.tool)) {
            button->setIcon(PaletteButtonIcon(place.tool));
            button->setIconSize(QSize(kPictureSide, kPictureSide));
        }
        // The tooltip names the tool and the key that chooses it in the view; a
        // screen reader reads a chip tool by its tooltip's name.
        button->setToolTip(texts::ToolTipWithKey(place.tool));
        if (HasPalettePicture(place.tool)) {
            button->setAccessibleName(texts::ToolTip(place.tool));
        }
        const int16_t tool = static_cast<int16_t>(place.tool);
        connect(button, &QPushButton::clicked, this, [this, tool] { Command1_Click(tool); });
        Command1_[static_cast<size_t>(place.tool)] = button;
        if (place.tool == kTypeCore) {
            button->hide();
        }
    }
}

void Form1::BuildInfoFrame(QWidget* client) {
    Frame2_ = new QGroupBox(texts::kInfoFrame, client);
    Frame2_->setObjectName(QStringLiteral("Frame2"));
    Frame2_->setGeometry(392, 136, 281, 241);
    QGroupBox* f = Frame2_;

    struct Row {
        const QString& caption;
        int captionWidth;
    };
    // Rows every 48 pixels: default, maximum, minimum, step; row r shows the
    // angle and the power box of kInfoBoxes' entries 2r and 2r + 1.
    const Row rows[] = {{texts::kRowDefault, 73},
                        {texts::kRowMax, 65},
                        {texts::kRowMin, 65},
                        {texts::kRowStep, 97}};
    for (size_t r = 0; r < std::size(rows); ++r) {
        const int y = 16 + 48 * static_cast<int>(r);
        const size_t angleBox = kInfoBoxes[2 * r].box;
        const size_t powerBox = kInfoBoxes[2 * r + 1].box;
        Caption(captionLayouts_, f, rows[r].caption, 8, y, rows[r].captionWidth, 17);
        Caption(captionLayouts_, f, texts::kAngle, 8, y + 16, 57, 25, 64 - 8);
        info_[angleBox] =
            TextBox(f, QStringLiteral("info_%1").arg(angleBox),
                    texts::BoxName(rows[r].caption, texts::kAngle), 64, y + 24, 65, 17);
        Caption(captionLayouts_, f, texts::kPower, 136, y + 24, 81, 17, 208 - 136);
        info_[powerBox] =
            TextBox(f, QStringLiteral("info_%1").arg(powerBox),
                    texts::BoxName(rows[r].caption, texts::kPower), 208, y + 24, 65, 17);
    }
    connect(
        Button(captionLayouts_, f, QStringLiteral("Command4"), texts::kSetColor, 8, 208, 57, 27),
        &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Button(captionLayouts_, f, QStringLiteral("Command5"), texts::kDefaultColor, 64, 208,
                   57, 27),
            &QPushButton::clicked, this, &Form1::Command5_Click);
    Color_ = new PictureLabel(f);
    Color_->setObjectName(QStringLiteral("Color"));
    Color_->setGeometry(128, 200, 32, 32);
    Color_->setFixedSize(Color_->size());
    Color_->setAutoFillBackground(true);
    Color_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPushButton* store =
        Button(captionLayouts_, f, QStringLiteral("Command2"), texts::kStore, 200, 208, 81, 27);
    // The two "設定" buttons are told apart by their frames.
    store->setAccessibleName(texts::BoxName(texts::kInfoFrame, texts::kStore));
    connect(store, &QPushButton::clicked, this, &Form1::Command2_Click);
    // Enter in a box does what the frame's "設定" does.
    for (PanelBox* box : info_) {
        connect(box, &QLineEdit::returnPressed, this, &Form1::Command2_Click);
    }
}

void Form1::BuildKeyFrame(QWidget* client) {
    Frame1_ = new QGroupBox(texts::kKeyFrame, client);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setGeometry(8, 384, 665, 225);
    QGroupBox* f = Frame1_;
    for (int k = 0; k < static_cast<int>(kKeyTableRows); ++k) {
        const int x = k < 5 ? 8 : 304;
        const int y = 16 + 40 * (k % 5);
        QLabel* key = Caption(captionLayouts_, f, texts::KeyCaption(k), x, y, 49, 17);
        key->setObjectName(QStringLiteral("KeyCaption_%1").arg(k));
        if (k == 1) {
            key->setFont(KeyCaptionFont());
        }
        Caption(captionLayouts_, f, texts::kAngle, x, y + 16, 49, 25, 40);
        KeyAngle_[static_cast<size_t>(k)] =
            TextBox(f, QStringLiteral("KeyAngle_%1").arg(k),
                    texts::BoxName(texts::KeyCaption(k), texts::kAngle), x + 40, y + 16, 57, 17);
        Caption(captionLayouts_, f, texts::kPower, x + 128, y + 16, 65, 25, 176 - 128);
        KeyPower_[static_cast<size_t>(k)] =
            TextBox(f, QStringLiteral("KeyPower_%1").arg(k),
                    texts::BoxName(texts::KeyCaption(k), texts::kPower), x + 176, y + 16, 65, 17);
    }
    QPushButton* store =
        Button(captionLayouts_, f, QStringLiteral("Command3"), texts::kStore, 576, 192, 81, 25);
    store->setAccessibleName(texts::BoxName(texts::kKeyFrame, texts::kStore));
    connect(store, &QPushButton::clicked, this, &Form1::Command3_Click);
    for (size_t k = 0; k < kKeyTableRows; ++k) {
        connect(KeyAngle_[k], &QLineEdit::returnPressed, this, &Form1::Command3_Click);
        connect(KeyPower_[k], &QLineEdit::returnPressed, this, &Form1::Command3_Click);
    }
}

} // namespace qve
