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

struct WebLinks;

// Each link label is hidden while its address (a setting) is empty; the window opens the
// addresses when a label's link is activated.
class HelpSheet : public QDialog {
    Q_OBJECT
public:
    explicit HelpSheet(const WebLinks& links, QWidget* parent = nullptr);
    QLabel* m_urlLabelImage = nullptr;  // marking image areas
    QLabel* m_urlLabelTable = nullptr;  // converting tables
    QLabel* m_urlLabelVideo = nullptr;  // the video
    QPushButton* m_btnHelpOK = nullptr;
};

class FaqSheet : public QDialog {
    Q_OBJECT
public:
    explicit FaqSheet(const WebLinks& links, QWidget* parent = nullptr);
    QLabel* m_lbShowOnce = nullptr;
    QLabel* m_lbLearnMore = nullptr;  // the FAQ page
    QLabel* m_lbLearnMoreAccurate = nullptr;
    QLabel* m_lbLearnMoreScanedDoc = nullptr;
    QLabel* m_lbLearnMoreFont = nullptr;
    QLabel* m_lbLearnMoreEncoding = nullptr;
    QLabel* m_lbLearnMoreEditDoc = nullptr;
    QPushButton* m_btnCloseFAQ = nullptr;
};
