// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Form1.h"

#include "commands/FileCommands.h"
#include "commands/PanelCommands.h"
#include "commands/Recovery.h"
#include "io/Messages.h"
#include "model/NumText.h"
#include "ui/ColorValue.h"
#include "ui/PaletteIcon.h"
#include "ui/PalettePictures.h"
#include "ui/PanelBox.h"
#include "ui/PictureLabel.h"
#include "ui/QtDialogs.h"
#include "ui/Texts.h"
#include "ui/TightText.h"
#include "ui/ViewCell.h"
#include "ui/WrapButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QSessionManager>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>

namespace qve {
namespace {

// The standard 16-colour palette's light red and light cyan.
const QColor kMarkerColour(255, 0, 0);
const QColor kParentMarkColour(0, 255, 255);

// Families tried in order after the Japanese desktop font: Japanese-capable
// sans-serif fonts common on Linux desktops. First IPA's proportional gothic,
// which the package installs, and the faces made from it or measured like it:
// at 9.1 points their lines are 13 pixels high, so a caption stays inside its
// 17-pixel row, two lines fit 25 pixels and a number stands in the middle of its
// text box. Noto Sans CJK JP's lines are 17.4 pixels, as high as the rows
// themselves, which crowds every caption against its neighbours; it comes
// after them.
const QStringList kJapaneseFallbacks = {
    QStringLiteral("IPAPGothic"),  QStringLiteral("TakaoPGothic"),
    QStringLiteral("IPAexGothic"), QStringLiteral("Noto Sans CJK JP"),
    QStringLiteral("IPAGothic"),   QStringLiteral("TakaoGothic"),
    QStringLiteral("VL Gothic"),   QStringLiteral("Droid Sans Fallback")};
constexpr qreal kFontPoints = 9.1;

// The background of an ordinary view cell: the desktop's colour for highlighted
// text, white where the style has none.
QColor CellBackground(const QWidget* widget) {
    const QColor colour = widget->palette().color(QPalette::HighlightedText);
    return colour.isValid() ? colour : QColor(Qt::white);
}

// The texts of a row of boxes, as typed.
template <size_t N> std::array<std::string, N> BoxTexts(const std::array<QLineEdit*, N>& boxes) {
    std::array<std::string, N> texts;
    for (size_t i = 0; i < N; ++i)
        texts[i] = boxes[i]->text().toStdString();
    return texts;
}

// fitWidth: the part of the caption that the text box to its right leaves uncovered.
QLabel* Caption(const std::shared_ptr<CaptionLayouts>& layouts, QWidget* parent,
                const QString& text, int x, int y, int w, int h, int fitWidth = 0) {
    auto* label = new CaptionLabel(text, parent, fitWidth, layouts);
    label->setGeometry(x, y, w, h);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QLineEdit* TextBox(QWidget* parent, const QString& name, int x, int y, int w, int h) {
    auto* box = new PanelBox(texts::kStartText, parent);
    box->setObjectName(name);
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

// The window's caption: the project file's name without its folder, "無題"
// before it has one, a star while changes are unsaved; a new model that is
// unchanged shows the editor's name alone.
QString CaptionText(const std::string& path, bool unsaved) {
    if (path.empty() && !unsaved)
        return texts::kCaption;
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    QString shown = name.empty() ? texts::kUntitled
                                 : QFile::decodeName(QByteArray::fromStdString(EscapedName(name)));
    if (unsaved)
        shown += QLatin1Char('*');
    return shown + QStringLiteral(" - ") + texts::kCaption;
}

} // namespace

QFont Form1::WindowFont() {
    QFont font(QStringLiteral("MS UI Gothic"));
    font.setFamilies(QStringList{QStringLiteral("MS UI Gothic")} + kJapaneseFallbacks);
    font.setPointSizeF(kFontPoints);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont Form1::KeyCaptionFont() {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setFamilies(QStringList{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic")} +
                     kJapaneseFallbacks);
    font.setPointSizeF(kFontPoints);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

Form1::Form1(std::unique_ptr<Dialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), editor_(std::make_unique<Editor>()), dialogs_(std::move(dialogs)),
      commonDialog1_(MakeCommonDialog1()), commonDialog2_(MakeCommonDialog2()) {
    if (!dialogs_)
        dialogs_ = std::make_unique<QtDialogs>(this);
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
    // The window takes exactly the menu bar and the client area, and the user
    // cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    ShowTool(0);
    editor_->SetHooks(EditorHooks{[this] { ViewMap(); }, [this] { ViewInfo(); },
                                  [this](int16_t tool) { ShowTool(tool); }});
    editor_->Form_Load();
    project_.Keep(Project::Copy(editor_->MapChip), {});
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::commitDataRequest, this, &Form1::CommitData,
                Qt::DirectConnection);
}

Form1::~Form1() {
    // Ending with unsaved changes that nobody saved or discarded (a session
    // that ended without a question): the recovery copy keeps them.
    FlushRecovery();
    // The Editor may outlive nothing of the window: drop the hooks first.
    editor_->SetHooks(EditorHooks{});
}

void Form1::EnableRecovery(const std::string& folder) {
    recovery_ =
        std::make_unique<RecoveryCopy>(folder, editor_->FileVersion, [](const std::string& line) {
            std::fprintf(stderr, "%s\n", line.c_str());
        });
    recoveryTimer_ = new QTimer(this);
    recoveryTimer_->setSingleShot(true);
    connect(recoveryTimer_, &QTimer::timeout, this, &Form1::KeepRecoveryCopy);
    ModelChanged();
}

void Form1::KeepRecoveryCopy() {
    if (!recovery_ || changesDropped_ || !project_.HasUnsavedChanges(editor_->MapChip))
        return;
    const std::chrono::milliseconds due = recovery_->CopyDueIn();
    if (due.count() > 0)
        recoveryTimer_->start(due);
    else
        recovery_->Keep(editor_->MapChip, editor_->CurChip, project_.Path());
}

void Form1::FlushRecovery() {
    if (!recovery_)
        return;
    if (!changesDropped_ && project_.HasUnsavedChanges(editor_->MapChip))
        recovery_->Keep(editor_->MapChip, editor_->CurChip, project_.Path());
    recovery_->Flush();
}

void Form1::OfferRecovery() {
    if (!recovery_)
        return;
    std::optional<LeftCopy> left = recovery_->TakeNewestLeft();
    if (!left)
        return;
    if (!dialogs_->AskRestore()) {
        recovery_->Remove(*left);
        return;
    }
    editor_->ReplaceMap(*left->map, left->current);
    project_.Restored(left->projectPath);
    // "保存" proposes the project file the copy belongs to.
    commonDialog2_.FileName =
        left->projectPath.empty() ? commonDialog2_.StartName : left->projectPath;
    commonDialog2_.OwnFile = left->projectPath;
    recovery_->Adopt(*left);
    ModelChanged();
}

void Form1::ModelChanged() {
    const bool unsaved = project_.HasUnsavedChanges(editor_->MapChip);
    const QString caption = CaptionText(project_.Path(), unsaved);
    if (windowTitle() != caption)
        setWindowTitle(caption);
    if (!recovery_ || changesDropped_)
        return;
    // A click only notes the change; the copy is handed over when it is due.
    if (unsaved) {
        recovery_->Changed();
        if (!recoveryTimer_->isActive())
            recoveryTimer_->start(recovery_->CopyDueIn());
    } else {
        recovery_->Discard();
    }
}

void Form1::closeEvent(QCloseEvent* event) {
    if (!changesDropped_ && !MayDropChanges(*editor_, project_, commonDialog2_, *dialogs_)) {
        event->ignore();
        ModelChanged();
        return;
    }
    // Saved, discarded, or nothing unsaved: no copy is left behind.
    changesDropped_ = true;
    if (recovery_)
        recovery_->Discard();
    event->accept();
}

void Form1::CommitData(QSessionManager& manager) {
    if (changesDropped_ || !project_.HasUnsavedChanges(editor_->MapChip))
        return;
    if (!manager.allowsInteraction()) {
        FlushRecovery();
        return;
    }
    const bool saved_or_discarded = MayDropChanges(*editor_, project_, commonDialog2_, *dialogs_);
    manager.release();
    if (!saved_or_discarded) {
        manager.cancel();
        ModelChanged();
        return;
    }
    changesDropped_ = true;
    if (recovery_)
        recovery_->Discard();
    ModelChanged();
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
    addItem(fire, QStringLiteral("orgsave"), texts::kSave, QKeySequence::Save,
            &Form1::orgsave_Click);
    fire->addSeparator()->setObjectName(QStringLiteral("bar_0"));
    addItem(fire, QStringLiteral("save"), texts::kExport, QKeySequence(Qt::CTRL | Qt::Key_E),
            &Form1::save_Click);
    fire->addSeparator()->setObjectName(QStringLiteral("bar2"));
    addItem(fire, QStringLiteral("exit"), texts::kExit, QKeySequence(Qt::CTRL | Qt::Key_Q),
            &Form1::exit_Click);
    QMenu* edit = bar->addMenu(texts::kEditMenu);
    edit->setObjectName(QStringLiteral("Edit"));
    addItem(edit, QStringLiteral("undo"), texts::kUndo, QKeySequence::Undo, &Form1::undo_Click);
}

void Form1::BuildView(QWidget* client) {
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
    V_->setGeometry(360, 8, 17, 353);
    H_ = makeScrollBar(Qt::Horizontal, QStringLiteral("H"));
    H_->setGeometry(8, 360, 353, 17);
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
    Image2_ = new QLabel(client);
    Image2_->setObjectName(QStringLiteral("Image2"));
    Image2_->setGeometry(392, 56, 33, 33);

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
        button->setToolTip(texts::ToolTip(place.tool));
        const int16_t tool = static_cast<int16_t>(place.tool);
        connect(button, &QPushButton::clicked, this, [this, tool] { Command1_Click(tool); });
        Command1_[static_cast<size_t>(place.tool)] = button;
        if (place.tool == kTypeCore)
            button->hide();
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
        info_[angleBox] = TextBox(f, QStringLiteral("info_%1").arg(angleBox), 64, y + 24, 65, 17);
        Caption(captionLayouts_, f, texts::kPower, 136, y + 24, 81, 17, 208 - 136);
        info_[powerBox] = TextBox(f, QStringLiteral("info_%1").arg(powerBox), 208, y + 24, 65, 17);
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
    connect(Button(captionLayouts_, f, QStringLiteral("Command2"), texts::kStore, 200, 208, 81, 27),
            &QPushButton::clicked, this, &Form1::Command2_Click);
    // Enter in a box does what the frame's "設定" does.
    for (QLineEdit* box : info_)
        connect(box, &QLineEdit::returnPressed, this, &Form1::Command2_Click);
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
        if (k == 1)
            key->setFont(KeyCaptionFont());
        Caption(captionLayouts_, f, texts::kAngle, x, y + 16, 49, 25, 40);
        KeyAngle_[static_cast<size_t>(k)] =
            TextBox(f, QStringLiteral("KeyAngle_%1").arg(k), x + 40, y + 16, 57, 17);
        Caption(captionLayouts_, f, texts::kPower, x + 128, y + 16, 65, 25, 176 - 128);
        KeyPower_[static_cast<size_t>(k)] =
            TextBox(f, QStringLiteral("KeyPower_%1").arg(k), x + 176, y + 16, 65, 17);
    }
    connect(Button(captionLayouts_, f, QStringLiteral("Command3"), texts::kStore, 576, 192, 81, 25),
            &QPushButton::clicked, this, &Form1::Command3_Click);
    for (size_t k = 0; k < kKeyTableRows; ++k) {
        connect(KeyAngle_[k], &QLineEdit::returnPressed, this, &Form1::Command3_Click);
        connect(KeyPower_[k], &QLineEdit::returnPressed, this, &Form1::Command3_Click);
    }
}

// The selected-tool display: a chip tool shows its picture and no caption, an
// editing tool its caption and no picture.
void Form1::ShowTool(int16_t tool) {
    const QPixmap picture = PalettePixmap(tool, devicePixelRatioF());
    if (picture.isNull())
        Image1_->clear();
    else
        Image1_->setPixmap(picture);
    Label6_->setText(texts::ToolCaption(tool));
}

void Form1::Command1_Click(int Index) {
    editor_->Command1_Click(static_cast<int16_t>(Index));
}

void Form1::Chip_Click(int Index) {
    inCellClick_ = true;
    editor_->Chip_Click(static_cast<int16_t>(Index));
    inCellClick_ = false;
    FlushViewMap();
    if (infoStale_)
        ViewInfo();
    ModelChanged();
}

void Form1::ViewMap() {
    if (viewStale_)
        return;
    viewStale_ = true;
    if (!inCellClick_)
        QMetaObject::invokeMethod(this, &Form1::FlushViewMap, Qt::QueuedConnection);
}

void Form1::FlushViewMap() {
    if (!viewStale_)
        return;
    viewStale_ = false;
    const QRgb background = CellBackground(this).rgba();
    const QRgb marker = kMarkerColour.rgba();
    // The view's cells in order are the map's cells row by row from the one
    // under cell 0: the next cell one to the right, the next row 31 further.
    const int first = editor_->ChipToMap(0);
    for (int i = 0; i < kViewCells; ++i) {
        ViewCell* cell = cells_[static_cast<size_t>(i)];
        const int m = first + kMapSide * (i / kViewSide) + i % kViewSide;
        const int16_t type =
            InMap(m) ? editor_->MapChip[static_cast<size_t>(m)].ChipType : kTypeEmpty;
        cell->Reset(type >= kTypeMarkerEast ? marker : background);
        cell->SetPicture(std::min(type, kTypeEmpty));
    }
    const int16_t cur = editor_->CurChip;
    if (editor_->IsVisible(cur))
        cells_[static_cast<size_t>(editor_->MapToChip(cur))]->SetBorder(false);
    if (InMap(cur)) {
        const int16_t mother = editor_->MapChip[static_cast<size_t>(cur)].Mother;
        if (editor_->IsVisible(mother))
            cells_[static_cast<size_t>(editor_->MapToChip(mother))]->DrawParentMark(
                kParentMarkColour.rgba());
    }
    for (ViewCell* cell : cells_)
        cell->Commit();
    emit viewRedrawn();
}

namespace {
// A box keeps its text, cursor and selection when the refill brings the same text,
// which it often does: one click can refill the panel several times.
// Number texts are ASCII, so the comparison needs no converted copy.
void SetBoxText(QLineEdit* box, const std::string& text) {
    const QLatin1StringView value(text.data(), static_cast<qsizetype>(text.size()));
    if (box->text() != value)
        box->setText(value);
}
} // namespace

void Form1::ViewInfo() {
    infoStale_ = inCellClick_;
    if (infoStale_)
        return;
    const ChipStat& chip = Current();
    for (const InfoBox& entry : kInfoBoxes)
        SetBoxText(info_[entry.box], NumText(chip.*entry.field));
    if (chip.Color == -1) {
        // The kind's default look: its picture over whatever background was set.
        // A label repaints on every clear or new pixmap: only a change is made.
        const QPixmap picture = PalettePixmap(chip.ChipType, devicePixelRatioF());
        if (picture.isNull())
            ClearColorBox();
        else if (Color_->pixmap().cacheKey() != picture.cacheKey())
            Color_->setPixmap(picture);
    } else {
        ClearColorBox();
        QPalette palette = Color_->palette();
        palette.setColor(QPalette::Window, ToQColor(ColorBits(chip.Color)));
        Color_->setPalette(palette);
    }
    for (size_t k = 0; k < kKeyTableRows; ++k) {
        SetBoxText(KeyAngle_[k], IntText(chip.GetKeyAngle(static_cast<int16_t>(k))));
        SetBoxText(KeyPower_[k], IntText(chip.GetKeyPower(static_cast<int16_t>(k))));
    }
}

void Form1::ClearColorBox() {
    if (!Color_->pixmap().isNull() || !Color_->text().isEmpty())
        Color_->clear();
}

void Form1::Command2_Click() {
    if (const std::optional<size_t> box = qve::Command2_Click(*editor_, BoxTexts(info_), *dialogs_))
        FocusBox(info_[*box]);
    ModelChanged();
}

void Form1::Command3_Click() {
    if (const std::optional<KeyBox> box =
            qve::Command3_Click(*editor_, BoxTexts(KeyAngle_), BoxTexts(KeyPower_), *dialogs_))
        FocusBox((box->power ? KeyPower_ : KeyAngle_)[box->key]);
    ModelChanged();
}

void Form1::Command4_Click() {
    qve::Command4_Click(*editor_, commonDialog1_, *dialogs_);
    ModelChanged();
}

void Form1::Command5_Click() {
    qve::Command5_Click(*editor_);
    ModelChanged();
}

// A box whose text is no number takes the focus with its text selected, so
// that typing replaces it.
void Form1::FocusBox(QLineEdit* box) {
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void Form1::New_Click() {
    qve::New_Click(*editor_, project_, commonDialog2_, *dialogs_);
    ModelChanged();
}

// The wheel over the view moves it through the scroll bars, so the view and
// everything else follow as when a bar moves: a vertical notch is one row, a
// horizontal wheel or Shift with the wheel moves the columns. A touchpad's
// small steps add up to whole rows.
bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel)
        return QMainWindow::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint delta = wheel->angleDelta();
    const bool shifted = wheel->modifiers().testFlag(Qt::ShiftModifier);
    const bool horizontal = shifted || (delta.x() != 0 && delta.y() == 0);
    const int amount = horizontal ? (delta.x() != 0 ? delta.x() : delta.y()) : delta.y();
    int& rest = horizontal ? wheelRestH_ : wheelRestV_;
    rest += amount;
    const int notches = rest / QWheelEvent::DefaultDeltasPerStep;
    rest -= notches * QWheelEvent::DefaultDeltasPerStep;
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
        if (url.isLocalFile())
            files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    if (files.empty())
        return;
    event->acceptProposedAction();
    OpenProject(files.front());
    if (files.size() > 1)
        dialogs_->ShowMessage(
            NotOpenedText(std::vector<std::string>(files.begin() + 1, files.end())));
}

void Form1::orgopen_Click() {
    qve::orgopen_Click(*editor_, project_, commonDialog2_, *dialogs_);
    ModelChanged();
}

void Form1::OpenProject(const std::string& path) {
    qve::OpenProjectFile(*editor_, project_, commonDialog2_, *dialogs_, path);
    ModelChanged();
}

void Form1::orgsave_Click() {
    qve::orgsave_Click(*editor_, project_, commonDialog2_, *dialogs_);
    ModelChanged();
}

void Form1::save_Click() {
    qve::save_Click(*editor_, commonDialog1_, *dialogs_);
}

// Ends the program once the window has closed: unsaved changes are asked about
// first, and a cancel keeps the window and the program.
void Form1::exit_Click() {
    if (close())
        QCoreApplication::quit();
}

void Form1::undo_Click() {
    editor_->undo_Click();
    ModelChanged();
}

void Form1::H_Change() {
    editor_->H = static_cast<int16_t>(H_->value());
    ViewMap();
}

void Form1::V_Change() {
    editor_->V = static_cast<int16_t>(V_->value());
    ViewMap();
}

} // namespace qve
