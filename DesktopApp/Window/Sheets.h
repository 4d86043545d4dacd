#pragma once
// The About window and the two sheets of the Help menu: the help sheet and the FAQ sheet, each
// closed by its own button.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include <memory>

namespace Ui {
class AboutWnd;
}

class AboutWndCtrl : public QDialog {
    Q_OBJECT
public:
    explicit AboutWndCtrl(QWidget* parent = nullptr);
    ~AboutWndCtrl() override;
    QLabel* productName() const;
    QLabel* version() const;
    QLabel* copyRight() const;
    QLabel* imageView() const;

private:
    std::unique_ptr<Ui::AboutWnd> m_ui;
};

class HelpSheet : public QDialog {
    Q_OBJECT
public:
    explicit HelpSheet(QWidget* parent = nullptr);
    QPushButton* m_btnHelpOK = nullptr;
};

class FaqSheet : public QDialog {
    Q_OBJECT
public:
    // faq: the "learn more" address; the link is hidden when it is empty.
    FaqSheet(const QUrl& faq, QWidget* parent = nullptr);
    QLabel* m_lbShowOnce = nullptr;
    QLabel* m_lbLearnMore = nullptr;
    QPushButton* m_btnCloseFAQ = nullptr;
};
