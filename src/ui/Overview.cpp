// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Overview.h"

#include "io/FileAccess.h"
#include "io/Messages.h"
#include "ui/Texts.h"
#include "ui/ViewAccessible.h"

#include <QBuffer>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace qve {
namespace {

// Cells of 14 pixels: the whole map beside the main window on a small screen.
constexpr int kStartCell = 14;
// Smallest cell side the map may shrink to; minimumSizeHint asks for kMapSide + 1 of these cells
// per side, as sizeHint does with kStartCell.
constexpr int kLeastCell = 6;
// The saved picture: cells of 32 pixels, the palette pictures' own size.
constexpr int kPictureSide = 32 * (kMapSide + 1);

// The string's size is passed, so the whole byte string is converted, zero bytes included, without
// relying on a terminating zero.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The test ignores case, so ".SVG" also gives an SVG picture; any other ending, or none, makes
// SavePicture write PNG.
bool EndsWithSvg(const std::string& path) {
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()))
        .endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

} // namespace

// The scene is taken from the editor at once, so the first paint has a scene without a Settle. Qt
// is told the widget is opaque, so it clears no background before paintEvent, and with mouse
// tracking off mouseMoveEvent only arrives while a button is held.
OverviewMap::OverviewMap(const Editor& editor, QWidget* parent)
    : QWidget(parent), editor_(editor), scene_(SceneOf(editor)) {
    setObjectName(QStringLiteral("OverviewMap"));
    setAccessibleName(texts::kOverviewMapName);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize OverviewMap::sizeHint() const {
    return QSize(kStartCell * (kMapSide + 1), kStartCell * (kMapSide + 1));
}

QSize OverviewMap::minimumSizeHint() const {
    return QSize(kLeastCell * (kMapSide + 1), kLeastCell * (kMapSide + 1));
}

// Calls before the event loop runs again queue a single Settle: three changes within one command
// build the scene once.
void OverviewMap::Refresh() {
    if (!unsettled_) {
        unsettled_ = true;
        QMetaObject::invokeMethod(
            this, [this] { Settle(); }, Qt::QueuedConnection);
    }
}

// A change still queued is settled first, so painting and the arrow keys always see the model as
// it is now.
const OverviewScene& OverviewMap::Scene() {
    Settle();
    return scene_;
}

// Only the region where the old and new scenes differ is repainted. When Scene() has already
// settled, the queued call finds unsettled_ false and does nothing.
void OverviewMap::Settle() {
    if (!unsettled_) {
        return;
    }
    unsettled_ = false;
    OverviewScene next = SceneOf(editor_);
    const QRegion changed = ChangedRegion(scene_, next, rect());
    scene_ = std::move(next);
    if (!changed.isEmpty()) {
        update(changed);
    }
}

// The geometry is rebuilt from the current rectangle, so hits follow any resizing; a point off the
// map gives a negative cell, which the callers skip.
int OverviewMap::CellAt(QPoint point) const {
    return OverviewGeometry(rect()).CellAt(point);
}

void OverviewMap::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    DrawOverview(painter, Scene(), rect(), false, event->rect());
}

// A press or a drag on the map brings that part of it into the view.
void OverviewMap::mousePressEvent(QMouseEvent* event) {
    // Other buttons get QWidget's default handling.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (const int m = CellAt(event->position().toPoint()); m >= 0) {
        emit scrollRequested(m);
    }
}

void OverviewMap::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        return;
    }
    // Past the map's edge the view stays at the edge it reached.
    const OverviewGeometry g(rect());
    // The point is held to the map's last pixel on each axis: a drag left of the map gives x =
    // origin.x, so the view goes to column 0 of the row under the mouse.
    const QPointF inside(
        std::clamp(event->position().x(), g.origin.x(), g.origin.x() + g.side * kMapSide - 1),
        std::clamp(event->position().y(), g.origin.y(), g.origin.y() + g.side * kMapSide - 1));
    if (const int m = g.CellAt(inside); m >= 0) {
        emit scrollRequested(m);
    }
}

// The arrow keys move the view's frame one row or column, as the scroll bars' arrows do.
void OverviewMap::keyPressEvent(QKeyEvent* event) {
    int columns = 0;
    int rows = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        columns = -1;
        break;
    case Qt::Key_Right:
        columns = 1;
        break;
    case Qt::Key_Up:
        rows = -1;
        break;
    case Qt::Key_Down:
        rows = 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // The middle of the view as it would stand after the step.
    const OverviewScene& scene = Scene();
    // H - 1 is the view's leftmost map column and adding half the view gives its middle; the clamp
    // keeps that middle half a view from each edge, so a key pressed at an edge asks for the same
    // cell again.
    const int column = std::clamp(scene.H - 1 + kViewSide / 2 + columns, kViewSide / 2,
                                  kMapSide - 1 - kViewSide / 2);
    const int row =
        std::clamp(scene.V - 1 + kViewSide / 2 + rows, kViewSide / 2, kMapSide - 1 - kViewSide / 2);
    emit scrollRequested(row * kMapSide + column);
    event->accept();
}

// Resting the mouse on a cell names it as the view's cells do.
bool OverviewMap::event(QEvent* event) {
    // True is returned for both branches, so QWidget shows no tooltip of its own; the cell's
    // rectangle lets Qt hide the tip once the mouse leaves that cell.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int m = CellAt(help->pos());
        if (m < 0) {
            QToolTip::hideText();
            event->ignore();
        } else {
            const OverviewGeometry g(rect());
            QToolTip::showText(help->globalPos(), MapCellName(editor_, static_cast<int16_t>(m)),
                               this, g.CellRect(m).toAlignedRect());
        }
        return true;
    }
    return QWidget::event(event);
}

// The picture dialog offers PNG by default. The findings are filled at once, so later model
// changes redo them only when the map was written or no fill has succeeded yet.
Overview::Overview(const Editor& editor, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), editor_(editor), dialogs_(dialogs) {
    setObjectName(QStringLiteral("Overview"));
    setWindowTitle(texts::kOverviewCaption);
    pictureDialog_.DefaultExt = "png";
    pictureDialog_.Filter = "*.png *.svg";
    pictureDialog_.StartName = texts::kOverviewPictureName;
    pictureDialog_.FileName = pictureDialog_.StartName;

    auto* layout = new QVBoxLayout(this);
    map_ = new OverviewMap(editor, this);
    layout->addWidget(map_, 3);
    auto* caption = new QLabel(texts::kCheck, this);
    layout->addWidget(caption);
    findings_ = new QListWidget(this);
    findings_->setObjectName(QStringLiteral("Findings"));
    findings_->setAccessibleName(texts::kFindingsName);
    findings_->setWordWrap(true);
    findings_->setMinimumHeight(60);
    caption->setBuddy(findings_);
    layout->addWidget(findings_, 1);
    save_ = new QPushButton(texts::kSavePicture, this);
    save_->setObjectName(QStringLiteral("SavePicture"));
    save_->setAutoDefault(false);
    layout->addWidget(save_, 0, Qt::AlignRight);

    connect(map_, &OverviewMap::scrollRequested, this, &Overview::scrollRequested);
    connect(findings_, &QListWidget::itemActivated, this, &Overview::FindingChosen);
    connect(findings_, &QListWidget::itemClicked, this, &Overview::FindingChosen);
    connect(save_, &QPushButton::clicked, this, &Overview::SavePicture_Click);
    RefreshFindings();
}

void Overview::Refresh() {
    map_->Refresh();
}

// The map always refreshes, queued; the findings are checked again only when the map was written
// or when none were shown yet, for example after an earlier fill ran out of memory.
void Overview::ModelChanged(bool mapWritten) {
    map_->Refresh();
    if (mapWritten || !findingsShown_) {
        RefreshFindings();
    }
}

// The list follows the model; it is filled anew only when the findings
// differ, so that the chosen line stays where it was.
void Overview::RefreshFindings() {
    std::vector<Finding> findings;
    // On bad_alloc findingsShown_ is left as it was, so a later ModelChanged(false) still retries
    // when nothing has been shown.
    try {
        findings = CheckModel(editor_.Map());
    } catch (const std::bad_alloc&) {
        return; // the list keeps what it showed; the next change tries again
    }
    if (findingsShown_ && findings == shownFindings_) {
        return;
    }
    findingsShown_ = true;
    shownFindings_ = std::move(findings);
    // The chosen row is carried over and held to the new count: row 5 of a list now 3 long becomes
    // row 2. NoUpdate makes it current without selecting it.
    const int row = findings_->currentRow();
    findings_->clear();
    if (shownFindings_.empty()) {
        // The "nothing found" line is enabled but not selectable, and it carries cell -1 as its
        // data.
        auto* item = new QListWidgetItem(texts::kNothingFound, findings_);
        item->setFlags(Qt::ItemIsEnabled);
        item->setData(Qt::UserRole, -1);
        return;
    }
    for (const Finding& finding : shownFindings_) {
        auto* item = new QListWidgetItem(FromUtf8(FindingText(finding)), findings_);
        item->setData(Qt::UserRole, static_cast<int>(finding.cell));
    }
    if (row >= 0) {
        findings_->setCurrentRow(std::min(row, findings_->count() - 1),
                                 QItemSelectionModel::NoUpdate);
    }
}

void Overview::FindingChosen(QListWidgetItem* item) {
    if (!item) {
        return;
    }
    // The model is read again here, so a finding whose cell no longer holds a chip or the core
    // chooses nothing.
    const int m = item->data(Qt::UserRole).toInt();
    if (InMap(m) && IsChipKindOrCore(editor_.Map()[static_cast<size_t>(m)].ChipType)) {
        emit chipChosen(m);
    }
}

// A cancelled dialog saves nothing; after a successful save the next dialog starts at the file
// just written.
void Overview::SavePicture_Click() {
    const std::optional<std::string> path = dialogs_.ShowSave(pictureDialog_);
    if (!path) {
        return;
    }
    if (SavePicture(*path)) {
        pictureDialog_.FileName = *path;
        pictureDialog_.OwnFile = *path;
    }
}

// The painter is scoped so it ends before the image is saved. An empty result means the PNG could
// not be encoded, which SavePicture reports as out of memory.
std::string Overview::PngBytes(const OverviewScene& scene, int side) {
    QImage image(side, side, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        DrawOverview(painter, scene, QRectF(0, 0, side, side), false);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return {};
    }
    return bytes.toStdString();
}

// The painter must end before the bytes are read, since ending it is what finishes the SVG written
// into the buffer.
std::string Overview::SvgBytes(const OverviewScene& scene, int side) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(side, side));
    svg.setViewBox(QRect(0, 0, side, side));
    svg.setTitle(texts::kOverviewCaption);
    {
        QPainter painter(&svg);
        DrawOverview(painter, scene, QRectF(0, 0, side, side), true);
    }
    return bytes.toStdString();
}

bool Overview::SavePicture(const std::string& path) {
    // The scene is taken from the editor afresh rather than from the on-screen map, whose scene
    // may still wait for a Settle; the picture has the same size whatever the window's size.
    const OverviewScene scene = SceneOf(editor_);
    const std::string bytes =
        EndsWithSvg(path) ? SvgBytes(scene, kPictureSide) : PngBytes(scene, kPictureSide);
    if (bytes.empty()) {
        dialogs_.ShowMessage(OutOfMemoryText());
        return false;
    }
    const FileResult result = CommitFile(path, bytes);
    if (!result.ok()) {
        dialogs_.ShowMessage(WriteErrorText(path, result));
        return false;
    }
    return true;
}

} // namespace qve
