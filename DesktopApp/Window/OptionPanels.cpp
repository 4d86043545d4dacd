/*
 * Builds the contents of the option sheets and translates between their controls and the option
 * values of a conversion. A shared base lays out the button row and an empty column above it,
 * which the derived constructors fill. The caller loads a panel through its setters, waits for
 * closed() and reads the getters. Excel copies its rows at OK, Numbers and Pages follow clicks at
 * once, and the others read their controls when asked.
 */
#include "DesktopApp/Window/OptionPanels.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "DesktopApp/UiText.h"
#include "DesktopApp/Window/WebLinks.h"

// Runs before the derived constructors, so m_content already exists when they add to it. The
// stretch takes up spare height and keeps the buttons at the bottom.
OptionPanelBase::OptionPanelBase(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    m_content = new QVBoxLayout;
    outer->addLayout(m_content);
    outer->addStretch(1);
    auto* buttons = new QHBoxLayout;
    m_btnApplyToAll = new QCheckBox(L("Apply to All"), this);
    m_btnCancel = new QPushButton(L("Cancel"), this);
    m_btnOK = new QPushButton(L("OK"), this);
    m_btnOK->setDefault(true);
    buttons->addWidget(m_btnApplyToAll);
    buttons->addStretch(1);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOK);
    outer->addLayout(buttons);
    // acceptValues() must run before the signal, because a directly connected receiver may read
    // the options while closed() is being emitted.
    connect(m_btnOK, &QPushButton::clicked, this, [this] {
        acceptValues();
        emit closed(true, applyToAll());
    });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { emit closed(false, false); });
}

// Built on the first call and shared afterwards. Position carries the meaning: inserting or
// sorting titles would change the language an existing index selects.
const QStringList& OcrLanguageTitles() {
    static const QStringList titles = {
        QStringLiteral("Dutch"),  QStringLiteral("English"),    QStringLiteral("French"),  QStringLiteral("German"),
        QStringLiteral("Italian"), QStringLiteral("Polish"),    QStringLiteral("Portuguese"), QStringLiteral("Russian"),
        QStringLiteral("Spanish"), QStringLiteral("Swedish")};
    return titles;
}

OCROptionView::OCROptionView(QWidget* parent) : OptionPanelBase(parent) {
    setObjectName(QStringLiteral("OCROptionView"));
    m_btnCheckOCR = new QCheckBox(L("Perform OCR"), this);
    m_tfLanguage = new QLabel(L("Document language:"), this);
    m_btnLanguage = new QComboBox(this);
    m_btnLanguage->addItems(OcrLanguageTitles());
    m_btnLanguage->setCurrentIndex(1);
    m_urlLearnMore = new QLabel(this);
    m_urlLearnMore->setOpenExternalLinks(false);
    m_urlLearnMore->hide();
    m_content->addWidget(m_btnCheckOCR);
    auto* row = new QHBoxLayout;
    row->addWidget(m_tfLanguage);
    row->addWidget(m_btnLanguage, 1);
    m_content->addLayout(row);
    m_content->addWidget(m_urlLearnMore);
    // clicked() comes from the user and not from setChecked(), so setPerformOCR() can set the box
    // without calling itself.
    connect(m_btnCheckOCR, &QCheckBox::clicked, this, [this](bool on) { setPerformOCR(on); });
    setPerformOCR(false);
}

// The language stays selected while its list is disabled, so language() still returns an index
// with OCR off.
void OCROptionView::setPerformOCR(bool on) {
    m_btnCheckOCR->setChecked(on);
    m_tfLanguage->setEnabled(on);
    m_btnLanguage->setEnabled(on);
}

void OCROptionView::setLearnMoreAddress(const QUrl& address) { SetLinkLabel(m_urlLearnMore, address, L("Learn more")); }

ExcelOptionView::ExcelOptionView(QWidget* parent) : OptionPanelBase(parent) {
    setObjectName(QStringLiteral("ExcelOptionView"));
    m_mtxDetectMethod = new RadioMatrix({L("Tables as detected on the page"), L("Tables rebuilt from text positions")}, this);
    m_mtxSheet = new RadioMatrix({L("One sheet per page"), L("All pages on one sheet")}, this);
    m_tfFormat = new QLabel(L("Format:"), this);
    m_mtxFormat = new RadioMatrix({L("Plain text"), L("Keep text attributes")}, this);
    m_mtxOutputContent = new RadioMatrix({L("Tables and text"), L("Tables only")}, this);
    m_content->addWidget(new QLabel(L("Detect tables:"), this));
    m_content->addWidget(m_mtxDetectMethod);
    m_content->addWidget(new QLabel(L("Sheets:"), this));
    m_content->addWidget(m_mtxSheet);
    m_content->addWidget(m_tfFormat);
    m_content->addWidget(m_mtxFormat);
    m_content->addWidget(new QLabel(L("Content:"), this));
    m_content->addWidget(m_mtxOutputContent);
}

// Moves the radio rows without touching m_option, so excelOption() keeps its earlier values until
// OK. Method 1 takes the first row and other numbers the second; a 3 loaded here would come back
// as 2.
void ExcelOptionView::setExcelOption(const nsPDFData::ExcelConvertOption& option) {
    m_mtxDetectMethod->selectRow(option.m_detectMethod == 1 ? 0 : 1);
    m_mtxSheet->selectRow(option.m_bAllInOneSheet ? 1 : 0);
    m_mtxFormat->selectRow(option.m_bRetainAttr ? 1 : 0);
    m_mtxOutputContent->selectRow(option.m_bWriteTableOnly ? 1 : 0);
}

// The hidden format matrix keeps its selection, and acceptValues() still reads it for CSV.
void ExcelOptionView::setCSV(bool csv) {
    m_tfFormat->setHidden(csv);
    m_mtxFormat->setHidden(csv);
}

// Reverses the mapping of setExcelOption(): row 0 gives method 1 or false, and anything else gives
// 2 or true.
void ExcelOptionView::acceptValues() {
    m_option.m_detectMethod = m_mtxDetectMethod->selectedRow() == 0 ? 1 : 2;
    m_option.m_bAllInOneSheet = m_mtxSheet->selectedRow() != 0;
    m_option.m_bRetainAttr = m_mtxFormat->selectedRow() != 0;
    m_option.m_bWriteTableOnly = m_mtxOutputContent->selectedRow() != 0;
}

TextOptionView::TextOptionView(QWidget* parent) : OptionPanelBase(parent) {
    setObjectName(QStringLiteral("TextOptionView"));
    m_btnShowPageNumber = new QCheckBox(L("Show page numbers"), this);
    m_content->addWidget(m_btnShowPageNumber);
}

EPUBOptionView::EPUBOptionView(QWidget* parent) : OptionPanelBase(parent) {
    setObjectName(QStringLiteral("EPUBOptionView"));
    m_btnAddBlankLine = new QCheckBox(L("Blank line between paragraphs"), this);
    m_btnKeepImages = new QCheckBox(L("Keep images"), this);
    m_btnTableToImage = new QCheckBox(L("Tables as images"), this);
    m_content->addWidget(m_btnAddBlankLine);
    m_content->addWidget(m_btnKeepImages);
    m_content->addWidget(m_btnTableToImage);
}

// Built afresh from the boxes at the moment of the call, so it also reflects ticks made before OK.
EPUBConvertOption EPUBOptionView::epubOption() const {
    EPUBConvertOption option;
    option.m_bAddWhiteLine = m_btnAddBlankLine->isChecked();
    option.m_bNeedImage = m_btnKeepImages->isChecked();
    option.m_bTableToImage = m_btnTableToImage->isChecked();
    return option;
}

void EPUBOptionView::setEpubOption(const EPUBConvertOption& option) {
    m_btnAddBlankLine->setChecked(option.m_bAddWhiteLine);
    m_btnKeepImages->setChecked(option.m_bNeedImage);
    m_btnTableToImage->setChecked(option.m_bTableToImage);
}

ImageOptionView::ImageOptionView(QWidget* parent) : OptionPanelBase(parent) {
    setObjectName(QStringLiteral("ImageOptionView"));
    m_popBtnformat = new QComboBox(this);
    m_popBtnformat->addItems({QStringLiteral("PNG"), QStringLiteral("JPEG"), QStringLiteral("GIF"),
                              QStringLiteral("BMP"), QStringLiteral("TIFF")});
    m_popBtnformat->setCurrentIndex(1);
    m_tfDPIValue = new QLineEdit(this);
    m_sliderQuality = new QSlider(Qt::Horizontal, this);
    // The range has to come before setImageQuality(100) below: a new slider ends at 99 and would
    // cut the value.
    m_sliderQuality->setRange(1, 100);
    m_labelQuality = new QLabel(L("Quality:"), this);
    m_labelLeast = new QLabel(L("Least"), this);
    m_labelBest = new QLabel(L("Best"), this);
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(new QLabel(L("Format:"), this));
    formatRow->addWidget(m_popBtnformat, 1);
    auto* dpiRow = new QHBoxLayout;
    dpiRow->addWidget(new QLabel(L("Resolution (DPI):"), this));
    dpiRow->addWidget(m_tfDPIValue, 1);
    auto* qualityRow = new QHBoxLayout;
    qualityRow->addWidget(m_labelQuality);
    qualityRow->addWidget(m_labelLeast);
    qualityRow->addWidget(m_sliderQuality, 1);
    qualityRow->addWidget(m_labelBest);
    m_content->addLayout(formatRow);
    m_content->addLayout(dpiRow);
    m_content->addLayout(qualityRow);
    // activated() is sent for the user's choice and not for setCurrentIndex(), which is why
    // setImageFormat() updates the row itself.
    connect(m_popBtnformat, &QComboBox::activated, this, [this](int index) { showQualityRow(index == 1); });
    setImageDPI(96);
    setImageQuality(100);
}

// Formats count from 1 and combo indexes from 0, so format 2 selects index 1, JPEG, and shows the
// quality row.
void ImageOptionView::setImageFormat(int format) {
    m_popBtnformat->setCurrentIndex(format - 1);
    showQualityRow(format == 2);
}

// The slider hides together with its labels, since qualityRowShown() looks at the slider alone.
// The quality value is kept.
void ImageOptionView::showQualityRow(bool shown) {
    for (QWidget* w : {static_cast<QWidget*>(m_sliderQuality), static_cast<QWidget*>(m_labelQuality),
                       static_cast<QWidget*>(m_labelLeast), static_cast<QWidget*>(m_labelBest)})
        w->setHidden(!shown);
}

// Text that is not a whole number fails in toInt() and is refused. The limits are inclusive: 36
// and 3600 pass, while 35, 96.5 and an empty field do not.
bool ImageOptionView::resolutionAccepted() const {
    bool ok = false;
    const int dpi = m_tfDPIValue->text().trimmed().toInt(&ok);
    return ok && dpi >= kMinImageDPI && dpi <= kMaxImageDPI;
}

PagesOptionView::PagesOptionView(QWidget* parent) : OptionPanelBase(parent) {
    setObjectName(QStringLiteral("PagesOptionView"));
    m_mtxType = new RadioMatrix({L("Text in text boxes"), L("Text in the document body")}, this);
    m_content->addWidget(m_mtxType);
    connect(m_mtxType, &RadioMatrix::rowClicked, this, [this](int row) { m_bUseTextbox = row == 0; });
}

// Sets the flag as well as the row, so the two agree whether or not selectRow() reports a click.
void PagesOptionView::setUseTextbox(bool use) {
    m_bUseTextbox = use;
    m_mtxType->selectRow(use ? 0 : 1);
}

NumbersOptionView::NumbersOptionView(QWidget* parent) : OptionPanelBase(parent) {
    setObjectName(QStringLiteral("NumbersOptionView"));
    m_mtxPagesInSheet = new RadioMatrix({L("One sheet per page"), L("All pages on one sheet")}, this);
    m_mtxTableOption = new RadioMatrix({L("Tables only"), L("Tables and text"), L("Everything")}, this);
    m_mtxNumbersFormat = new RadioMatrix({L("Numbers as numbers"), L("Numbers as text")}, this);
    m_content->addWidget(m_mtxPagesInSheet);
    m_content->addWidget(m_mtxTableOption);
    m_content->addWidget(m_mtxNumbersFormat);
    // These handlers write into m_option at the click, so numbersOption() is up to date before OK
    // is pressed.
    connect(m_mtxPagesInSheet, &RadioMatrix::rowClicked, this, [this](int row) { m_option.bOnePageOneSheet = row == 0; });
    // The rows are not in value order: row 0 stores 0, row 1 stores 2 and row 2 stores 1.
    connect(m_mtxTableOption, &RadioMatrix::rowClicked, this,
            [this](int row) { m_option.tableOption = row == 0 ? 0 : row == 1 ? 2 : 1; });
    connect(m_mtxNumbersFormat, &RadioMatrix::rowClicked, this, [this](int row) {
        if (row == 0) m_option.bConvertCellToNumber = true;
        else if (row == 1) m_option.bConvertCellToNumber = false;
    });
}

// Takes the whole record, so a field without a control here would reach numbersOption() unchanged.
// The rows are chosen by the inverse of the click mapping: tableOption 2 selects row 1, and a
// value other than 0 or 2 selects row 2.
void NumbersOptionView::setNumbersOption(const nsPDFData::NumbersConvertOption& option) {
    m_option = option;
    m_mtxPagesInSheet->selectRow(option.bOnePageOneSheet ? 0 : 1);
    m_mtxTableOption->selectRow(option.tableOption == 0 ? 0 : option.tableOption == 2 ? 1 : 2);
    m_mtxNumbersFormat->selectRow(option.bConvertCellToNumber ? 0 : 1);
}
