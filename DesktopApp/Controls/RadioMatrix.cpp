/*
 * Each row becomes a radio button whose id in the button group is its row number, so selecting,
 * looking up and reporting clicks go through the group without a separate list.
 */
#include "DesktopApp/Controls/RadioMatrix.h"

#include <QRadioButton>
#include <QVBoxLayout>

RadioMatrix::RadioMatrix(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    connect(&m_group, &QButtonGroup::idClicked, this, &RadioMatrix::rowClicked);
}

RadioMatrix::RadioMatrix(const QStringList& rows, QWidget* parent) : RadioMatrix(parent) { setRows(rows); }

void RadioMatrix::setRows(const QStringList& rows) {
    // Ids continue after the buttons already present: with three there, the next row gets id 3.
    const int first = static_cast<int>(m_group.buttons().size());
    for (int i = 0; i < rows.size(); ++i) {
        auto* button = new QRadioButton(rows[i], this);
        m_group.addButton(button, first + i);
        layout()->addWidget(button);
    }
    selectRow(0);
}

void RadioMatrix::selectRow(int row) {
    if (QAbstractButton* button = m_group.button(row)) button->setChecked(true);
}
