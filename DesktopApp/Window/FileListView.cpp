/*
 * Shows the file queue as a table and turns clicks and drops into calls on the window's handlers.
 * FileListModel reads the queue directly and keeps no copy, so a change made elsewhere has to be
 * followed by reload or rowChanged. Sorting takes two steps: FileSortModel works out an order of
 * source rows, and FileListModel::reorder puts the queue itself into it. The view may sit on a
 * proxy, so it maps its rows to queue positions before calling a handler. Handlers may be left
 * unset, and the view tests each before use.
 */
#include "DesktopApp/Window/FileListView.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "DesktopApp/Controls/SkinResources.h"
#include "DesktopApp/FileQueue.h"
#include "DesktopApp/FileSizeText.h"
#include "DesktopApp/Window/QueueAdding.h"
#include "Driver/PDFCreator.h"

namespace {

// The fonts the list and its header draw with: the installed stand-ins of the fonts the skin
// names, sized in pixels so that measured points and drawn pixels agree.
const wchar_t* const kHeaderFontName = L"Helvetica Neue";
constexpr double kHeaderFontSize = 13.0;

QFont PixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

// The cell's selection and hover background only; the cells draw their own content.
void DrawCellBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
    QStyleOptionViewItem opt = option;
    opt.index = index;
    // With the display feature and the text removed, the style has no text to draw under the
    // cell's own.
    opt.features &= ~QStyleOptionViewItem::HasDisplay;
    opt.text.clear();
    const QWidget* widget = option.widget;
    // The option may carry no widget; the application's style then serves.
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
}

}  // namespace

int FileListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell of this flat table, which has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_queue.files.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kFileColumnCount; }

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    // An index may be older than a removal from the queue, so the row is checked against the
    // present size.
    if (!index.isValid() || index.row() >= static_cast<int>(m_queue.files.size())) return {};
    const PDFFileInfo& file = *m_queue.files[index.row()];
    // The extra roles answer the same in every column, so a delegate can ask the cell it is
    // drawing.
    if (role == kLockedRole) return IsLocked(file);
    if (role == kIndexRole) return static_cast<qulonglong>(file.index);
    if (role == kLinkRole) return file.state().link;
    // A failed row tells why over every cell.
    if (role == Qt::ToolTipRole && file.stateIndex() == 7 && !file.failureReason().empty())
        return QString::fromStdWString(file.failureReason());
    // A failed row gets here only when its reason is empty. Columns other than the name have no
    // tooltip of their own.
    if (role == Qt::ToolTipRole && index.column() == kNameColumn) return QString::fromStdWString(file.filePathName());
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case kIndexColumn: return QString::number(file.index);
        case kNameColumn: return QString::fromStdWString(file.fileName());
        case kSizeColumn: return QString::fromStdWString(file.fileSize);
        case kPagesColumn: return QString::fromStdWString(file.convertPages());
        case kStateColumn: return QString::fromStdWString(file.state().text);
        default: return {};
    }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const titles[kFileColumnCount] = {"No.", "File Name", "Size", "Pages", "Status"};
    return section >= 0 && section < kFileColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}

void FileListModel::reload() {
    // The caller has already changed the queue, so nothing happens between the two calls. A reset
    // makes views drop their selection, which is why reorder announces a layout change instead.
    beginResetModel();
    endResetModel();
}

void FileListModel::rowChanged(int row) {
    // No roles are named, so views read the whole row again, lock and link included.
    emit dataChanged(index(row, 0), index(row, kFileColumnCount - 1));
}

void FileListModel::reorder(const std::vector<int>& order) {
    // An order made for a queue of another length is ignored. Otherwise it must hold each row
    // exactly once: a repeated row would be moved from twice and leave a null entry.
    if (order.size() != m_queue.files.size()) return;
    // Announced before anything moves, so that views and proxies can note their positions as
    // persistent indexes.
    emit layoutAboutToBeChanged();
    // newRow is the inverse of order. For order {2, 0, 1}, old row 2 becomes 0, old row 0 becomes
    // 1 and old row 1 becomes 2, so newRow is {1, 2, 0}.
    std::vector<int> newRow(order.size());
    for (size_t i = 0; i < order.size(); ++i) newRow[order[i]] = static_cast<int>(i);
    std::vector<std::unique_ptr<PDFFileInfo>> files;
    files.reserve(order.size());
    // Only the owning pointers move; the file objects stay at their addresses.
    for (int row : order) files.push_back(std::move(m_queue.files[row]));
    m_queue.files = std::move(files);
    // A negative selectedRow means no row and stays as it is.
    if (m_queue.selectedRow >= 0 && m_queue.selectedRow < static_cast<int>(newRow.size()))
        m_queue.selectedRow = newRow[m_queue.selectedRow];
    // The selection is held through persistent indexes, so each is given its file's new row, in
    // the same column, before layoutChanged tells the views to read again.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& old : before) after << index(newRow[old.row()], old.column());
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

std::vector<int> FileSortModel::sortedSourceRows(int column, Qt::SortOrder order) const {
    const QAbstractItemModel* source = sourceModel();
    // Without a source model the result is an empty order.
    const int count = source != nullptr ? source->rowCount() : 0;
    std::vector<int> rows(count);
    std::iota(rows.begin(), rows.end(), 0);
    // Only row numbers are sorted here; the queue stays untouched until reorder gets the result.
    // Descending order swaps the operands instead of reversing the result, so equal rows keep
    // their order in both directions.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const QModelIndex left = source->index(a, column);
        const QModelIndex right = source->index(b, column);
        return order == Qt::AscendingOrder ? lessThan(left, right) : lessThan(right, left);
    });
    return rows;
}

bool FileSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // Compared as plain text, "10 KB" would come before "9 KB"; for the same reason the index
    // column below compares numbers, not its displayed digits.
    if (left.column() == kSizeColumn)
        return StringFileSizeSort(left.data().toString().toStdWString(), right.data().toString().toStdWString()) < 0;
    if (left.column() == kIndexColumn) return left.data(kIndexRole).toULongLong() < right.data(kIndexRole).toULongLong();
    return QSortFilterProxyModel::lessThan(left, right);
}

QuorvelTableHeaderView::QuorvelTableHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsMovable(false);
    setSectionsClickable(true);
    setFixedHeight(kHeaderHeight);
}

QSize QuorvelTableHeaderView::sizeHint() const {
    // The base class's width is kept; the height matches the one fixed in the constructor, so a
    // layout that goes by the hint agrees with it.
    QSize size = QHeaderView::sizeHint();
    size.setHeight(kHeaderHeight);
    return size;
}

void QuorvelTableHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    painter->fillRect(rect, QColor::fromRgbF(0.98, 0.98, 0.98));
    const QString title = model() != nullptr ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    PDFCreator::TextSize size = PDFCreator::getInstance()->getTextSize(kHeaderFontName, kHeaderFontSize, false, false,
                                                          title.toStdWString());
    // If either measure is close to zero both are cleared, and the title then starts at the middle
    // of the section.
    if (size.width < 0.1 || size.height < 0.1) size.width = size.height = 0;
    // A title 40 wide in a section of 100 starts 30 from its left edge; one wider than the section
    // starts at the edge itself, not left of it.
    const double x = rect.width() > size.width ? rect.x() + (rect.width() - size.width) / 2.0 : rect.x();
    // The top of the title: centred in the header's own downward y, less 4, as the skin places it.
    const double y = rect.y() + (rect.height() - size.height) / 2.0 - 4.0;
    const QFont font = PixelFont(QStringLiteral("Liberation Sans"), static_cast<int>(kHeaderFontSize));
    painter->setFont(font);
    painter->setPen(Qt::black);
    // drawText takes the baseline at a point, so the ascent is added to the top computed above.
    painter->drawText(QPointF(x, y + QFontMetricsF(font).ascent()), title);

    const QColor line = QColor::fromRgbF(0.5, 0.5, 0.5, 0.5);
    const int visual = visualIndex(logicalIndex);
    // The last section in visual order has no separator. The line leaves 8 pixels free above and
    // below, which makes it 18 long in a 34-pixel header.
    if (visual < count() - 1)
        painter->fillRect(QRectF(rect.right(), rect.top() + 8, 1, rect.height() - 16), line);
    // Two pixels high from bottom() - 1, it covers the last two pixel rows: 32 and 33 in a header
    // that starts at 0.
    painter->fillRect(QRectF(std::floor(rect.x()), rect.bottom() - 1, std::floor(rect.width()), 2), line);
    painter->restore();
}

WexelTextFieldCell::WexelTextFieldCell(QObject* parent) : QStyledItemDelegate(parent) {
    // The resources have to be registered before the pixmap is loaded from them. If loading fails
    // the pixmap is null, and paint leaves the lock out.
    EnsureSkinResources();
    m_imageLock = QPixmap(QStringLiteral(":/images/lock.png"));
}

QRectF WexelTextFieldCell::imageFrame(const QRectF& f) {
    // A 40 x 20 cell at the origin gives a frame at (0, 1), 20 wide and 19 high.
    return QRectF(f.x(), f.y() + 1, std::ceil(f.height() - 1) + 1, f.height() - 1);
}

QRectF WexelTextFieldCell::indexFrame(const QRectF& f, const QRectF& image) {
    // The text overlaps the image frame by 3 pixels and runs to the cell's right edge: in the same
    // 40 x 20 cell it starts at x = 17 and is 23 wide.
    const double x = image.x() + image.width() - 3;
    return QRectF(x, std::floor(image.y()), f.right() - x, 17);
}

void WexelTextFieldCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    DrawCellBackground(painter, option, index);
    const QRectF interior = option.rect;
    const QRectF image = imageFrame(interior);
    painter->save();
    if (index.data(kLockedRole).toBool() && !m_imageLock.isNull()) {
        // The image keeps its proportions and sits at the frame's top left; a 16 x 16 image in a
        // 20 x 19 frame is drawn 19 x 19.
        const QSizeF size = m_imageLock.size().scaled(image.size().toSize(), Qt::KeepAspectRatio);
        painter->drawPixmap(QRectF(image.topLeft(), size), m_imageLock, m_imageLock.rect());
    }
    painter->setFont(PixelFont(QStringLiteral("DejaVu Sans"), 12));
    painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color() : Qt::black);
    painter->drawText(indexFrame(interior, image), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    painter->restore();
}

void StateCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    // Fills the copy with the cell's text, font and palette; the link look below changes this copy
    // only.
    initStyleOption(&opt, index);
    if (index.data(kLinkRole).toBool()) {
        opt.font.setUnderline(true);
        // Both text roles turn blue, so the link looks the same whether or not its row is
        // selected.
        opt.palette.setColor(QPalette::Text, Qt::blue);
        opt.palette.setColor(QPalette::HighlightedText, Qt::blue);
    }
    DrawCellBackground(painter, option, index);
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(opt.rect.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, opt.text);
    painter->restore();
}

WexelTableView::WexelTableView(QWidget* parent) : QTableView(parent) {
    setHorizontalHeader(new QuorvelTableHeaderView(this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Without tracking, moves arrive only while a button is down, and mouseMoveEvent could not
    // show the hand on plain hovering.
    setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropOverwriteMode(false);
    setDropIndicatorShown(true);
    setShowGrid(false);
    setWordWrap(false);
    // The names are drawn in the font the record measures them with (converted names are shortened
    // to fit the state column by that measure).
    setFont(PixelFont(QStringLiteral("DejaVu Sans"), 11));
    // The view does not take ownership of a column's delegate, so the view is made its parent to
    // have it deleted.
    setItemDelegateForColumn(kIndexColumn, new WexelTextFieldCell(this));
    setItemDelegateForColumn(kStateColumn, new StateCell(this));
}

int WexelTableView::queueRow(int row) const {
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(model());
    // Without a proxy, view rows and queue rows are the same; a negative row is passed back
    // unchanged.
    if (proxy == nullptr || row < 0) return row;
    return proxy->mapToSource(proxy->index(row, 0)).row();
}

int WexelTableView::viewRow(int row) const {
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(model());
    if (proxy == nullptr || row < 0) return row;
    // A queue row the proxy does not show gives -1.
    return proxy->mapFromSource(proxy->sourceModel()->index(row, 0)).row();
}

void WexelTableView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (index.isValid() && event->button() == Qt::LeftButton) {
        const int row = queueRow(index.row());
        if (index.column() == kStateColumn && m_handlers.clickedDest) {
            // There is no return here: the press goes on to the base class and selects the row as
            // well.
            m_handlers.clickedDest(row);
        } else if (index.column() == kIndexColumn && pos.x() < kLockHitWidth && m_handlers.clickedLock) {
            m_handlers.clickedLock(row);
            return;  // the handler selects the row itself, or refuses to
        }
    }
    QTableView::mousePressEvent(event);
}

void WexelTableView::mouseMoveEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // The hand needs all three: a cell under the pointer, in the state column, whose file the
    // handler reports as converted.
    const bool link = index.isValid() && index.column() == kStateColumn && m_handlers.isConvertedRow &&
                      m_handlers.isConvertedRow(queueRow(index.row()));
    viewport()->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QTableView::mouseMoveEvent(event);
}

void WexelTableView::leaveEvent(QEvent* event) {
    // No more moves arrive once the pointer has left, so the hand is taken back here.
    viewport()->setCursor(Qt::ArrowCursor);
    QTableView::leaveEvent(event);
}

bool WexelTableView::dropAllowed(const QMimeData* mime) const {
    // With no acceptsDrops handler, drops are allowed. The paths themselves are not looked at
    // until dropEvent.
    if (m_handlers.acceptsDrops && !m_handlers.acceptsDrops()) return false;
    return mime != nullptr;
}

void WexelTableView::dragEnterEvent(QDragEnterEvent* event) {
    if (!dropAllowed(event->mimeData())) {
        event->ignore();
        return;
    }
    // Copy is set even when the source proposes a move, so the source is not told that its files
    // were moved. accept keeps this action, where acceptProposedAction would put the proposed one
    // back.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void WexelTableView::dragMoveEvent(QDragMoveEvent* event) {
    // Asked again on every move, since a run may start while the drag is over the list.
    if (!dropAllowed(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

int WexelTableView::dropRowAt(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    const int rows = model() != nullptr ? model()->rowCount() : 0;
    // Below the last row the drop goes to the end; in an empty list the answer is -1.
    if (!index.isValid()) return rows == 0 ? -1 : static_cast<int>(model()->rowCount());
    const QRect rect = visualRect(index);
    // The row's middle decides. If row 3 covers y 60 to 79, its centre is 69: a drop at 65 gives
    // 3, one at 75 gives 4.
    const int shown = pos.y() > rect.center().y() ? index.row() + 1 : index.row();
    // Between rows of a sorted list the queue position is the one of the row below the gap.
    return shown >= rows ? rows : queueRow(shown);
}

void WexelTableView::dropEvent(QDropEvent* event) {
    if (!dropAllowed(event->mimeData())) {
        event->ignore();
        return;
    }
    // A drop without addresses is accepted but adds nothing.
    if (!event->mimeData()->hasUrls() || event->mimeData()->urls().isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    const std::vector<std::wstring> paths = FilterDroppedPaths(event->mimeData()->urls());
    // When the filter leaves no path the drop is refused, so the source sees that nothing was
    // taken.
    if (paths.empty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The handler gets queue positions, or -1 for an empty list, as dropRowAt gives them.
    if (m_handlers.dropFiles) m_handlers.dropFiles(paths, dropRowAt(event->position().toPoint()));
}

QItemSelectionModel::SelectionFlags WexelTableView::selectionCommand(const QModelIndex& index, const QEvent* event) const {
    // Only a user's press asks; moves and releases of the same press follow its answer.
    const bool userPress = event != nullptr &&
                           (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress);
    // NoUpdate leaves the present selection as it is. Selections made by code carry no event and
    // are not put to the handler.
    if (userPress && index.isValid() && m_handlers.shouldSelectRow && !m_handlers.shouldSelectRow(queueRow(index.row())))
        return QItemSelectionModel::NoUpdate;
    return QTableView::selectionCommand(index, event);
}
