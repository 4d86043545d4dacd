/*
 * Builds the main window and connects its widgets to the file queue, the conversion run and the
 * option panels. The constructor picks a conversion driver, creates the run controller and the
 * widgets, then calls windowDidLoad, which wires everything once in a fixed order. User actions go
 * from a widget to a click or handler method, and from there to m_queue or m_run; the run reports
 * back through the IRunView methods, which update buttons, progress and rows. Table rows and queue
 * rows share one numbering, so handlers use a row directly as an index into m_queue.files. Closing
 * or destroying the window goes through shutdown, which ends the run before its worker.
 */
#include "DesktopApp/Window/MainWindow.h"

#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "DesktopApp/Controls/WexelButton.h"
#include "DesktopApp/Controls/WexelSkinedView.h"
#include "DesktopApp/Preview/PreviewCommands.h"
#include "DesktopApp/Preview/WexelPDFView.h"
#include "DesktopApp/SidePanel/BannerController.h"
#include "DesktopApp/SidePanel/TutorialSideView.h"
#include "DesktopApp/Window/PreviewToolBar.h"
#include "DesktopApp/Window/WindowSidePanelHost.h"
#include "DesktopApp/Window/AppShell.h"
#include "DesktopApp/Window/FileListView.h"
#include "DesktopApp/Window/OptionPanels.h"
#include "DesktopApp/Window/PasswordOverlay.h"
#include "DesktopApp/Window/QueueAdding.h"
#include "DesktopApp/Window/Sheets.h"
#include "DesktopApp/Window/StartupSettings.h"
#include "DesktopApp/UiText.h"
#include "Driver/ConvertModule.h"
#include "Platform/ResourceDir.h"
#include "ui_MainWnd.h"

// The services are kept as plain pointers, so they must outlive the window. The settings, alerts
// and mainThread entries are dereferenced here without a check and must be set; driver may be
// null. The run controller receives this window as its view before the widgets exist, so no run
// may start until windowDidLoad has finished.
MainWndCtrl::MainWndCtrl(const WindowServices& services, PapyrantAppDelegate* delegate, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWnd>()), m_services(services), m_delegate(delegate) {
    m_intSettings = std::make_unique<QtSettings>(m_services.settings->fileName());
    m_pConvertModule = std::make_unique<ConvertModule>();
    IDriver* driver = m_services.driver;
    // The fallback driver holds on to the convert module and the run controller uses the driver.
    // The members are declared in the order module, driver, run, and C++ destroys them in reverse,
    // so each goes before what it depends on. Keep that order in the class.
    if (driver == nullptr) {
        m_ownDriver = std::make_unique<ConvertModuleDriver>(*m_pConvertModule);
        driver = m_ownDriver.get();
    }
    m_run = std::make_unique<RunController>(m_queue, *driver, *this, *m_services.alerts, *m_services.mainThread);
    // Opens a source again with the passwords stored in its own record, so the user is not asked a
    // second time.
    m_run->reopenSource = [this](const PDFFileInfo& file) {
        return m_services.probe->tryPassword(file.filePathName(), file.userPassword, file.ownerPassword);
    };
    // The widget pointers in ui are null until setupUi fills them, and windowDidLoad uses them at
    // once, so these two calls cannot change places.
    ui->setupUi(this);
    windowDidLoad();
}

// Members such as m_queue and m_run are destroyed first, while the child widgets go later, in the
// QWidget base destructor. The run is therefore stopped first, and then the callbacks that lead
// from those widgets back here are cut.
MainWndCtrl::~MainWndCtrl() {
    shutdown();
    // The widgets outlive this class's members: nothing they report may reach it any more.
    m_inputPasswordView->tryPasswordHandler = nullptr;
    ui->m_tfConvertPages->onEdit = nullptr;
    ui->m_tfConvertPages->onEndEdit = nullptr;
    ui->m_tableview->setHandlers({});
    // The table reads the queue through its models, and the queue goes before the table does.
    // Without a model the table has nothing left to ask.
    ui->m_tableview->setModel(nullptr);
    m_pdfview->disconnect(this);
    m_pdfview->setDelegateObject(nullptr);
    delete m_banner;  // it asks the side panel's host, which goes with this class's members
    m_banner = nullptr;
    m_bLoading = true;
}

// Reached from both closeEvent and the destructor, so the flag makes the second call do nothing.
// It also stays set, which makes clickConvert refuse to start a run once the worker has been
// stopped.
void MainWndCtrl::shutdown() {
    if (m_shutDown) return;
    m_shutDown = true;
    m_run->shutdown();
    m_pConvertModule->stopWorker();
}

bool MainWndCtrl::isConverting() const { return m_run->isConverting(); }

// Runs once, after setupUi. The order matters in several places: models come before the selection
// connection, the preview before the overlay that copies its geometry, and the radio rows before
// the tab order that looks them up.
void MainWndCtrl::windowDidLoad() {
    // Read before the panels and sheets are made, because they take their addresses from m_links
    // while being built.
    m_links = ReadWebLinks(*m_services.settings);
    m_bFirstOpen = true;

    // The list: the queue in its order, file names dropped between rows.
    m_filesModel = new FileListModel(m_queue, this);
    m_filesArray = new FileSortModel(this);
    m_filesArray->setSourceModel(m_filesModel);
    WexelTableView* table = ui->m_tableview;
    table->setModel(m_filesArray);
    // The view must not sort by itself: the handlers below use a table row as an index into
    // m_queue.files, so row 2 on screen has to be files[2]. A click on a header goes to
    // sortByColumn instead, which reorders the queue.
    table->setSortingEnabled(false);
    table->horizontalHeader()->setSectionsClickable(true);
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this, &MainWndCtrl::sortByColumn);
    // The state column holds a converted name of up to 100 points in the list's font, its margins, and room
    // for the few pixels by which drawn text can exceed its measured width.
    const int widths[kFileColumnCount] = {52, 126, 56, 50, 118};
    for (int i = 0; i < kFileColumnCount; ++i) table->setColumnWidth(i, widths[i]);
    // The first four columns take 52 + 126 + 56 + 50 = 284 pixels, and the last one stretches over
    // what remains of the table's width.
    table->horizontalHeader()->setStretchLastSection(true);
    FileListHandlers handlers;
    handlers.clickedLock = [this](int row) { clickedLock(row); };
    handlers.clickedDest = [this](int row) { clickedDest(row); };
    handlers.isConvertedRow = [this](int row) {
        // The bounds are tested first, so a row of -1 or one past the end answers false instead of
        // reading outside the vector.
        return row >= 0 && row < static_cast<int>(m_queue.files.size()) && m_queue.files[row]->stateIndex() == 6;
    };
    handlers.acceptsDrops = [this] { return !isConverting(); };
    // The state is tested again at the drop, since a run can begin after acceptsDrops has answered
    // for the same drag.
    handlers.dropFiles = [this](const std::vector<std::wstring>& paths, int row) {
        if (!isConverting()) addFiles(paths, row);
    };
    // An invalid page range holds the selection where it is. With row 2 selected, a click on row 5
    // shows the alert and is refused, while row 2 itself may still be selected, so the user can
    // return to the file and correct its range.
    handlers.shouldSelectRow = [this](int row) {
        if (!pageRangeInvalidShown() || row == m_queue.selectedRow) return true;
        showInvalidPageRange();
        return false;
    };
    table->setHandlers(std::move(handlers));
    // Must follow setModel, because the table gets a new selection model whenever its model is
    // set, and a connection made earlier would stay with the old one.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionChanged(); });

    // The page-range field and the destination and output controls.
    ui->m_mtxConvertPages->setRows({L("All"), L("Range:")});
    ui->m_tfConvertPages->setCheckEnd(true);
    ui->m_tfConvertPages->onEdit = [this] { editPageRange(); };
    ui->m_tfConvertPages->onEndEdit = [this] { endEditPageRange(); };
    connect(ui->m_mtxConvertPages, &RadioMatrix::rowClicked, this, [this] { clickMtxConvertPages(); });
    QPalette red = ui->m_tfPageRangeValid->palette();
    red.setColor(QPalette::WindowText, QColor(200, 0, 0));
    ui->m_tfPageRangeValid->setPalette(red);
    ui->m_tfPageRangeValid->hide();
    ui->m_btnDestType->clear();
    ui->m_btnDestType->addItems(DestinationTitles());
    connect(ui->m_btnDestType, &QComboBox::activated, this, [this] { clickBtnDestType(); });
    ui->m_btnOutputFolder->addItems({L("Beside the source file"), L("In this folder")});
    // Index 1 is "In this folder" and has to agree with m_bCustomizedOutputPath, set to true
    // further down. The activated signal comes from user choices alone, so setting the index in
    // code does not call clickBtnOutputFolder.
    ui->m_btnOutputFolder->setCurrentIndex(1);
    connect(ui->m_btnOutputFolder, &QComboBox::activated, this, [this] { clickBtnOutputFolder(); });

    // The option panels live as long as the window; each opening shows one in a new sheet.
    m_ocrOptionView = new OCROptionView(this);
    m_excelOptionView = new ExcelOptionView(this);
    m_textOptionView = new TextOptionView(this);
    m_epubOptionView = new EPUBOptionView(this);
    m_imageOptionView = new ImageOptionView(this);
    m_pagesOptionView = new PagesOptionView(this);
    m_numbersOptionView = new NumbersOptionView(this);
    m_ocrOptionView->setLearnMoreAddress(m_links.ocrAccuracy);
    connect(m_ocrOptionView->m_urlLearnMore, &QLabel::linkActivated, this,
            [this] { m_services.opener->openWebAddress(m_links.ocrAccuracy); });
    // Child widgets created before their parent is shown appear together with it unless they are
    // hidden explicitly.
    for (OptionPanelBase* panel : std::initializer_list<OptionPanelBase*>{
             m_ocrOptionView, m_excelOptionView, m_textOptionView, m_epubOptionView, m_imageOptionView,
             m_pagesOptionView, m_numbersOptionView})
        panel->hide();
    m_ocrOptionView->m_btnApplyToAll->setText(L("Apply to all files"));
    // The closed signal carries an OK flag and an apply-to-all flag. closeOCROption takes just the
    // first, so the lambda drops the second; the other panels pass both on.
    connect(m_ocrOptionView, &OptionPanelBase::closed, this, [this](bool ok, bool) { closeOCROption(ok); });
    connect(m_excelOptionView, &OptionPanelBase::closed, this, &MainWndCtrl::closeExcelOption);
    connect(m_textOptionView, &OptionPanelBase::closed, this, &MainWndCtrl::closeTextOption);
    connect(m_epubOptionView, &OptionPanelBase::closed, this, &MainWndCtrl::closeEPUBOption);
    connect(m_imageOptionView, &OptionPanelBase::closed, this, &MainWndCtrl::closeImageOption);
    connect(m_pagesOptionView, &OptionPanelBase::closed, this, &MainWndCtrl::closePagesOption);
    connect(m_numbersOptionView, &OptionPanelBase::closed, this, &MainWndCtrl::closeNumbersOption);

    setUpPreview();
    setUpSidePanel();

    // The password overlay lies over the preview, hidden until a locked file is shown.
    m_inputPasswordView = new WexelInputPasswordView(ui->m_skinView);
    // Takes the preview's geometry, so setUpPreview must already have created m_pdfview.
    m_inputPasswordView->setGeometry(m_pdfview->geometry());
    // m_shownFile is read when a password is tried, not when the handler is set, so the attempt
    // applies to the file the overlay stands for at that moment.
    m_inputPasswordView->tryPasswordHandler = [this](const QString& password) {
        return tryPassword(password, m_shownFile);
    };
    m_inputPasswordView->hide();

    // The password sheet.
    m_wndInputPassword = new QDialog(this);
    m_wndInputPassword->setObjectName(QStringLiteral("m_wndInputPassword"));
    // Window-modal, so opening it blocks this window and sends the WindowBlocked event that
    // event() uses to switch the menu items off.
    m_wndInputPassword->setWindowModality(Qt::WindowModal);
    {
        auto* layout = new QVBoxLayout(m_wndInputPassword);
        layout->addWidget(new QLabel(L("Enter the password of this document:"), m_wndInputPassword));
        m_tfInput = new QLineEdit(m_wndInputPassword);
        m_tfInput->setEchoMode(QLineEdit::Password);
        layout->addWidget(m_tfInput);
        m_tfInvalid = new QLabel(L("The password is not correct."), m_wndInputPassword);
        m_tfInvalid->hide();
        layout->addWidget(m_tfInvalid);
        auto* row = new QHBoxLayout;
        auto* cancel = new QPushButton(L("Cancel"), m_wndInputPassword);
        auto* ok = new QPushButton(L("OK"), m_wndInputPassword);
        ok->setObjectName(QStringLiteral("m_btnInputPasswordOK"));
        cancel->setObjectName(QStringLiteral("m_btnInputPasswordCancel"));
        ok->setDefault(true);
        row->addStretch(1);
        row->addWidget(cancel);
        row->addWidget(ok);
        layout->addLayout(row);
        connect(ok, &QPushButton::clicked, this, &MainWndCtrl::clickInputPasswordOK);
        connect(cancel, &QPushButton::clicked, this, &MainWndCtrl::clickInputPasswordCancel);
        // Escape and the close box also end in rejected, without passing through
        // clickInputPasswordCancel. Clearing the record here keeps a pointer to a queue file from
        // outliving the sheet.
        connect(m_wndInputPassword, &QDialog::rejected, this, [this] { m_inputPasswordFileInfo = nullptr; });
    }

    // Help and FAQ sheets.
    auto* help = new HelpSheet(m_links, this);
    auto* faq = new FaqSheet(m_links, this);
    const std::pair<QLabel*, QUrl> links[] = {
        {faq->m_lbLearnMore, m_links.faq},           {faq->m_lbLearnMoreAccurate, m_links.accuracyFaq},
        {faq->m_lbLearnMoreScanedDoc, m_links.scannedFaq}, {faq->m_lbLearnMoreFont, m_links.fontFaq},
        {faq->m_lbLearnMoreEncoding, m_links.encodingFaq}, {faq->m_lbLearnMoreEditDoc, m_links.editDocFaq},
        {help->m_urlLabelImage, m_links.imageAreas},   {help->m_urlLabelTable, m_links.tableTutorial},
        {help->m_urlLabelVideo, m_links.videoTutorial}};
    // The address is captured by value because the links array is local and is gone by the time a
    // label is clicked.
    for (const auto& [label, address] : links)
        connect(label, &QLabel::linkActivated, this, [this, address] { m_services.opener->openWebAddress(address); });
    m_wndHelp = help;
    m_faqWindow = faq;
    m_lbShowOnce = faq->m_lbShowOnce;

    // The progress bar and the output folder.
    ui->m_prgConvert->setRange(0, 100);
    ui->m_prgConvert->setValue(0);
    ui->m_prgConvert->setTextVisible(false);
    ui->m_prgConvert->hide();
    m_outputFolderPath = SettleOutputFolder(*m_services.settings, m_services.home);
    ui->m_tfOutputFolder->setText(m_outputFolderPath);
    ui->m_tfOutputFolder->show();
    m_bCustomizedOutputPath = true;

    setImageForControl();
    ui->m_tfCurrentPage->clear();
    ui->m_tfTotalPage->setText(TotalPagesText(0));

    connect(ui->m_btnAdd, &QAbstractButton::clicked, this, &MainWndCtrl::clickAdd);
    connect(ui->m_btnRemove, &QAbstractButton::clicked, this, &MainWndCtrl::clickRemove);
    connect(ui->m_btnClear, &QAbstractButton::clicked, this, &MainWndCtrl::clickClear);
    // Convert and Cancel share one slot. changeConvertState shows one of the two at a time, and
    // the run controller decides what a click means from whether a run is active.
    connect(ui->m_btnConvert, &QAbstractButton::clicked, this, &MainWndCtrl::clickConvert);
    connect(ui->m_btnCancel, &QAbstractButton::clicked, this, &MainWndCtrl::clickConvert);
    connect(ui->m_btnBrowse, &QAbstractButton::clicked, this, &MainWndCtrl::clickBrowse);
    connect(ui->m_btnOpen, &QAbstractButton::clicked, this, &MainWndCtrl::clickOpen);
    connect(ui->m_btnOption, &QAbstractButton::clicked, this, &MainWndCtrl::clickBtnOption);
    connect(ui->m_btnOutputOption, &QAbstractButton::clicked, this, &MainWndCtrl::clickBtnOutputOption);
    ui->m_btnCancel->hide();

    // The driver starts its worker here.
    m_pConvertModule->initModule(nsPlatform::GetResourceDir());

    setTabOrderByReading();
    hasFileOpened(false);
    table->setFocus();
}

void MainWndCtrl::setTabOrderByReading() {
    // Tab leaves the list (its arrow keys move between rows) and walks the controls as they read:
    // the top row, the list, the options below it from left to right and top to bottom, then the
    // preview's tools and the page.
    ui->m_tableview->setTabKeyNavigation(false);
    std::vector<QWidget*> order = {ui->m_btnAdd,         ui->m_btnRemove,     ui->m_btnClear,
                                   ui->m_btnConvert,     ui->m_btnCancel,     ui->m_tableview,
                                   ui->m_btnDestType,    ui->m_btnOption,     ui->m_btnOutputOption,
                                   ui->m_btnApplyToAll};
    // The radio buttons are found as children of the matrix, so this must run after setRows has
    // given it its rows.
    for (QAbstractButton* row : ui->m_mtxConvertPages->findChildren<QAbstractButton*>()) order.push_back(row);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->m_tfConvertPages, ui->m_btnOutputFolder, ui->m_tfOutputFolder,
                                                      ui->m_btnBrowse, ui->m_btnOpen, ui->m_btnPrevPage,
                                                      ui->m_btnNextPage, ui->m_tfCurrentPage, ui->m_btnZoomOut,
                                                      ui->m_btnZoomIn})
        order.push_back(w);
    // The pairs are linked from front to back, as Qt requires for a chain: a to b, then b to c.
    // Linking them in another order would give a different sequence.
    for (size_t i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

void MainWndCtrl::sortByColumn(int column) {
    if (isConverting()) return;
    // Compares with the previous column, so m_sortColumn may change only afterwards. It starts at
    // -1, which makes the first click ascending. Clicking column 1 three times gives ascending,
    // descending, ascending; a click on column 2 then starts at ascending again.
    m_sortOrder = m_sortColumn == column && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    // The queue itself takes the order, without renumbering: the run, its highlight and a later
    // renumbering all follow the rows as shown.
    m_filesModel->reorder(m_filesArray->sortedSourceRows(column, m_sortOrder));
}

// Gives the buttons their skins and sets the texts and colours of the labels. Each colour is
// changed in a copy of the widget's palette, which leaves its other colours as they were. The
// Convert label set here is rewritten by changeConvertState when a run starts or ends.
void MainWndCtrl::setImageForControl() {
    const std::pair<WexelButton*, const char*> skins[] = {
        {ui->m_btnAdd, "Add"},         {ui->m_btnRemove, "Remove"},          {ui->m_btnOpen, "open"},
        {ui->m_btnBrowse, "browse"},   {ui->m_btnConvert, "Convert"},        {ui->m_btnCancel, "Cancel"},
        {ui->m_btnOutputOption, "output-option"}, {ui->m_btnPrevPage, "prev"}, {ui->m_btnNextPage, "next"},
        {ui->m_btnZoomIn, "zoom-in"},  {ui->m_btnZoomOut, "zoom-out"}};
    for (const auto& [button, name] : skins) skinButton(QString::fromLatin1(name), button);
    ui->m_labelAdd->setText(L("Add"));
    ui->m_labelRemove->setText(L("Remove"));
    ui->m_labelConvert->setText(L("Convert"));
    for (QLabel* label : {ui->m_labelAdd, ui->m_labelRemove, ui->m_labelConvert}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
    }
    QPalette dark = ui->m_tfCurrentPage->palette();
    const QColor grey = QColor::fromRgbF(kSkinDarkGrey, kSkinDarkGrey, kSkinDarkGrey);
    dark.setColor(QPalette::Base, grey);
    dark.setColor(QPalette::Text, Qt::white);
    ui->m_tfCurrentPage->setPalette(dark);
    ui->m_tfCurrentPage->setAutoFillBackground(true);
    ui->m_tfCurrentPage->setFrame(false);
}

void MainWndCtrl::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutStretching();
}

// The .ui places everything for its own size; the list, the preview and the bottom controls follow
// the window's size.
void MainWndCtrl::layoutStretching() {
    // A resize may arrive before setupUi has made the widgets.
    if (!ui || ui->m_skinView == nullptr) return;
    const QSize size = ui->m_skinView->size();
    const int bottomHeight = ui->m_bottomPanel->height();
    ui->m_bottomPanel->move(0, size.height() - bottomHeight);
    // The list keeps its width and ends 6 pixels above the bottom panel. With a view 700 high, a
    // panel of 200 and the list starting at 100, it becomes 700 - 200 - 6 - 100 = 394 high.
    ui->m_tableview->resize(ui->m_tableview->width(), size.height() - bottomHeight - 6 - ui->m_tableview->y());
    // The preview starts at 432, 92 and takes the rest: a view of 1000 by 700 gives it 568 by 608.
    // The lower bound of 0 keeps a very small window from producing a negative size.
    placePreview(QRect(432, 92, std::max(0, size.width() - 432), std::max(0, size.height() - 92)));
}

bool MainWndCtrl::event(QEvent* event) {
    // A window-modal dialog over the window turns the Add, Start and Cancel items off until it goes.
    if (event->type() == QEvent::WindowBlocked) {
        m_sheetUp = true;
        if (m_delegate != nullptr) m_delegate->setMenusEnabled(false);
    } else if (event->type() == QEvent::WindowUnblocked) {
        m_sheetUp = false;
        // m_sheetUp has to be cleared first, since refreshMenus returns at once while it is set.
        refreshMenus();
    }
    return QMainWindow::event(event);
}

// Brings the menus in line with the present state after a sheet has gone. An empty queue is
// reported as nothing loaded; otherwise the delegate learns whether a run is active. The delegate
// is optional.
void MainWndCtrl::refreshMenus() {
    if (m_delegate == nullptr || m_sheetUp) return;
    if (m_queue.isFileListEmpty())
        m_delegate->changeFileLoadState(false);
    else
        m_delegate->changeConvertingState(isConverting());
}

void MainWndCtrl::closeEvent(QCloseEvent* event) {
    // Quitting is granted at once; a run's worker is stopped first, so nothing reads the files after.
    shutdown();
    QMainWindow::closeEvent(event);
}

// open() returns immediately and makes the sheet window-modal, so a run's reports still arrive
// while it is up.
void MainWndCtrl::clickHelp() { m_wndHelp->open(); }

void MainWndCtrl::showFAQ() {
    m_lbShowOnce->hide();
    m_faqWindow->open();
}

// ---- The run's view -----------------------------------------------------------------------------

RunStart MainWndCtrl::runStart() const {
    // Collects what the run needs to know from the controls as they stand at the click. The folder
    // comes from the text field, not from m_outputFolderPath.
    RunStart start;
    start.pageRangeInvalid = pageRangeInvalidShown();
    start.destination.customizedOutputPath = m_bCustomizedOutputPath;
    start.destination.outputFolder = ui->m_tfOutputFolder->text().toStdWString();
    return start;
}

void MainWndCtrl::clickConvert() {
    if (m_shutDown) return;
    m_run->clickConvert(runStart());
}

void MainWndCtrl::openFolderPanel() { clickBrowse(); }

// Called with true when a run starts and false when it ends, and it switches the whole window
// between the two states.
void MainWndCtrl::changeConvertState(bool running) {
    // The button that takes the other's place takes its focus too, so Space can cancel the run it
    // started, and start the next once it has ended.
    const bool focused = ui->m_btnConvert->hasFocus() || ui->m_btnCancel->hasFocus();
    // The focus was read before this call because disabling or hiding a focused widget makes Qt
    // move the focus elsewhere.
    setQueueControlsDisabled(running);
    WexelButton* shown = running ? ui->m_btnCancel : ui->m_btnConvert;
    shown->setVisible(true);
    (running ? ui->m_btnConvert : ui->m_btnCancel)->setVisible(false);
    if (focused) shown->setFocus(Qt::TabFocusReason);
    ui->m_labelConvert->setText(L(running ? "Cancel" : "Convert"));
    // m_preview is just the window's record; syncPreview is what carries the change to the view
    // and its tool bar.
    m_preview.showGridWithoutModify = running;
    syncPreview();
    // The call above enables the option button for any list that is not empty. This one goes by
    // the chosen destination and comes later, so its decision stands.
    if (!running) setEnableBtnOption(getFileType(ui->m_btnDestType->currentText()));
    // With a sheet up the delegate is not told now; refreshMenus reports the current state when
    // the sheet closes.
    if (m_delegate != nullptr && !m_sheetUp) m_delegate->changeConvertingState(running);
}

void MainWndCtrl::setProgressVisible(bool visible) { ui->m_prgConvert->setVisible(visible); }

// The bar runs from 0 to 100 and the fraction is cut off, so 99.9 shows as 99.
void MainWndCtrl::setProgress(double percent) { ui->m_prgConvert->setValue(static_cast<int>(percent)); }

void MainWndCtrl::selectRow(int row) { selectQueueRow(row); }

void MainWndCtrl::fileStateChanged(int row) { m_filesModel->rowChanged(row); }

void MainWndCtrl::setQueueControlsDisabled(bool disabled) {
    // Adding files and choosing an output folder make sense with an empty list, so those three
    // controls depend on the run alone; the others also need a file in the queue. With no run and
    // no files, Add is enabled and the table is not. Cancel is left out, as it must work during a
    // run.
    const bool enabled = !disabled && !m_queue.isFileListEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{ui->m_tableview, ui->m_btnAdd, ui->m_btnRemove, ui->m_btnClear,
                                                       ui->m_btnDestType, ui->m_btnApplyToAll, ui->m_btnBrowse,
                                                       ui->m_btnOutputFolder, ui->m_mtxConvertPages,
                                                       ui->m_tfConvertPages, ui->m_btnOption})
        w->setEnabled(w == ui->m_btnAdd || w == ui->m_btnBrowse || w == ui->m_btnOutputFolder ? !disabled : enabled);
    if (disabled) ui->m_btnOutputOption->hide();
    // A page range belongs to a single file, so with two or more rows selected its controls go off
    // again after the loop has enabled them.
    if (!disabled && selectedCount() > 1) {
        ui->m_mtxConvertPages->setEnabled(false);
        ui->m_tfConvertPages->setEnabled(false);
    }
}
