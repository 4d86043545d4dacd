#pragma once
// The format and OCR option panels. Each is a plain widget that lives as long as the main window
// and keeps its controls between openings; the window shows it in a new window-modal sheet. OK and
// Cancel report through closed(); the window's close handlers write the values into the files.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include "DesktopApp/Controls/RadioMatrix.h"
#include "Driver/ConvertModule.h"
#include "XlsxLib/ExcelConvertOption.h"

class QVBoxLayout;

class OptionPanelBase : public QWidget {
    Q_OBJECT
public:
    explicit OptionPanelBase(QWidget* parent = nullptr);
    QCheckBox* m_btnApplyToAll = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    bool applyToAll() const { return m_btnApplyToAll->isChecked(); }

signals:
    // OK (true) or Cancel (false); apply-to-all is false on Cancel.
    void closed(bool ok, bool applyToAll);

protected:
    // Called by OK before closed(); the Excel panel reads its matrices here.
    virtual void acceptValues() {}
    QVBoxLayout* m_content = nullptr;  // the panel's own controls go here
};

// The ten OCR languages' titles, indexed as a file's ocrLanguage.
const QStringList& OcrLanguageTitles();

class OCROptionView : public OptionPanelBase {
    Q_OBJECT
public:
    explicit OCROptionView(QWidget* parent = nullptr);
    bool performOCR() const { return m_btnCheckOCR->isChecked(); }
    void setPerformOCR(bool on);
    int language() const { return m_btnLanguage->currentIndex(); }
    void setLanguage(int index) { m_btnLanguage->setCurrentIndex(index); }
    // The accuracy link; hidden without an address.
    void setLearnMoreAddress(const QUrl& address);

    QCheckBox* m_btnCheckOCR = nullptr;
    QLabel* m_tfLanguage = nullptr;
    QComboBox* m_btnLanguage = nullptr;
    QLabel* m_urlLearnMore = nullptr;
};

class ExcelOptionView : public OptionPanelBase {
    Q_OBJECT
public:
    explicit ExcelOptionView(QWidget* parent = nullptr);
    // Selects the rows for a record; the reported record changes only at OK.
    void setExcelOption(const nsPDFData::ExcelConvertOption& option);
    const nsPDFData::ExcelConvertOption& excelOption() const { return m_option; }
    // Hides the format rows for CSV.
    void setCSV(bool csv);

    RadioMatrix* m_mtxDetectMethod = nullptr;
    RadioMatrix* m_mtxSheet = nullptr;
    QLabel* m_tfFormat = nullptr;
    RadioMatrix* m_mtxFormat = nullptr;
    RadioMatrix* m_mtxOutputContent = nullptr;

protected:
    void acceptValues() override;

private:
    nsPDFData::ExcelConvertOption m_option;
};

class TextOptionView : public OptionPanelBase {
    Q_OBJECT
public:
    explicit TextOptionView(QWidget* parent = nullptr);
    bool showPageNumber() const { return m_btnShowPageNumber->isChecked(); }
    void setShowPageNumber(bool on) { m_btnShowPageNumber->setChecked(on); }
    QCheckBox* m_btnShowPageNumber = nullptr;
};

class EPUBOptionView : public OptionPanelBase {
    Q_OBJECT
public:
    explicit EPUBOptionView(QWidget* parent = nullptr);
    EPUBConvertOption epubOption() const;
    void setEpubOption(const EPUBConvertOption& option);
    QCheckBox* m_btnAddBlankLine = nullptr;
    QCheckBox* m_btnKeepImages = nullptr;
    QCheckBox* m_btnTableToImage = nullptr;
};

// The resolutions the image panel accepts.
constexpr int kMinImageDPI = 36;
constexpr int kMaxImageDPI = 3600;

class ImageOptionView : public OptionPanelBase {
    Q_OBJECT
public:
    explicit ImageOptionView(QWidget* parent = nullptr);
    int imageFormat() const { return m_popBtnformat->currentIndex() + 1; }  // 1 PNG ... 5 TIFF
    void setImageFormat(int format);
    int imageDPI() const { return m_tfDPIValue->text().trimmed().toInt(); }  // 0 for no number
    void setImageDPI(int dpi) { m_tfDPIValue->setText(QString::number(dpi)); }
    int imageQuality() const { return m_sliderQuality->value(); }
    void setImageQuality(int quality) { m_sliderQuality->setValue(quality); }
    bool resolutionAccepted() const;
    bool qualityRowShown() const { return !m_sliderQuality->isHidden(); }

    QComboBox* m_popBtnformat = nullptr;
    QLineEdit* m_tfDPIValue = nullptr;
    QSlider* m_sliderQuality = nullptr;
    QLabel* m_labelQuality = nullptr;
    QLabel* m_labelLeast = nullptr;
    QLabel* m_labelBest = nullptr;

private:
    void showQualityRow(bool shown);
};

class PagesOptionView : public OptionPanelBase {
    Q_OBJECT
public:
    explicit PagesOptionView(QWidget* parent = nullptr);
    bool useTextbox() const { return m_bUseTextbox; }
    void setUseTextbox(bool use);
    RadioMatrix* m_mtxType = nullptr;

private:
    bool m_bUseTextbox = true;
};

class NumbersOptionView : public OptionPanelBase {
    Q_OBJECT
public:
    explicit NumbersOptionView(QWidget* parent = nullptr);
    const nsPDFData::NumbersConvertOption& numbersOption() const { return m_option; }
    void setNumbersOption(const nsPDFData::NumbersConvertOption& option);
    RadioMatrix* m_mtxPagesInSheet = nullptr;
    RadioMatrix* m_mtxTableOption = nullptr;
    RadioMatrix* m_mtxNumbersFormat = nullptr;

private:
    nsPDFData::NumbersConvertOption m_option;
};
