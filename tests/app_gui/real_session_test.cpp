// A user's whole session on the real window with the program's own conversion driver and writers:
// six files queued and one unlocked, then every destination of the popup in turn, each run watched
// row by row and its outputs judged by real readers and compared with what velmora-convert writes
// for the same file and options.
#include "app_gui/gui_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStandardPaths>

#include <map>
#include <set>

#include "DesktopApp/PDFFileInfo.h"
#include "DesktopApp/TargetBuilder.h"
#include "DesktopApp/Window/Destinations.h"
#include "DesktopApp/Window/FileListView.h"
#include "DesktopApp/Window/OptionPanels.h"
#include "DesktopApp/Window/PasswordOverlay.h"
#include "DesktopApp/Window/QtSeams.h"
#include "DesktopApp/Window/StartupSettings.h"
#include "app_gui/process_pool.h"
#include "app_gui/real_window.h"
#include "ui_MainWnd.h"

using namespace desktop_test;

namespace {

const QString kCheckOutput = QStringLiteral(VELMORA_SOURCE_DIR "/tests/tools/check_output.sh");
const QString kTextSim = QStringLiteral(VELMORA_SOURCE_DIR "/tests/tools/textsim.py");
constexpr int kParallel = 8;
constexpr int kTextType = 5;
constexpr int kImageType = 8;
constexpr int kDpi = 150;
const char* const kUserPassword = "user";

const std::vector<std::string> kFixtures = {"text_two_pages.pdf", "three_pages.pdf", "ruled_table.pdf",
                                            "images.pdf",         "rotated_page.pdf", "enc_aes256.pdf"};
// images.pdf holds pictures only, and rotated_page.pdf draws its page without any text.
bool HasText(size_t row) { return row != 3 && row != 4; }
constexpr size_t kEncryptedRow = 5;  // enc_aes256.pdf

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The similarity check_output.sh (or textsim.py) prints; -1 when it printed none.
double Similarity(const QString& output) {
    static const QRegularExpression line(QStringLiteral("textsim \\(LibreOffice text export\\): ([0-9.]+)"));
    static const QRegularExpression bare(QStringLiteral("^\\s*([0-9]+\\.[0-9]+)\\s*$"), QRegularExpression::MultilineOption);
    QRegularExpressionMatch match = line.match(output);
    if (!match.hasMatch()) match = bare.match(output);
    return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
}

// The readers' verdicts that failed. Some verdicts cannot pass whatever the file holds: a reader
// that is not installed on this machine; for a document without any text, the readers that count
// words; and for Numbers, the cell export that counts words, as the text stands in text boxes.
QStringList UnexpectedFailures(const QString& output, bool documentHasText, int type) {
    static const bool haveBookReader = !QStandardPaths::findExecutable(QStringLiteral("ebook-convert")).isEmpty();
    QStringList failures;
    for (const QString& raw : output.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (!line.contains(QLatin1String(": FAIL"))) continue;
        const bool bookReader = line.startsWith(QLatin1String("calibre:"));
        const bool wordCount = line.contains(QLatin1String("FAIL no text"));
        if (line.contains(QLatin1String("command not found")) || line.contains(QLatin1String("No module named")) ||
            line.contains(QLatin1String("No such file or directory")) || (bookReader && !haveBookReader))
            continue;
        if (!documentHasText && (wordCount || bookReader)) continue;
        if (type == 12 && wordCount && line.startsWith(QLatin1String("libetonyek:"))) continue;
        failures << line;
    }
    return failures;
}

// The page sizes in points as shown (rotation applied), read by pdfinfo.
std::vector<QSizeF> PageSizes(const QString& pdf, const QString& password) {
    QProcess info;
    QStringList args{QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1000")};
    if (!password.isEmpty()) args << QStringLiteral("-upw") << password;
    info.start(QStringLiteral("pdfinfo"), args << pdf);
    if (!info.waitForFinished(60000)) return {};
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    static const QRegularExpression size(QStringLiteral("^Page +(\\d+) size: +([0-9.]+) x ([0-9.]+)"), QRegularExpression::MultilineOption);
    static const QRegularExpression rot(QStringLiteral("^Page +(\\d+) rot: +(\\d+)"), QRegularExpression::MultilineOption);
    std::map<int, int> rotations;
    for (auto it = rot.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        rotations[m.captured(1).toInt()] = m.captured(2).toInt();
    }
    std::vector<QSizeF> sizes;
    for (auto it = size.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QSizeF page(m.captured(2).toDouble(), m.captured(3).toDouble());
        sizes.push_back(rotations[m.captured(1).toInt()] % 180 == 90 ? page.transposed() : page);
    }
    return sizes;
}

// The destinations whose end report lists the documents in which no page holds text: those made
// of the text alone (the text, Word, presentation, sheet and RTF writers), not the page images, the
// book or the iWork documents, which keep the pages' pictures.
const std::set<int> kReportsNoText = {1, 2, 3, 4, 5, 9, 10};

// Whether a state text is the destination's name, whole or shortened to fit the column
// ("text_...pages.docx").
bool ShortFormOf(const QString& shown, const QString& name) {
    if (shown == name) return true;
    const int cut = shown.indexOf(QLatin1String("..."));
    return cut > 0 && name.startsWith(shown.left(cut)) && name.endsWith(shown.mid(cut + 3));
}

// velmora-convert's options for what the window's record asks of its destination.
QStringList ToolArguments(const PDFFileInfo& file) {
    const int type = file.destType();
    QStringList args{QStringLiteral("--type"), QString::number(type)};
    switch (type) {
        case 1: case 9: case 10:
            args << QStringLiteral("--word-option") << QString::number(static_cast<int>(kWindowWordOption));
            break;
        case 3: case 4:
            args << QStringLiteral("--excel-method") << QString::number(file.excelOption.m_detectMethod == 1 ? 1 : 2);
            if (file.excelOption.m_bAllInOneSheet) args << QStringLiteral("--all-in-one-sheet");
            if (file.excelOption.m_bRetainAttr) args << QStringLiteral("--keep-attributes");
            if (file.excelOption.m_bWriteTableOnly) args << QStringLiteral("--tables-only");
            break;
        case kTextType:
            if (file.showPageNumber) args << QStringLiteral("--page-numbers");
            break;
        case 6:
            if (file.epubOption.m_bAddWhiteLine) args << QStringLiteral("--epub-blank-lines");
            if (file.epubOption.m_bNeedImage) args << QStringLiteral("--epub-images");
            if (file.epubOption.m_bTableToImage) args << QStringLiteral("--epub-tables-as-images");
            break;
        case kImageType: {
            static const char* const kFormats[] = {"png", "jpg", "gif", "bmp", "tiff"};
            args << QStringLiteral("--image-format") << QLatin1String(kFormats[file.imageFormat - 1])
                 << QStringLiteral("--dpi") << QString::number(file.imageDPI) << QStringLiteral("--quality")
                 << QString::number(file.imageQuality);
            break;
        }
        case 11:
            if (!file.pagesUseTextbox) args << QStringLiteral("--pages-flow");
            break;
        case 12:
            args << QStringLiteral("--numbers-table-option") << QString::number(file.numbersOption.tableOption);
            if (file.numbersOption.bOnePageOneSheet) args << QStringLiteral("--one-page-one-sheet");
            if (file.numbersOption.bConvertCellToNumber) args << QStringLiteral("--cells-to-numbers");
            if (file.numbersOption.bReserveTextAttr) args << QStringLiteral("--keep-attributes");
            break;
        default:
            break;
    }
    if (!file.m_bEnableAutoDetect) args << QStringLiteral("--no-auto-detect");
    return args;
}

// What one destination's run left, per queued file.
struct RoundFile {
    std::vector<QString> states;  // the state texts the row showed, in order, repeats folded
    std::vector<int> progress;    // the bar's values while the row was converting
    QString destinationName;      // the destination's file (or folder) name the window chose
    QString windowOutput;         // the window's destination ("" when it left none)
    bool link = false;
    QStringList toolArguments;
    QString toolOutput;           // where velmora-convert wrote the same job
    int toolRun = -1;             // index into the conversions
    std::vector<int> checks;      // indexes into the reader runs: the window's output(s)
    int toolCheck = -1;           // the reader run of velmora-convert's output
};

struct Round {
    QString title;
    int type = 0;
    QString folder;
    std::vector<RoundFile> files;
    std::vector<std::string> alerts;  // message key, then the files listed
    std::vector<std::wstring> alertSuffixes;
};

class RealSession : public RealWindow<GuiWindowTest> {
protected:
    RealSession() {
        presets = [this](QSettings& settings) {
            settings.setValue(QLatin1String(kIsOutputDirKey), true);
            settings.setValue(QLatin1String(kOutputDirKey), Q(m_out.path()));
        };
    }
    void check(QAbstractButton* box) {
        if (!box->isChecked()) clickButton(box);
        ASSERT_TRUE(box->isChecked());
    }

    // Opens the destination's own panel, sets what the session asks for, and applies it to every file.
    void setPanelOptions(int type) {
        const OptionPanel which = FormatPanelFor(type);
        if (which == OptionPanel::None) return;
        ASSERT_FALSE(ui().m_btnOutputOption->isHidden()) << type;
        clickButton(ui().m_btnOutputOption);
        ASSERT_NE(w().panelSheet(), nullptr);
        OptionPanelBase* panel = nullptr;
        switch (which) {
            case OptionPanel::Excel: case OptionPanel::Csv: panel = w().m_excelOptionView; break;
            case OptionPanel::Text: panel = w().m_textOptionView; break;
            case OptionPanel::Epub: panel = w().m_epubOptionView; break;
            case OptionPanel::Image: panel = w().m_imageOptionView; break;
            case OptionPanel::Pages: panel = w().m_pagesOptionView; break;
            case OptionPanel::Numbers: panel = w().m_numbersOptionView; break;
            default: break;
        }
        ASSERT_NE(panel, nullptr);
        if (which == OptionPanel::Image) {
            ImageOptionView& image = *w().m_imageOptionView;
            choose(image.m_popBtnformat, QStringLiteral("PNG"));
            image.m_tfDPIValue->selectAll();
            QTest::keyClicks(image.m_tfDPIValue, QString::number(kDpi));
        }
        if (which == OptionPanel::Text) check(w().m_textOptionView->m_btnShowPageNumber);
        check(panel->m_btnApplyToAll);
        clickButton(panel->m_btnOK);
        ASSERT_EQ(w().panelSheet(), nullptr);
    }

    // Chooses the destination for every file in a fresh output folder, sets its options, converts
    // and records what each row showed.
    void convertTo(Round& round) {
        ASSERT_TRUE(QDir().mkpath(round.folder));
        h->dialogs.folderAnswers.push_back(round.folder);
        clickButton(ui().m_btnBrowse);
        ASSERT_EQ(ui().m_tfOutputFolder->text(), round.folder);

        clickCell(0, kNameColumn);
        check(ui().m_btnApplyToAll);
        choose(ui().m_btnDestType, round.title);
        for (const auto& file : w().m_queue.files) ASSERT_EQ(file->destType(), round.type);
        setPanelOptions(round.type);
        if (HasFatalFailure()) return;

        const size_t count = w().m_queue.files.size();
        round.files.assign(count, RoundFile());
        int converting = -1;
        const auto recordStates = [&](const QModelIndex& top, const QModelIndex& bottom) {
            for (int row = top.row(); row <= bottom.row(); ++row) {
                const QString text = stateText(row);
                std::vector<QString>& seen = round.files[row].states;
                if (seen.empty() || seen.back() != text) seen.push_back(text);
                if (w().m_queue.files[row]->stateIndex() == 5) converting = row;
            }
        };
        const auto recordProgress = [&](int value) {
            if (converting >= 0) round.files[converting].progress.push_back(value);
        };
        const size_t alertsBefore = h->alerts.shown.size();
        const bool ocrButtonBefore = ui().m_btnOption->isEnabled();
        ASSERT_FALSE(w().previewState().showGridWithoutModify);
        const QMetaObject::Connection states = QObject::connect(w().m_filesModel, &QAbstractItemModel::dataChanged, recordStates);
        const QMetaObject::Connection progress = QObject::connect(ui().m_prgConvert, &QProgressBar::valueChanged, recordProgress);
        clickButton(ui().m_btnConvert);
        EXPECT_TRUE(w().isConverting());
        EXPECT_FALSE(ui().m_prgConvert->isHidden());
        EXPECT_FALSE(ui().m_btnDestType->isEnabled());
        const bool ended = waitFor([this] { return !w().isConverting(); });
        QObject::disconnect(states);
        QObject::disconnect(progress);
        ASSERT_TRUE(ended) << round.title.toStdString() << " did not end";
        settle();
        // Idle again as before the run: the OCR button as it was, the preview editable.
        EXPECT_EQ(ui().m_btnOption->isEnabled(), ocrButtonBefore);
        EXPECT_FALSE(w().previewState().showGridWithoutModify);
        for (size_t i = alertsBefore; i < h->alerts.shown.size(); ++i) {
            round.alerts.push_back(h->alerts.shown[i].messageKey + "/" + h->alerts.shown[i].informativeKey);
            round.alertSuffixes.push_back(h->alerts.shown[i].informativeSuffix);
        }
        for (size_t row = 0; row < count; ++row) {
            const PDFFileInfo& file = *w().m_queue.files[row];
            RoundFile& out = round.files[row];
            out.link = w().m_filesModel->index(static_cast<int>(row), kStateColumn).data(kLinkRole).toBool();
            const QString destination = Q(file.destFilePathName());
            out.destinationName = Q(file.destFileName());
            if (QFileInfo::exists(destination)) out.windowOutput = destination;
            out.toolArguments = ToolArguments(file);
        }
    }

    QString fixture(size_t row) { return WindowHarness::FixturePath(kFixtures[row]); }

    TempFolder m_out;     // the window's output folders, one per destination
    TempFolder m_tool;    // velmora-convert's, the same
};

TEST_F(RealSession, EveryDestinationThroughTheWindowAgreesWithTheCommandLineTool) {
    if (!QFileInfo::exists(kCheckOutput)) GTEST_SKIP() << "no output judge at " << kCheckOutput.toStdString();
    QElapsedTimer wall;
    wall.start();

    // Six files through the open panel; the protected one is unlocked through the overlay.
    QStringList queued;
    for (size_t row = 0; row < kFixtures.size(); ++row) queued << fixture(row);
    h->dialogs.fileAnswers.push_back(queued);
    clickButton(ui().m_btnAdd);
    settle();
    ASSERT_EQ(w().m_queue.files.size(), kFixtures.size());
    for (size_t row = 0; row < kFixtures.size(); ++row)
        ASSERT_EQ(Q(w().m_queue.files[row]->filePathName()), fixture(row)) << row;
    ASSERT_TRUE(w().m_queue.files[kEncryptedRow]->encrypted);
    clickCell(kEncryptedRow, kNameColumn);
    WexelInputPasswordView& overlay = *w().m_inputPasswordView;
    ASSERT_FALSE(overlay.isHidden());
    QTest::keyClicks(overlay.m_inputPassword, QLatin1String(kUserPassword));
    QTest::keyClick(overlay.m_inputPassword, Qt::Key_Return);
    settle();
    ASSERT_TRUE(overlay.isHidden());
    ASSERT_EQ(w().m_queue.files[kEncryptedRow]->userPassword, kUserPassword);
    clickCell(0, kNameColumn);
    expectScreen(QStringLiteral("queue_before_run"));

    // Every destination of the popup, each into its own folder, so no round meets another's names.
    std::vector<Round> rounds;
    int index = 0;
    for (const QString& title : DestinationTitles()) {
        Round round;
        round.title = title;
        round.type = getFileType(title);
        round.folder = Q(m_out / std::to_wstring(++index));
        rounds.push_back(round);
    }
    for (size_t r = 0; r < rounds.size(); ++r) {
        Round& round = rounds[r];
        SCOPED_TRACE(round.title.toStdString());
        convertTo(round);
        if (HasFatalFailure()) return;

        // The window is idle again: Convert shown, the controls enabled, the bar gone.
        EXPECT_FALSE(ui().m_btnConvert->isHidden());
        EXPECT_TRUE(ui().m_btnCancel->isHidden());
        EXPECT_TRUE(ui().m_prgConvert->isHidden());
        for (QWidget* control : std::initializer_list<QWidget*>{ui().m_tableview, ui().m_btnAdd, ui().m_btnDestType,
                                                                ui().m_btnApplyToAll, ui().m_btnBrowse})
            EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();

        for (size_t row = 0; row < round.files.size(); ++row) {
            const RoundFile& file = round.files[row];
            SCOPED_TRACE(kFixtures[row]);
            ASSERT_EQ(file.states.size(), 3u);
            EXPECT_EQ(file.states[0], QStringLiteral("Waiting"));
            EXPECT_EQ(file.states[1], QStringLiteral("Converting"));
            EXPECT_TRUE(ShortFormOf(file.states[2], file.destinationName)) << file.states[2].toStdString();
            EXPECT_TRUE(file.link);
            // The bar moves with each file, and starts low again for it.
            ASSERT_FALSE(file.progress.empty());
            EXPECT_LE(file.progress.front(), 50);
            EXPECT_EQ(*std::max_element(file.progress.begin(), file.progress.end()), 100);
            // Plain text with page numbers is written for a document without text too: its banners.
            ASSERT_FALSE(file.windowOutput.isEmpty());
            EXPECT_EQ(QFileInfo(file.windowOutput).absolutePath(), round.folder);
        }
        // The end report lists the documents without text, for the destinations made of their text.
        if (kReportsNoText.count(round.type) != 0) {
            EXPECT_EQ(round.alerts, std::vector<std::string>{"tipConvertFinished/tipScannedDocument"});
            EXPECT_EQ(round.alertSuffixes, std::vector<std::wstring>{L"\r\n    images.pdf\r\n    rotated_page.pdf"});
        } else {
            EXPECT_TRUE(round.alerts.empty()) << round.alerts.front();
        }
        EXPECT_EQ(Entries(round.folder).size(), round.files.size());

        if (r == 0) {
            expectScreen(QStringLiteral("queue_after_run"));
            // A converted name is shortened to fit the state column: none is drawn clipped.
            WexelTableView* table = ui().m_tableview;
            const QFontMetrics metrics(table->font());
            for (int row = 0; row < w().m_filesModel->rowCount(); ++row) {
                const QString state = w().m_filesModel->index(row, kStateColumn).data().toString();
                EXPECT_LE(metrics.horizontalAdvance(state) + 6, table->columnWidth(kStateColumn)) << state.toStdString();
            }
            // The end report as the program shows it: the run's request on the window's real sheet.
            ASSERT_FALSE(h->alerts.shown.empty());
            QtAlerts sheets(&w());
            sheets.showAlert(h->alerts.shown.back(), nullptr);
            auto* report = w().findChild<QMessageBox*>();
            ASSERT_NE(report, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(report));
            settle();
            const screen_compare::Result shot =
                screen_compare::CompareScreen(report->grab().toImage(), QStringLiteral("end_report"), {});
            EXPECT_TRUE(shot.matched) << shot.message;
            report->done(0);
            ASSERT_TRUE(QTest::qWaitFor([&] { return w().findChild<QMessageBox*>() == nullptr; }, 5000));

            // The converted row's state opens its document.
            h->opener.paths.clear();
            clickCell(1, kStateColumn);
            EXPECT_EQ(h->opener.paths, std::vector<QString>{round.files[1].windowOutput});
        }
        if (round.type == kImageType) {
            // For page images the state opens the folder of "1.png", "2.png", ...
            h->opener.paths.clear();
            clickCell(0, kStateColumn);
            ASSERT_EQ(h->opener.paths, std::vector<QString>{round.files[0].windowOutput});
            EXPECT_TRUE(QFileInfo(h->opener.paths[0]).isDir());
        }
    }

    // velmora-convert on every file and destination, into folders of its own.
    std::vector<ChildRun> conversions;
    for (size_t r = 0; r < rounds.size(); ++r) {
        for (size_t row = 0; row < rounds[r].files.size(); ++row) {
            RoundFile& file = rounds[r].files[row];
            const QString folder = Q(m_tool / std::to_wstring(r + 1));
            ASSERT_TRUE(QDir().mkpath(folder));
            ChildRun run;
            run.program = QStringLiteral(VELMORA_CONVERT_TOOL);
            run.arguments = file.toolArguments;
            run.arguments << QStringLiteral("--out") << folder << fixture(row);
            if (row == kEncryptedRow) run.environment.insert(QStringLiteral("VELMORA_USER_PASSWORD"), QLatin1String(kUserPassword));
            file.toolOutput = folder + QLatin1Char('/') + file.destinationName;
            file.toolRun = static_cast<int>(conversions.size());
            conversions.push_back(run);
        }
    }
    RunAll(conversions, kParallel, 300000);

    // The readers judge both sides; the similarity is measured against the source, the protected
    // one read with its password.
    std::vector<ChildRun> checks;
    const auto judge = [&checks](const QString& output, const QString& source, bool withPassword) {
        ChildRun run;
        if (withPassword) {
            run.program = QStringLiteral("python3");
            run.arguments << kTextSim << source << output << QStringLiteral("--password") << QLatin1String(kUserPassword);
        } else {
            run.program = QStringLiteral("bash");
            run.arguments << kCheckOutput << output;
            if (!source.isEmpty()) run.arguments << source;
        }
        checks.push_back(run);
        return static_cast<int>(checks.size()) - 1;
    };
    for (Round& round : rounds) {
        for (size_t row = 0; row < round.files.size(); ++row) {
            RoundFile& file = round.files[row];
            if (round.type == kTextType) {
                file.checks.push_back(judge(file.windowOutput, QString(), false));
                continue;
            }
            if (round.type == kImageType) {
                for (const QString& page : Entries(file.windowOutput))
                    file.checks.push_back(judge(file.windowOutput + QLatin1Char('/') + page, QString(), false));
                continue;
            }
            file.checks.push_back(judge(file.windowOutput, fixture(row), false));
            file.toolCheck = judge(file.toolOutput, fixture(row), row == kEncryptedRow);
            if (row == kEncryptedRow) file.checks.push_back(judge(file.windowOutput, fixture(row), true));
        }
    }
    RunAll(checks, kParallel, 600000);

    for (Round& round : rounds) {
        SCOPED_TRACE(round.title.toStdString());
        double windowSum = 0, toolSum = 0, largest = 0;
        int measured = 0;
        for (size_t row = 0; row < round.files.size(); ++row) {
            RoundFile& file = round.files[row];
            SCOPED_TRACE(kFixtures[row]);
            const ChildRun& tool = conversions[file.toolRun];
            const bool hasText = HasText(row);
            ASSERT_EQ(tool.exitCode, 0) << tool.output.toStdString();
            for (int c : file.checks) {
                const ChildRun& judged = checks[c];
                ASSERT_TRUE(judged.finished) << judged.arguments.join(QLatin1Char(' ')).toStdString();
                EXPECT_TRUE(UnexpectedFailures(judged.output, hasText, round.type).isEmpty()) << judged.output.toStdString();
            }
            if (round.type == kTextType) {
                EXPECT_FALSE(Contents(file.windowOutput).isEmpty());
                EXPECT_EQ(Contents(file.windowOutput), Contents(file.toolOutput));
                continue;
            }
            if (round.type == kImageType) {
                // The same pages as the tool writes, each sized as its page at the asked resolution.
                const QStringList pages = Entries(file.windowOutput);
                EXPECT_EQ(pages, Entries(file.toolOutput));
                const std::vector<QSizeF> sizes =
                    PageSizes(fixture(row), row == kEncryptedRow ? QLatin1String(kUserPassword) : QString());
                ASSERT_EQ(static_cast<size_t>(pages.size()), sizes.size());
                for (int p = 0; p < pages.size(); ++p) {
                    EXPECT_EQ(pages[p], QStringLiteral("%1.png").arg(p + 1));
                    const QString path = file.windowOutput + QLatin1Char('/') + pages[p];
                    const QSize pixels = QImageReader(path).size();
                    const QSizeF expected = sizes[p] * kDpi / 72.0;
                    EXPECT_NEAR(pixels.width(), expected.width(), std::max(2.0, expected.width() * 0.01)) << pages[p].toStdString();
                    EXPECT_NEAR(pixels.height(), expected.height(), std::max(2.0, expected.height() * 0.01)) << pages[p].toStdString();
                    EXPECT_EQ(Contents(path), Contents(file.toolOutput + QLatin1Char('/') + pages[p])) << pages[p].toStdString();
                }
                continue;
            }
            const double windowSimilarity = Similarity(checks[file.checks.back()].output);
            const double toolSimilarity = Similarity(checks[file.toolCheck].output);
            ASSERT_GE(windowSimilarity, 0.0) << checks[file.checks.back()].output.toStdString();
            ASSERT_GE(toolSimilarity, 0.0) << checks[file.toolCheck].output.toStdString();
            EXPECT_NEAR(windowSimilarity, toolSimilarity, 0.01)
                << checks[file.checks.back()].output.toStdString() << checks[file.toolCheck].output.toStdString()
                << tool.output.toStdString();
            windowSum += windowSimilarity;
            toolSum += toolSimilarity;
            largest = std::max(largest, std::abs(windowSimilarity - toolSimilarity));
            ++measured;
        }
        if (measured > 0)
            std::printf("similarity %-34s window %.4f tool %.4f (mean of %d files), largest difference %.4f\n",
                        round.title.toStdString().c_str(), windowSum / measured, toolSum / measured, measured, largest);
    }
    std::printf("session wall time %.1f s\n", wall.elapsed() / 1000.0);
}

}  // namespace
