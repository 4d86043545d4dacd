#pragma once
// The file list: a table model over the queue, the size-aware sort, the view that reports clicks on
// a row's lock and state and accepts dropped files between rows, the header drawn by the window's
// skin, and the first column's lock-and-index cell.

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <string>
#include <vector>

class FileQueue;

enum FileColumn { kIndexColumn = 0, kNameColumn, kSizeColumn, kPagesColumn, kStateColumn, kFileColumnCount };

// Roles the list's cells read besides the display text.
enum FileRole { kLockedRole = Qt::UserRole + 1, kLinkRole, kIndexRole };

class FileListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FileListModel(FileQueue& queue, QObject* parent = nullptr) : QAbstractTableModel(parent), m_queue(queue) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The queue changed shape (files added or removed): the views reload everything.
    void reload();
    // One file's texts changed.
    void rowChanged(int row);
    // Puts the queue in a new order, order[i] being the row that comes i-th; selections and the
    // selected row follow their files.
    void reorder(const std::vector<int>& order);

private:
    FileQueue& m_queue;
};

// The order a column sorts by: the size column in size order, the index column by number, the
// others by their text. The window sorts the queue itself with it, so that what the list shows is
// the order the run converts in; the proxy never reorders rows of its own.
class FileSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // The source rows in the column's order; equal rows keep their order.
    std::vector<int> sortedSourceRows(int column, Qt::SortOrder order) const;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

// The header: its own grey, centred titles in the header font's stand-in, thin separators and a
// line under each column. 34 pixels high.
class QuorvelTableHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit QuorvelTableHeaderView(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

constexpr int kHeaderHeight = 34;
constexpr int kLockHitWidth = 18;

// The first column: the lock image in a square frame and the index beside it.
class WexelTextFieldCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit WexelTextFieldCell(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    static QRectF imageFrame(const QRectF& interior);
    static QRectF indexFrame(const QRectF& interior, const QRectF& image);

private:
    QPixmap m_imageLock;
};

// The state column's converted-file link: blue and underlined.
class StateCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The window's handlers of what happens on the list; rows are queue positions.
struct FileListHandlers {
    std::function<void(int row)> clickedLock;
    std::function<void(int row)> clickedDest;
    std::function<bool(int row)> isConvertedRow;  // the pointing hand over its state cell
    std::function<bool()> acceptsDrops;            // false during a run
    std::function<void(const std::vector<std::wstring>& paths, int row)> dropFiles;
    std::function<bool(int row)> shouldSelectRow;  // false refuses a new selection
};

class WexelTableView : public QTableView {
    Q_OBJECT
public:
    explicit WexelTableView(QWidget* parent = nullptr);
    void setHandlers(FileListHandlers handlers) { m_handlers = std::move(handlers); }
    // The queue position of a row shown, and back.
    int queueRow(int viewRow) const;
    int viewRow(int queueRow) const;
    // The queue position a drop at this point goes to: above the row under it, or at the end.
    int dropRowAt(const QPoint& viewportPos) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;

private:
    bool dropAllowed(const QMimeData* mime) const;
    FileListHandlers m_handlers;
};
