/*
 * Forwards QLineEdit's signals to optional callbacks; textEdited leaves out changes made through
 * setText.
 */
#include "DesktopApp/Window/WexelTextField.h"

WexelTextField::WexelTextField(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (onEdit) onEdit();
    });
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (m_bCheckEnd && onEndEdit) onEndEdit();
    });
}
