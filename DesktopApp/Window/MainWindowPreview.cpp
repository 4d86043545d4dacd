// The main window's page preview, its tool bar and page controls, and the side panel shown while
// no file is open.
#include <QLabel>
#include <QLineEdit>

#include "DesktopApp/Controls/WexelButton.h"
#include "DesktopApp/EditableFile.h"
#include "DesktopApp/PDFFileInfo.h"
#include "DesktopApp/Preview/PageNavigation.h"
#include "DesktopApp/Preview/PreviewCommands.h"
#include "DesktopApp/Preview/WexelPDFView.h"
#include "DesktopApp/SidePanel/BannerController.h"
#include "DesktopApp/SidePanel/TutorialSideView.h"
#include "DesktopApp/Window/MainWindow.h"
#include "DesktopApp/Window/OptionPanels.h"
#include "DesktopApp/Window/PasswordOverlay.h"
#include "DesktopApp/Window/PreviewToolBar.h"
#include "DesktopApp/Window/QueueAdding.h"
#include "DesktopApp/UiText.h"
#include "DesktopApp/Window/WindowSidePanelHost.h"
#include "ui_MainWnd.h"

namespace {

// The engine takes UTF-8 passwords; the owner password opens everything, so it is tried first.
std::string PreviewPassword(const PDFFileInfo& file) {
    return !file.ownerPassword.empty() ? file.ownerPassword : file.userPassword;
}

std::string Utf8(const std::wstring& path) { return QString::fromStdWString(path).toStdString(); }

}  // namespace

void MainWndCtrl::setUpPreview() {
    m_pdfview = ui->m_pdfview;
    m_previewCommands = std::make_unique<PreviewCommands>(
        [this] { return FileForEditing(m_queue, *m_run); }, [this] { return FileForDetection(m_queue, *m_run); },
        m_intSettings.get());
    m_previewCommands->setPdfView(m_pdfview);
    m_previewCommands->setSheetParent(this);
    m_previewCommands->setExcelOptionShown(
        [this](const nsPDFData::ExcelConvertOption& option) { m_excelOptionView->setExcelOption(option); });
    m_previewCommands->setHelpShown([this] { clickHelp(); });
    m_pdfview->setDelegateObject(m_previewCommands.get());
    m_pdfview->setAlerts(m_services.alerts);
    m_pdfview->setSettings(m_intSettings.get());

    m_toolBar = new PreviewToolBar(*m_pdfview);

    // The page controls: a label before the current-page field makes the group centred under the view.
    m_lbPage = new QLabel(L("Page"), ui->m_skinView);
    m_lbPage->setObjectName(QStringLiteral("m_lbPage"));
    QPalette dark = m_lbPage->palette();
    dark.setColor(QPalette::WindowText, QColor(60, 60, 60));
    m_lbPage->setPalette(dark);
    m_lbPage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QRect current = ui->m_tfCurrentPage->geometry();
    m_lbPage->setGeometry(current.x() - 40, current.y(), 36, current.height());
    ui->m_tfTotalPage->resize(40, ui->m_tfTotalPage->height());

    connect(m_pdfview, &PageView::pageChanged, this, [this] {
        if (m_pdfview->hasDocument()) ui->m_tfCurrentPage->setText(QString::number(m_pdfview->currentPage() + 1));
        updateNavigation();
    });
    connect(m_pdfview, &PageView::scaleChanged, this, [this] { updateNavigation(); });
    connect(ui->m_btnPrevPage, &QAbstractButton::clicked, m_pdfview, &PageView::goToPreviousPage);
    connect(ui->m_btnNextPage, &QAbstractButton::clicked, m_pdfview, &PageView::goToNextPage);
    connect(ui->m_btnZoomIn, &QAbstractButton::clicked, m_pdfview, &PageView::zoomIn);
    connect(ui->m_btnZoomOut, &QAbstractButton::clicked, m_pdfview, &PageView::zoomOut);
    connect(ui->m_tfCurrentPage, &QLineEdit::returnPressed, this, [this] {
        if (m_pdfview->hasDocument()) ui->m_tfCurrentPage->setText(GotoPage(*m_pdfview, ui->m_tfCurrentPage->text()));
    });
}

void MainWndCtrl::setUpSidePanel() {
    m_sidePanelHost = std::make_unique<WindowSidePanelHost>(*m_services.settings, *m_services.opener);
    QWidget* placeholder = ui->m_sidePanelView;
    auto* panel = new TutorialSideView(*m_sidePanelHost, ui->m_skinView);
    panel->setObjectName(placeholder->objectName());
    panel->setGeometry(placeholder->geometry());
    delete placeholder;
    ui->m_sidePanelView = panel;
    m_sidePanelView = panel;
    // The banner is fetched once per start, and only when its address is configured.
    m_banner = new BannerController(*m_sidePanelHost, BannerCache(), this);
    panel->follow(*m_banner);
    m_banner->start();
}

// The preview's area: the page view with its tool bar, or the side panel.
void MainWndCtrl::placePreview(const QRect& area) {
    m_pdfview->setGeometry(area);
    m_sidePanelView->setGeometry(area);
    if (m_inputPasswordView != nullptr) m_inputPasswordView->setGeometry(m_pdfview->geometry());
    // The page controls keep the strip's own heights: only their left edges follow the view.
    QWidget* controls[] = {m_lbPage, ui->m_tfCurrentPage, ui->m_tfTotalPage, ui->m_btnPrevPage,
                           ui->m_btnNextPage, ui->m_btnZoomIn, ui->m_btnZoomOut};
    int tops[std::size(controls)];
    for (size_t i = 0; i < std::size(controls); ++i) tops[i] = controls[i]->y();
    CentrePageControlWidgets(*m_pdfview, *m_lbPage, *ui->m_tfCurrentPage, *ui->m_tfTotalPage, *ui->m_btnPrevPage,
                             *ui->m_btnNextPage, *ui->m_btnZoomIn, *ui->m_btnZoomOut);
    for (size_t i = 0; i < std::size(controls); ++i) controls[i]->move(controls[i]->x(), tops[i]);
}

// The window's record of what the preview shows, handed to the view.
void MainWndCtrl::syncPreview() {
    m_pdfview->setUseOCR(m_preview.useOCR);
    m_pdfview->setCanModifyTableGrid(m_preview.canModifyTableGrid);
    m_pdfview->setShowGridWithoutModify(m_preview.showGridWithoutModify);
    m_pdfview->enableTools(m_preview.toolsEnabled && !m_preview.showGridWithoutModify);
}

void MainWndCtrl::openPDF(const std::wstring& path, bool rotate) {
    m_preview.path = path;
    m_preview.rotate = rotate;
    // Every opening starts afresh, so the view drops what it knew of the previous record's areas; a
    // locked file (-4) leaves the view empty under the password overlay.
    m_pdfview->closeDocument();
    PDFFileInfo* file = selectedFile();
    if (!path.empty() && file != nullptr) m_pdfview->setDocument(Utf8(path), PreviewPassword(*file));
    syncPreview();
    updateNavigation();
}

void MainWndCtrl::updateNavigation() {
    const bool preview = !m_pdfview->isHidden() && m_shownFile != nullptr && m_pdfview->hasDocument();
    const NavigationButtons nav = preview ? NavigationState(*m_pdfview) : NavigationButtons{};
    ui->m_btnPrevPage->setEnabled(nav.previous);
    ui->m_btnNextPage->setEnabled(nav.next);
    ui->m_btnZoomIn->setEnabled(nav.zoomIn);
    ui->m_btnZoomOut->setEnabled(nav.zoomOut);
}
