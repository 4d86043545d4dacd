#pragma once
// The main window (the interface file "MainWnd"): the file queue and its list, the destination,
// page-range and output-folder controls, the option panels, the password overlay and sheet, and the
// conversion run's view, the page preview with its tool bar, and the side panel with its banner.
// The logic lives in the plain classes it calls; this class wires widgets to them.

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QSettings>

#include <memory>

#include "DesktopApp/FileQueue.h"
#include "DesktopApp/QtSettings.h"
#include "DesktopApp/RunController.h"
#include "DesktopApp/TextMeasure.h"
#include "DesktopApp/Window/Destinations.h"
#include "DesktopApp/Window/WebLinks.h"
#include "DesktopApp/Window/WindowSeams.h"

namespace Ui {
class MainWnd;
}

class BannerController;
class ConvertModule;
class ExcelOptionView;
class EPUBOptionView;
class FileListModel;
class FileSortModel;
class ImageOptionView;
class NumbersOptionView;
class OCROptionView;
class OptionPanelBase;
class PagesOptionView;
class PapyrantAppDelegate;
class PreviewCommands;
class PreviewToolBar;
class QLineEdit;
class QLabel;
class TextOptionView;
class TutorialSideView;
class WexelPDFView;
class WindowSidePanelHost;
class WexelInputPasswordView;

// What the window works with; none of it is owned.
struct WindowServices {
    QSettings* settings = nullptr;
    IOpener* opener = nullptr;
    IFileDialogs* dialogs = nullptr;
    IAlerts* alerts = nullptr;
    IWindowDialogs* windowDialogs = nullptr;
    IPasswordProbe* probe = nullptr;
    IMainThread* mainThread = nullptr;
    IDriver* driver = nullptr;  // null: the window's own conversion driver
    QString home;               // the user's home folder
};

class MainWndCtrl : public QMainWindow, public IRunView {
    Q_OBJECT
public:
    MainWndCtrl(const WindowServices& services, PapyrantAppDelegate* delegate, QWidget* parent = nullptr);
    ~MainWndCtrl() override;

    // ---- The run's view ---------------------------------------------------------------------------
    void showInvalidPageRange() override;
    void openFolderPanel() override;
    void changeConvertState(bool running) override;
    void setProgressVisible(bool visible) override;
    void setProgress(double percent) override;
    void selectRow(int row) override;
    void fileStateChanged(int row) override;

    // ---- Commands (menus, buttons) ----------------------------------------------------------------
    void clickAdd();
    void clickConvert();
    void clickRemove();
    void clickClear();
    // A click on a column's title: the queue is sorted by it, ascending, or descending when it was
    // the column sorted ascending last.
    void sortByColumn(int column);
    void clickHelp();
    void showFAQ();
    bool isConverting() const;
    bool isFileListEmpty() const { return m_queue.isFileListEmpty(); }
    // Stops the driver's worker when a run is active; before the window goes.
    void shutdown();

    // ---- Queue -----------------------------------------------------------------------------------
    void addFiles(const std::vector<std::wstring>& paths, int row);
    void hasFileOpened(bool loaded);
    void setItemInfo(PDFFileInfo* file);
    void clickedLock(int row);
    void clickedDest(int row);
    void showBadFiles(const std::vector<std::wstring>& paths);
    void showSingleBadFile(const std::wstring& path);
    // The selection changed (queue rows); loads the shown file and the per-file controls.
    void selectionChanged();
    std::vector<PDFFileInfo*> selectedFiles() const;
    int selectedCount() const;

    // ---- Destination, page range, output folder ---------------------------------------------------
    void setFileDestType(int type);
    void clickBtnDestType();
    void setEnableBtnOption(int type);
    void clickMtxConvertPages();
    void editPageRange();
    void endEditPageRange();
    void clickBtnOutputFolder();
    void clickBrowse();
    void clickOpen();
    bool pageRangeInvalidShown() const;
    // Enables or disables the controls a run freezes.
    void setQueueControlsDisabled(bool disabled);

    // ---- Option panels -----------------------------------------------------------------------------
    void clickBtnOption();
    void clickBtnOutputOption();
    void closeOCROption(bool ok);
    void closeExcelOption(bool ok, bool applyToAll);
    void closeTextOption(bool ok, bool applyToAll);
    void closeImageOption(bool ok, bool applyToAll);
    void closePagesOption(bool ok, bool applyToAll);
    void closeNumbersOption(bool ok, bool applyToAll);
    void closeEPUBOption(bool ok, bool applyToAll);
    // The sheet a panel is shown in while it is open.
    QDialog* panelSheet() const { return m_panelSheet; }

    // ---- Passwords ---------------------------------------------------------------------------------
    bool tryPassword(const QString& password, PDFFileInfo* file);
    void clickInputPasswordOK();
    void clickInputPasswordCancel();

    // ---- What the page view is told --------------------------------------------------------------
    struct PreviewState {
        std::wstring path;  // empty: no document
        bool rotate = false;
        bool useOCR = false;
        bool showGridWithoutModify = false;
        bool canModifyTableGrid = true;
        bool toolsEnabled = false;
    };
    const PreviewState& previewState() const { return m_preview; }

    std::unique_ptr<Ui::MainWnd> ui;
    FileQueue m_queue;
    FileListModel* m_filesModel = nullptr;
    FileSortModel* m_filesArray = nullptr;
    WexelPDFView* m_pdfview = nullptr;
    TutorialSideView* m_sidePanelView = nullptr;
    PreviewToolBar* m_toolBar = nullptr;
    QLabel* m_lbPage = nullptr;
    BannerController* m_banner = nullptr;
    PreviewCommands* previewCommands() const { return m_previewCommands.get(); }
    WexelInputPasswordView* m_inputPasswordView = nullptr;
    OCROptionView* m_ocrOptionView = nullptr;
    ExcelOptionView* m_excelOptionView = nullptr;
    TextOptionView* m_textOptionView = nullptr;
    EPUBOptionView* m_epubOptionView = nullptr;
    ImageOptionView* m_imageOptionView = nullptr;
    PagesOptionView* m_pagesOptionView = nullptr;
    NumbersOptionView* m_numbersOptionView = nullptr;
    QDialog* m_wndInputPassword = nullptr;
    QLineEdit* m_tfInput = nullptr;
    QLabel* m_tfInvalid = nullptr;
    QDialog* m_wndHelp = nullptr;
    QDialog* m_faqWindow = nullptr;
    QLabel* m_lbShowOnce = nullptr;

    QString m_outputFolderPath;
    bool m_bCustomizedOutputPath = true;
    bool m_bLoading = false;
    bool m_bFirstOpen = true;
    WebLinks m_links;
    ConvertModule* convertModule() const { return m_pConvertModule.get(); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void windowDidLoad();
    void setImageForControl();
    void setTabOrderByReading();
    void layoutStretching();
    void removeFile(PDFFileInfo* file);
    void showShownFile();
    void setUpPreview();
    void setUpSidePanel();
    void placePreview(const QRect& area);
    // Hands the window's record of the preview (previewState()) to the view and its tool bar.
    void syncPreview();
    void openPDF(const std::wstring& path, bool rotate);
    void updateNavigation();
    void showPanel(OptionPanelBase* panel);
    void endPanel();
    void showImagePanel(const PDFFileInfo& file);
    // OK writes into the targets (the selected file, or with apply-to-all every file of the
    // destination); both buttons end the sheet.
    void writeTargets(bool ok, bool applyToAll, int destination, const std::function<void(PDFFileInfo&)>& write);
    std::vector<PDFFileInfo*> optionTargets(bool applyToAll, int destination) const;
    PDFFileInfo* selectedFile() const { return m_queue.selectedFileInfo(); }
    void selectQueueRow(int row);
    void openPasswordSheet(PDFFileInfo* file);
    void closePasswordSheet();
    // A file that asked for a password and still cannot be read leaves the queue and is reported.
    void dropDamagedFile(PDFFileInfo* file);
    void showUnlocked(PDFFileInfo* file);
    void refreshMenus();
    RunStart runStart() const;

    WindowServices m_services;
    PapyrantAppDelegate* m_delegate = nullptr;
    std::unique_ptr<QtSettings> m_intSettings;
    ListFontMeasure m_measure;
    std::unique_ptr<ConvertModule> m_pConvertModule;
    std::unique_ptr<IDriver> m_ownDriver;
    std::unique_ptr<RunController> m_run;
    std::unique_ptr<PreviewCommands> m_previewCommands;
    std::unique_ptr<WindowSidePanelHost> m_sidePanelHost;
    PreviewState m_preview;
    QPointer<QDialog> m_panelSheet;
    // The record the password sheet was opened for; cleared when it leaves the queue.
    PDFFileInfo* m_inputPasswordFileInfo = nullptr;
    PDFFileInfo* m_shownFile = nullptr;  // the record the overlay stands for
    bool m_rangeAlertOpen = false;  // the invalid-range alert is showing
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_sheetUp = false;
    bool m_shutDown = false;
};
