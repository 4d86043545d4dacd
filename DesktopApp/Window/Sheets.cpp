#include "DesktopApp/Window/Sheets.h"

#include <QVBoxLayout>

#include "DesktopApp/Controls/SkinResources.h"
#include "DesktopApp/UiText.h"
#include "DesktopApp/Window/WebLinks.h"
#include "ui_AboutWnd.h"

AboutWndCtrl::AboutWndCtrl(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::AboutWnd>()) {
    EnsureSkinResources();
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Velmora"));
    m_ui->m_tfProductName->setText(QStringLiteral("Velmora"));
    const QPixmap icon(QStringLiteral(":/images/velmora.png"));
    if (!icon.isNull()) m_ui->m_imageView->setPixmap(icon);
}

AboutWndCtrl::~AboutWndCtrl() = default;
QLabel* AboutWndCtrl::productName() const { return m_ui->m_tfProductName; }
QLabel* AboutWndCtrl::version() const { return m_ui->m_tfVersion; }
QLabel* AboutWndCtrl::copyRight() const { return m_ui->m_tfCopyRight; }
QLabel* AboutWndCtrl::imageView() const { return m_ui->m_imageView; }

HelpSheet::HelpSheet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("m_wndHelp"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        L("Add PDF files with Add or by dropping them on the list. Choose what each file becomes, which "
           "pages to convert and where the results go, then press Convert."),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_btnHelpOK = new QPushButton(L("OK"), this);
    layout->addWidget(m_btnHelpOK, 0, Qt::AlignRight);
    connect(m_btnHelpOK, &QPushButton::clicked, this, &QDialog::accept);
    setWindowModality(Qt::WindowModal);
}

FaqSheet::FaqSheet(const QUrl& faq, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("m_faqWindow"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        L("Scanned pages hold no text: turn on OCR to convert them. Tables convert best with the "
           "spreadsheet destinations; mark table areas on the page to help the detection."),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_lbShowOnce = new QLabel(L("This tip is shown once."), this);
    layout->addWidget(m_lbShowOnce);
    m_lbLearnMore = new QLabel(this);
    if (IsWebPageAddress(faq))
        m_lbLearnMore->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                   .arg(faq.toString(QUrl::FullyEncoded).toHtmlEscaped(), L("Learn more").toHtmlEscaped()));
    else
        m_lbLearnMore->hide();
    layout->addWidget(m_lbLearnMore);
    m_btnCloseFAQ = new QPushButton(L("Close"), this);
    layout->addWidget(m_btnCloseFAQ, 0, Qt::AlignRight);
    connect(m_btnCloseFAQ, &QPushButton::clicked, this, &QDialog::accept);
    setWindowModality(Qt::WindowModal);
}
