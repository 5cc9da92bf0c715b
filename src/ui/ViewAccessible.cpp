// SPDX-License-Identifier: GPL-3.0-or-later
// The accessible interfaces of the view: ViewGrid as a table, each ViewCell as
// one of its cells, and the client area, which lists the table in place of the
// 121 cell widgets so that a screen reader meets each cell once.
#include "ui/ViewAccessible.h"

#include "io/Messages.h"
#include "ui/ColorValue.h"
#include "ui/Texts.h"
#include "ui/ViewCell.h"
#include "ui/ViewGrid.h"

#include <QAccessibleWidget>

namespace qve {
namespace {

// Cells are looked up as siblings of the grid: the ViewGrid is searched among the direct children
// of the cell's parent widget, and the result is null when the cell has no parent or the parent
// holds no ViewGrid directly.
ViewGrid* GridOf(const QWidget* cell) {
    return cell->parentWidget()
               ? cell->parentWidget()->findChild<ViewGrid*>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

// Presents the grid as a table of kViewSide rows and columns whose children are the cell widgets
// fetched from the grid by index; every selection query reports nothing selected and every
// selection request is refused.
class ViewTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit ViewTableAccessible(ViewGrid* grid)
        : QAccessibleWidget(grid, QAccessible::Table), grid_(grid) {}

    // Hands back this object as the table interface so that a screen reader can ask for rows and
    // columns; any other interface type is left to the widget base.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    // The description carries the key help for moving through the cells; every other text comes
    // from the widget base.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) {
            return texts::kViewHelp;
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return kViewCells; }
    // Out-of-range indexes and a grid that has no cell at the index both give null rather than
    // querying a null object.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= kViewCells || !grid_->Cell(index)) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(grid_->Cell(index));
    }
    // The cell's own index is trusted only when the grid holds that very cell at it, so a ViewCell
    // from another grid, or any other object, gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* cell = child ? qobject_cast<const ViewCell*>(child->object()) : nullptr;
        return cell && grid_->Cell(cell->Index()) == cell ? cell->Index() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Where cells overlap the one with the higher index lies on top.
        for (int i = kViewCells - 1; i >= 0; --i) {
            QAccessibleInterface* cell = child(i);
            if (cell && cell->rect().contains(x, y)) {
                return cell;
            }
        }
        return nullptr;
    }
    // A cell counts as focused only while the grid itself has focus and shows its keyboard cell;
    // ViewCellAccessible::state uses the same test, so both answers agree.
    QAccessibleInterface* focusChild() const override {
        if (grid_->hasFocus() && grid_->KeyboardCellShown()) {
            return child(grid_->KeyboardCell());
        }
        return nullptr;
    }

    // The table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Cells are numbered row by row: row 2, column 3 is child 2 * kViewSide + 3.
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= kViewSide || column < 0 || column >= kViewSide) {
            return nullptr;
        }
        return child(row * kViewSide + column);
    }
    int columnCount() const override { return kViewSide; }
    int rowCount() const override { return kViewSide; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    // Nothing is ever selected and nothing can be selected: the counts are 0, the lists are empty
    // and the select calls all return false.
    int selectedCellCount() const override { return 0; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  private:
    ViewGrid* grid_;
};

// One view cell as a cell of the grid's table, placed by its index and named by the grid.
class ViewCellAccessible : public QAccessibleWidget, public QAccessibleTableCellInterface {
  public:
    explicit ViewCellAccessible(ViewCell* cell)
        : QAccessibleWidget(cell, QAccessible::Cell), cell_(cell) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface) {
            return static_cast<QAccessibleTableCellInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    // The parent is the grid's interface, not the cell's widget parent, so the cell sits inside
    // the table; the holder's interface leaves the cells out to match.
    QAccessibleInterface* parent() const override {
        ViewGrid* grid = GridOf(cell_);
        return grid ? QAccessible::queryAccessibleInterface(grid) : nullptr;
    }
    // Only the name has words, taken from the grid for this cell's index; without a grid, and for
    // every other text, the result is empty.
    QString text(QAccessible::Text t) const override {
        ViewGrid* grid = GridOf(cell_);
        if (t == QAccessible::Name && grid) {
            return grid->CellName(cell_->Index());
        }
        return {};
    }
    // Every cell can take focus; it is focused under the same condition that makes the table
    // report it as its focus child.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        ViewGrid* grid = GridOf(cell_);
        s.focusable = true;
        s.focused = grid && grid->hasFocus() && grid->KeyboardCellShown() &&
                    grid->KeyboardCell() == cell_->Index();
        return s;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }

    // The table cell.
    int columnExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    // Row and column come from the row-by-row index: index 2 * kViewSide + 3 gives row 2, column
    // 3.
    int columnIndex() const override { return cell_->Index() % kViewSide; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int rowIndex() const override { return cell_->Index() / kViewSide; }
    bool isSelected() const override { return false; }
    // The table is the parent found through the grid, so it is null when no grid is found.
    QAccessibleInterface* table() const override { return parent(); }

  private:
    ViewCell* cell_;
};

// The widget that holds the view: its children as the toolkit lists them,
// without the cell widgets, which the table lists, and without a control kept
// hidden (the core's palette button, which only holds its picture).
class ViewHolderAccessible : public QAccessibleWidget {
  public:
    // Used only for a plain QWidget that has a ViewGrid as a direct child, as ViewFactory checks.
    explicit ViewHolderAccessible(QWidget* holder) : QAccessibleWidget(holder) {}

    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = Children();
        if (index < 0 || index >= children.size()) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(children[index]);
    }
    // Null interfaces, interfaces without an object and non-widget objects give -1; a widget that
    // the filter leaves out also gives -1 through indexOf.
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || !child->object() || !child->object()->isWidgetType()) {
            return -1;
        }
        return static_cast<int>(Children().indexOf(static_cast<QWidget*>(child->object())));
    }

  private:
    // Rebuilt on every call, so childCount, child and indexOfChild always agree on the holder's
    // current children and their order. Top-level windows, explicitly hidden widgets and every
    // ViewCell are skipped.
    QList<QWidget*> Children() const {
        QList<QWidget*> children;
        for (QObject* object : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(object);
            if (w && !w->isWindow() && !w->isHidden() && !qobject_cast<ViewCell*>(w)) {
                children.append(w);
            }
        }
        return children;
    }
};

// Matches on the meta-object class name, which carries the namespace. A null result leaves the
// object to the framework's other factories and its default interfaces.
QAccessibleInterface* ViewFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) {
        return nullptr;
    }
    if (className == QLatin1String("qve::ViewGrid")) {
        return new ViewTableAccessible(static_cast<ViewGrid*>(object));
    }
    if (className == QLatin1String("qve::ViewCell")) {
        return new ViewCellAccessible(static_cast<ViewCell*>(object));
    }
    if (className == QLatin1String("QWidget") &&
        object->findChild<ViewGrid*>(QString(), Qt::FindDirectChildrenOnly)) {
        return new ViewHolderAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace

void InstallViewAccessible() {
    // The static local runs its initialiser once, so the factory is installed once however often
    // this is called.
    static const bool installed = [] {
        QAccessible::installFactory(ViewFactory);
        return true;
    }();
    (void)installed;
}

// The place text from CellPlace is UTF-8, converted with its explicit length; the kind words come
// from the chip type stored at m in the map.
QString CellContentName(const Editor& editor, int16_t m) {
    if (!InMap(m)) {
        return {};
    }
    const std::string place = CellPlace(m);
    return QString::fromUtf8(place.data(), static_cast<qsizetype>(place.size())) +
           QLatin1Char(' ') + texts::CellKindWords(editor.Map()[static_cast<size_t>(m)].ChipType);
}

// Each mark is tested on its own, so a cell that is, for example, both the current chip and the
// parent carries both words, in the order selected, parent, link source.
QString MapCellName(const Editor& editor, int16_t m) {
    if (!InMap(m)) {
        return {};
    }
    QStringList parts{CellContentName(editor, m)};
    if (m == editor.CurChip()) {
        parts << texts::kCellSelected;
    }
    if (m == editor.Current().Mother) {
        parts << texts::kCellParent;
    }
    if (m == editor.LinkFrom()) {
        parts << texts::kCellLinkFrom;
    }
    return parts.join(texts::kCellWordsSeparator);
}

// A view index whose map cell lies outside the map yields an empty name, because MapCellName
// checks InMap.
QString ViewCellName(const Editor& editor, int16_t index) {
    return MapCellName(editor, editor.ChipToMap(index));
}

// A colour of -1 stands for the kind's default look; any other value is turned into RGB through
// ColorBits and ToQColor, and its three channels are named.
QString ColorSwatchName(const ChipStat& chip) {
    if (chip.Color == -1) {
        return texts::kDefaultColorSwatch;
    }
    const QColor colour = ToQColor(ColorBits(chip.Color));
    return texts::ColorSwatchWords(colour.red(), colour.green(), colour.blue());
}

// A tool without a caption is named by its tooltip after the prefix.
QString SelectedToolName(int16_t tool) {
    const QString caption = texts::ToolCaption(tool);
    return texts::kSelectedToolPrefix + (caption.isEmpty() ? texts::ToolTip(tool) : caption);
}

// With no key for the tool the plain tooltip is returned; otherwise the key follows it in
// parentheses, as in "tip (key)".
QString texts::ToolTipWithKey(int tool) {
    const QString key = ViewGrid::KeyForTool(tool);
    return key.isEmpty() ? ToolTip(tool) : QStringLiteral("%1 (%2)").arg(ToolTip(tool), key);
}

} // namespace qve
