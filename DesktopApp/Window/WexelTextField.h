#pragma once
// The page-range field: reports each change the user makes and, while its end check is on, the end
// of editing. The window switches the check off while it hands the focus back after the
// invalid-range alert, so that taking the focus back never reports a second end.

#include <QLineEdit>

#include <functional>

class WexelTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit WexelTextField(QWidget* parent = nullptr);
    void setCheckEnd(bool check) { m_bCheckEnd = check; }
    bool checkEnd() const { return m_bCheckEnd; }

    std::function<void()> onEdit;     // every change the user makes
    std::function<void()> onEndEdit;  // the end of editing, while the check is on

private:
    bool m_bCheckEnd = true;
};
