/*
 * Builds the About window from its designer form, and the help and FAQ sheets by hand as a
 * vertical stack of text, links and a closing button. The two sheets take their addresses from a
 * WebLinks record and pass each through AddLink, so a topic without a usable address is hidden.
 * The sheets do not open pages themselves; whoever creates them has to connect the labels'
 * linkActivated.
 */
#include "DesktopApp/Window/Sheets.h"

#include <QVBoxLayout>

#include "DesktopApp/Controls/SkinResources.h"
#include "DesktopApp/UiText.h"
#include "DesktopApp/Window/WebLinks.h"
#include "ui_AboutWnd.h"

AboutWndCtrl::AboutWndCtrl(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::AboutWnd>()) {
    // Runs before the form is set up and before the icon is loaded from its resource path.
    EnsureSkinResources();
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Velmora"));
    m_ui->m_tfProductName->setText(QStringLiteral("Velmora"));
    const QPixmap icon(QStringLiteral(":/images/velmora.png"));
    // A null pixmap means the image was not found; the label then keeps what the form gave it.
    if (!icon.isNull()) m_ui->m_imageView->setPixmap(icon);
}

// Defaulted here because the header only forward-declares Ui::AboutWnd, and unique_ptr needs the
// complete type to delete it.
AboutWndCtrl::~AboutWndCtrl() = default;
// The labels returned here and below belong to the dialog's widget tree, so the pointers are valid
// only while the dialog lives.
QLabel* AboutWndCtrl::productName() const { return m_ui->m_tfProductName; }
QLabel* AboutWndCtrl::version() const { return m_ui->m_tfVersion; }
QLabel* AboutWndCtrl::copyRight() const { return m_ui->m_tfCopyRight; }
QLabel* AboutWndCtrl::imageView() const { return m_ui->m_imageView; }

namespace {

// The label needs its parent from the start: SetLinkLabel may make it visible, and a visible label
// without a parent would be a window of its own. The label is returned even when hidden, so the
// sheets' link members are never null once constructed.
QLabel* AddLink(QVBoxLayout* layout, QWidget* sheet, const QUrl& address, const QString& text) {
    auto* label = new QLabel(sheet);
    SetLinkLabel(label, address, text);
    layout->addWidget(label);
    return label;
}

}  // namespace

HelpSheet::HelpSheet(const WebLinks& links, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("m_wndHelp"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        L("Add PDF files with Add or by dropping them on the list. Choose what each file becomes, which "
           "pages to convert and where the results go, then press Convert."),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_urlLabelImage = AddLink(layout, this, links.imageAreas, L("How to mark image areas for conversion"));
    m_urlLabelTable = AddLink(layout, this, links.tableTutorial, L("How to convert tables"));
    m_urlLabelVideo = AddLink(layout, this, links.videoTutorial, L("Watch the video"));
    m_btnHelpOK = new QPushButton(L("OK"), this);
    layout->addWidget(m_btnHelpOK, 0, Qt::AlignRight);
    // accept() closes the sheet without deleting it; its parent or its creator frees it.
    connect(m_btnHelpOK, &QPushButton::clicked, this, &QDialog::accept);
    // Blocks the parent window only, and has to be set before the sheet is shown to take effect.
    setWindowModality(Qt::WindowModal);
}

FaqSheet::FaqSheet(const WebLinks& links, QWidget* parent) : QDialog(parent) {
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
    // Hidden labels take no room in the layout, so topics without an address leave no gaps.
    m_lbLearnMore = AddLink(layout, this, links.faq, L("Learn more"));
    m_lbLearnMoreAccurate = AddLink(layout, this, links.accuracyFaq, L("Why does the result differ from the PDF?"));
    m_lbLearnMoreScanedDoc = AddLink(layout, this, links.scannedFaq, L("How to convert scanned PDF files"));
    m_lbLearnMoreFont = AddLink(layout, this, links.fontFaq, L("Why do the fonts look different?"));
    m_lbLearnMoreEncoding = AddLink(layout, this, links.encodingFaq, L("Why does the text show wrong characters?"));
    m_lbLearnMoreEditDoc = AddLink(layout, this, links.editDocFaq, L("How to format the Word document"));
    m_btnCloseFAQ = new QPushButton(L("Close"), this);
    layout->addWidget(m_btnCloseFAQ, 0, Qt::AlignRight);
    connect(m_btnCloseFAQ, &QPushButton::clicked, this, &QDialog::accept);
    setWindowModality(Qt::WindowModal);
}
