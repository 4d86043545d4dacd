#pragma once
// A one-column group of radio buttons whose rows are numbered from 0.

#include <QButtonGroup>
#include <QStringList>
#include <QWidget>

class RadioMatrix : public QWidget {
    Q_OBJECT
public:
    explicit RadioMatrix(QWidget* parent = nullptr);
    RadioMatrix(const QStringList& rows, QWidget* parent);
    // Adds the rows (once, after the one-argument constructor) and selects row 0.
    void setRows(const QStringList& rows);
    int selectedRow() const { return m_group.checkedId(); }
    void selectRow(int row);
    QAbstractButton* rowButton(int row) const { return m_group.button(row); }
    int rowCount() const { return static_cast<int>(m_group.buttons().size()); }

signals:
    // A row was chosen by the user (not by selectRow).
    void rowClicked(int row);

private:
    QButtonGroup m_group;
};
