// The main window's option panels: which panel a button opens, the sheet it is shown in, and the
// close handlers that write the panel's values into the files.
#include <QDialog>
#include <QVBoxLayout>

#include "Common/BaseData/DestinationTypes.h"
#include "DesktopApp/Preview/WexelPDFView.h"
#include "DesktopApp/SidePanel/TutorialSideView.h"
#include "DesktopApp/Window/MainWindow.h"
#include "DesktopApp/Window/OptionPanels.h"
#include "ui_MainWnd.h"

// Shows one option panel at a time in a window-modal sheet and writes its values into the files
// when it closes. The option buttons choose the panel from the selected file's destination, and
// showPanel moves it into a new dialog. The close handlers read the panel, pick the files through
// optionTargets and finish in endPanel, which returns the panel to the window before the dialog is
// deleted. Values reach the records only when ok is true.
void MainWndCtrl::showPanel(OptionPanelBase* panel) {
    // A panel can sit in one sheet only, so an open sheet is ended and its panel taken back first.
    endPanel();
    auto* sheet = new QDialog(this);
    sheet->setObjectName(QStringLiteral("OptionSheet"));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    panel->setParent(sheet);
    layout->addWidget(panel);
    panel->show();
    // The sheet is at least 360 wide: a panel that asks for 300 gets 360, and one that asks for
    // 420 keeps 420.
    sheet->resize(std::max(panel->sizeHint().width(), 360), panel->sizeHint().height());
    sheet->setWindowModality(Qt::WindowModal);
    m_panelSheet = sheet;
    // A sheet closed by the window manager ends like Cancel: the panel keeps what it shows.
    connect(sheet, &QDialog::rejected, this, [this, sheet] {
        // The comparison ignores a late signal from an older sheet that has already been replaced.
        if (m_panelSheet == sheet) endPanel();
    });
    sheet->open();
}

// Ends the sheet and takes the panel back, so that it outlives the sheet.
void MainWndCtrl::endPanel() {
    QDialog* sheet = m_panelSheet;
    if (sheet == nullptr) return;
    // Cleared before anything is hidden, so that a nested call finds no sheet and returns.
    m_panelSheet = nullptr;
    for (OptionPanelBase* panel : sheet->findChildren<OptionPanelBase*>(QString(), Qt::FindDirectChildrenOnly)) {
        panel->hide();
        // Qt deletes children with their parent, so a panel left in the sheet would be destroyed
        // and its member pointer would dangle.
        panel->setParent(this);
        panel->hide();
    }
    sheet->hide();
    // deleteLater rather than delete, because this can run inside the sheet's own rejected signal.
    sheet->deleteLater();
}

// Both option buttons can lead here, so the file's image values are loaded in one place just
// before the panel is shown.
void MainWndCtrl::showImagePanel(const PDFFileInfo& file) {
    m_imageOptionView->setImageDPI(file.imageDPI);
    m_imageOptionView->setImageQuality(file.imageQuality);
    m_imageOptionView->setImageFormat(file.imageFormat);
    showPanel(m_imageOptionView);
}

void MainWndCtrl::clickBtnOption() {
    PDFFileInfo* file = selectedFile();
    if (file == nullptr || isConverting()) return;
    switch (OcrButtonPanelFor(file->destType())) {
        case OptionPanel::Ocr:
            showPanel(m_ocrOptionView);
            break;
        case OptionPanel::Image:
            showImagePanel(*file);
            break;
        // Destinations that have no panel behind this button leave the click without effect.
        default:
            break;
    }
}

void MainWndCtrl::clickBtnOutputOption() {
    PDFFileInfo* file = selectedFile();
    if (file == nullptr || isConverting()) return;
    switch (FormatPanelFor(file->destType())) {
        case OptionPanel::Excel:
            // Excel and CSV share one panel, so the mode is set on every opening; otherwise it
            // would keep the one used last.
            m_excelOptionView->setCSV(false);
            showPanel(m_excelOptionView);
            break;
        case OptionPanel::Csv:
            m_excelOptionView->setCSV(true);
            showPanel(m_excelOptionView);
            break;
        case OptionPanel::Text:
            // The text panel is not loaded here: setItemInfo filled it when the file was shown.
            showPanel(m_textOptionView);
            break;
        case OptionPanel::Epub:
            m_epubOptionView->setEpubOption(file->epubOption);
            showPanel(m_epubOptionView);
            break;
        case OptionPanel::Image:
            showImagePanel(*file);
            break;
        case OptionPanel::Pages:
            m_pagesOptionView->setUseTextbox(file->pagesUseTextbox);
            showPanel(m_pagesOptionView);
            break;
        case OptionPanel::Numbers:
            m_numbersOptionView->setNumbersOption(file->numbersOption);
            showPanel(m_numbersOptionView);
            break;
        default:
            break;
    }
}

// Without applyToAll the result is the selected file whatever its type, or nothing. With it, a
// destination of 0 takes the whole queue and any other value only the files of that type: of three
// files with types 5, 5 and 7, destination 5 gives the first two.
std::vector<PDFFileInfo*> MainWndCtrl::optionTargets(bool applyToAll, int destination) const {
    std::vector<PDFFileInfo*> targets;
    if (!applyToAll) {
        if (PDFFileInfo* file = selectedFile()) targets.push_back(file);
        return targets;
    }
    for (const auto& file : m_queue.files)
        if (destination == 0 || file->destType() == destination) targets.push_back(file.get());
    return targets;
}

void MainWndCtrl::closeOCROption(bool ok) {
    if (ok) {
        const bool useOCR = m_ocrOptionView->performOCR();
        const int language = m_ocrOptionView->language();
        for (PDFFileInfo* file : optionTargets(m_ocrOptionView->applyToAll(), 0)) {
            file->useOCR = useOCR;
            // Turning OCR off leaves the stored language alone, so it is still there when OCR is
            // turned on again.
            if (useOCR) file->ocrLanguage = language;
        }
        // The OCR choice feeds both the buttons and the preview's mode, so they are refreshed
        // after the records change.
        if (PDFFileInfo* file = selectedFile()) setEnableBtnOption(file->destType());
    }
    endPanel();
}

void MainWndCtrl::closeExcelOption(bool ok, bool applyToAll) {
    if (ok) {
        const nsPDFData::ExcelConvertOption option = m_excelOptionView->excelOption();
        // The detection method is also kept as an application setting, even when no file takes the
        // option.
        m_intSettings->setIntValue("Detect Method", option.m_detectMethod);
        m_services.settings->sync();
        PDFFileInfo* selected = selectedFile();
        const int destination = ApplyToAllDestination(OptionPanel::Excel, selected != nullptr ? selected->destType() : nsPDFData::emXlsx);
        for (PDFFileInfo* file : optionTargets(applyToAll, destination)) file->excelOption = option;
        // Worked out after the option is stored, since the answer is taken from the record.
        // Destinations that are not sheets keep the earlier value.
        if (selected != nullptr && nsPDFData::DestinationTypeOf(selected->destType()).sheet)
            m_preview.canModifyTableGrid = CanModifyTableGrid(*selected);
        syncPreview();
    }
    endPanel();
}

// The shared ending of the simpler close handlers. The write function runs before this returns, so
// callers may capture their locals by reference; the sheet closes whether or not ok is true.
void MainWndCtrl::writeTargets(bool ok, bool applyToAll, int destination,
                               const std::function<void(PDFFileInfo&)>& write) {
    if (ok)
        for (PDFFileInfo* file : optionTargets(applyToAll, destination)) write(*file);
    endPanel();
}

void MainWndCtrl::closeTextOption(bool ok, bool applyToAll) {
    const bool show = m_textOptionView->showPageNumber();
    writeTargets(ok, applyToAll, ApplyToAllDestination(OptionPanel::Text, 0), [show](PDFFileInfo& file) { file.showPageNumber = show; });
}

void MainWndCtrl::closeImageOption(bool ok, bool applyToAll) {
    // Only OK is checked, so Cancel still closes the panel when it holds a resolution that is not
    // accepted.
    if (ok && !m_imageOptionView->resolutionAccepted()) {
        // The panel stays open with the user's values.
        m_services.alerts->showAlert({"csNotice", "ResolutionNotSupported", L"", {"OK"}}, nullptr);
        return;
    }
    // Read while the panel still holds the user's input, and then written alike to each target.
    const int dpi = m_imageOptionView->imageDPI();
    const int format = m_imageOptionView->imageFormat();
    const int quality = m_imageOptionView->imageQuality();
    writeTargets(ok, applyToAll, ApplyToAllDestination(OptionPanel::Image, 0), [=](PDFFileInfo& file) {
        file.imageDPI = dpi;
        file.imageFormat = format;
        file.imageQuality = quality;
    });
}

void MainWndCtrl::closePagesOption(bool ok, bool applyToAll) {
    const bool textBoxes = m_pagesOptionView->useTextbox();
    writeTargets(ok, applyToAll, ApplyToAllDestination(OptionPanel::Pages, 0), [textBoxes](PDFFileInfo& file) { file.pagesUseTextbox = textBoxes; });
}

void MainWndCtrl::closeNumbersOption(bool ok, bool applyToAll) {
    const nsPDFData::NumbersConvertOption option = m_numbersOptionView->numbersOption();
    writeTargets(ok, applyToAll, ApplyToAllDestination(OptionPanel::Numbers, 0), [&option](PDFFileInfo& file) { file.numbersOption = option; });
}

void MainWndCtrl::closeEPUBOption(bool ok, bool applyToAll) {
    const EPUBConvertOption option = m_epubOptionView->epubOption();
    writeTargets(ok, applyToAll, ApplyToAllDestination(OptionPanel::Epub, 0), [&option](PDFFileInfo& file) { file.epubOption = option; });
}
