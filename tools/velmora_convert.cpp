// velmora-convert: converts PDF files through the conversion driver from a shell.
//
// It builds one job record per input the way the main window does and queues them all as one job
// list. Standard output carries one result line per input, in order: "succeeded PATH" (only for a
// destination that exists), "failed" (the reason on standard error) or "canceled". Progress goes to
// standard error: a progress bar when that is a terminal, the notification lines with --verbose.
// The exit status is 0 when every file succeeded, 1 when any failed, 2 when the run was canceled.
// Passwords are taken from the environment only, so that they never show in a process listing.

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Common/BaseData/DestinationTypes.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Driver/ConvertModule.h"
#include "Driver/DestinationName.h"
#include "Driver/JobBuilder.h"
#include "PdfCapture/MuInterface.h"
#include "PdfCapture/Ocr/OcrEngine.h"
#include "PdfCapture/Ocr/OcrModule.h"
#include "Platform/NotificationCenter.h"
#include "Platform/ResourceDir.h"
#include "tools/ArgParse.h"
#include "tools/ProgressBar.h"

namespace {

using nsTools::ParseInt;
using nsTools::ParsePages;

const char kUsage[] =
    "Usage: velmora-convert [options] INPUT.pdf...\n"
    "\n"
    "Converts PDF files, each with the same options, one after the other.\n"
    "\n"
    "Standard output holds one line per input, in the order given:\n"
    "  succeeded PATH   the destination PATH was written\n"
    "  failed           nothing was written; the reason is on standard error\n"
    "  canceled         SIGINT (Ctrl-C), SIGTERM or SIGHUP stopped the run: the file being\n"
    "                   converted and every later one are canceled, and the partial output is removed\n"
    "PATH is written with C-style escapes, so that every result stays one line: a backslash as \\\\,\n"
    "a line feed as \\n, a tab as \\t, a carriage return as \\r, any other control byte as \\xHH.\n"
    "Exit status: 0 when every file succeeded, 1 when any failed, 2 when the run was canceled.\n"
    "\n"
    "Standard error shows a progress bar (file, page n of N, percent) when it is a terminal (with\n"
    "--verbose every notification as a line instead), the reasons of failures and the engines'\n"
    "own warnings.\n"
    "\n"
    "The destination is named after the source with the destination's extension (CSV and page\n"
    "images make a folder without one); when that name is taken, a counter is added: name(1).docx,\n"
    "name(2).docx, ... An existing file is never overwritten, also not by other conversions running\n"
    "at the same time: the name is reserved when it is chosen (an empty file or folder), and should\n"
    "it be taken all the same, the output goes to the next free name.\n"
    "\n"
    "A document in which no page holds text (a scan) gives no plain text: convert it with --ocr LANG.\n"
    "OCR takes any language whose Tesseract data is installed (Debian: tesseract-ocr-LANG) and\n"
    "reads its language data from \"tessdata/\" in the resource folder when that holds the\n"
    "language, else from Tesseract's data folder (TESSDATA_PREFIX when set, else where Debian's\n"
    "tesseract-ocr-LANG package installs it).\n"
    "\n"
    "Options:\n"
    "  --type N|NAME              destination type by number or name (default 1):\n"
    "                               1 Word (.docx)      2 PowerPoint (.pptx)   3 Excel (.xlsx)\n"
    "                               4 CSV (folder)      5 plain text (.txt)    6 EPUB (.epub)\n"
    "                               7 HTML (reserved: no writer, refused)      8 page images (folder)\n"
    "                               9 RTF (.rtf)        10 Word 97-2004 (.doc) 11 Pages (.pages)\n"
    "                               12 Numbers (.numbers)                      13 Keynote (.key)\n"
    "                             names: docx pptx xlsx csv txt epub html images rtf doc pages\n"
    "                             numbers key\n"
    "  --out DIR                  folder for the destination (default: beside the source); made with\n"
    "                             its parents when it does not exist\n"
    "  --pages LIST               \"All\" (default) or pages and ranges such as \"1,3-5\"\n"
    "  --ocr LANG                 read the pages by OCR in LANG, a Tesseract language code such as\n"
    "                             eng, deu or chi_sim (not used for types 8, 12 and 13; Pages with\n"
    "                             OCR are written line by line, the desktop window does not offer it)\n"
    "  --word-option 1|2|3        Word, RTF and DOC layout: 1 or 2 flowing (2 is written as 1),\n"
    "                             3 exact positions (default 1)\n"
    "  --page-numbers             plain text: start each page with a page banner line\n"
    "  --image-format FMT         page images: png, jpg (default), gif, bmp or tiff\n"
    "  --dpi N                    page images: resolution in dots per inch (default 96)\n"
    "  --quality N                page images: JPEG quality 1-100 (default 100)\n"
    "  --excel-method 1|2         Excel and CSV: 1 tables as detected, 2 tables from text positions (default 2)\n"
    "  --all-in-one-sheet         Excel and CSV: all pages on one sheet\n"
    "  --keep-attributes          Excel, CSV and Numbers: keep text attributes\n"
    "  --tables-only              Excel and CSV: write only the tables\n"
    "  --pages-flow               Pages: text flows in the body (default: positioned text boxes)\n"
    "  --numbers-table-option N   Numbers: 0 tables only, 1 everything (default), 2 tables and text\n"
    "  --one-page-one-sheet       Numbers: one sheet per page\n"
    "  --cells-to-numbers         Numbers: one-word numeric cells become numbers\n"
    "  --epub-title T             EPUB: book title (default: the destination's name)\n"
    "  --epub-blank-lines         EPUB: blank line between paragraphs\n"
    "  --epub-images              EPUB: keep the pages' images\n"
    "  --epub-tables-as-images    EPUB: turn tables into images\n"
    "  --no-auto-detect           do not detect tables automatically\n"
    "  --verbose                  print every progress and result notification on standard error\n"
    "  --help                     show this text\n"
    "\n"
    "Environment:\n"
    "  VELMORA_USER_PASSWORD      user password of a protected file\n"
    "  VELMORA_OWNER_PASSWORD     owner password of a protected file\n"
    "  VELMORA_RESOURCE_DIR       resource folder (templates and OCR data)\n"
    "  TESSDATA_PREFIX            Tesseract's language data folder\n";

volatile sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

// Where the result lines go: the standard output the process was started with. Descriptor 1 itself
// is turned to standard error (KeepResultsApart), so that nothing the engines print there can be
// taken for a result.
std::FILE* g_results = stdout;

// The path with C-style escapes: a result stays one line whatever the name holds.
std::string EscapedPath(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char hex[5];
                    std::snprintf(hex, sizeof hex, "\\x%02x", c);
                    out += hex;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

void PrintResult(const std::string& line) {
    std::fprintf(g_results, "%s\n", line.c_str());
    std::fflush(g_results);
}

void Complain(const std::string& reason) { std::fprintf(stderr, "velmora-convert: %s\n", reason.c_str()); }

int Fail(const std::string& reason) {
    Complain(reason);
    PrintResult("failed");
    return 1;
}

void KeepResultsApart() {
    std::fflush(stdout);
    const int results = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (results < 0) return;
    std::FILE* stream = fdopen(results, "w");
    if (stream == nullptr) {
        close(results);
        return;
    }
    if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::fclose(stream);
        return;
    }
    g_results = stream;
}

std::string Bytes(const std::wstring& path) {
    std::string bytes;
    PathToBytes(path, bytes);
    return bytes;
}

bool IsRegularFile(const std::wstring& path) {
    struct stat st {};
    return stat(Bytes(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads a password from the environment and removes it there.
std::string TakePassword(const char* name) {
    const char* value = std::getenv(name);
    std::string password = value != nullptr ? value : "";
    unsetenv(name);
    return password;
}

// What the command line asks. The destination type's own options are parsed straight into the
// user's choices the job builder takes; each input completes them with its own identity.
struct Options {
    Options() {
        choices.wordOption = nsPDFData::emWordOption1;
        choices.sheet.m_detectMethod = 2;
        choices.imageDPI = 96;
        choices.imageFormat = 2;
        choices.imageQuality = 100;
        choices.textInTextBoxes = true;
        choices.numbers.tableOption = 1;
        choices.autoDetect = true;
        // Pages takes OCR here only: the window clears it, and the driver then picks the legacy
        // Pages writer.
        choices.ocrForPages = true;
    }

    int type = 1;
    std::wstring outDir;
    std::string pages = "All";
    std::string ocrLanguage;
    SJobChoices choices;
    bool verbose = false;
    std::vector<std::string> inputs;  // as given: a name that is not UTF-8 fails that input alone
};

// Returns an empty string on success, else the reason.
std::string ParseArguments(int argc, char** argv, Options& o, bool& help) {
    help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            help = true;
            return {};
        } else if (arg == "--type") {
            if (!value(v)) return "--type needs a value";
            const nsPDFData::SDestinationType* row = nsPDFData::FindDestinationTypeByName(v);
            if (row == nullptr) {
                std::optional<int> n = ParseInt(v, 1, 13);
                if (n) row = nsPDFData::FindDestinationType(*n);
            }
            if (row == nullptr) return "--type must be a number from 1 to 13 or a type name";
            if (!row->hasWriter) return "type " + std::to_string(row->type) + " (" + row->commandLineName + ") is reserved and has no writer";
            o.type = row->type;
        } else if (arg == "--out") {
            if (!value(v)) return "--out needs a folder";
            if (!PathFromBytes(v, o.outDir)) return "--out is not a valid UTF-8 path";
        } else if (arg == "--pages") {
            if (!value(o.pages)) return "--pages needs a list";
        } else if (arg == "--ocr") {
            if (!value(v)) return "--ocr needs a language code";
            if (!nsOcr::IsSupportedLanguage(v)) return "\"" + v + "\" is no OCR language code";
            o.ocrLanguage = v;
        } else if (arg == "--word-option") {
            if (!value(v)) return "--word-option needs a value";
            std::optional<int> n = ParseInt(v, 1, 3);
            if (!n) return "--word-option must be 1, 2 or 3";
            o.choices.wordOption = static_cast<nsPDFData::EWordOption>(*n);
        } else if (arg == "--page-numbers") {
            o.choices.pageBanners = true;
        } else if (arg == "--image-format") {
            if (!value(v)) return "--image-format needs a value";
            static const char* const kFormats[] = {"png", "jpg", "gif", "bmp", "tiff"};
            int format = 0;
            for (int f = 0; f < 5; ++f)
                if (v == kFormats[f]) format = f + 1;
            if (format == 0) return "--image-format must be png, jpg, gif, bmp or tiff";
            o.choices.imageFormat = format;
        } else if (arg == "--dpi") {
            if (!value(v)) return "--dpi needs a value";
            std::optional<int> n = ParseInt(v, 1, 2400);
            if (!n) return "--dpi must be a number from 1 to 2400";
            o.choices.imageDPI = *n;
        } else if (arg == "--quality") {
            if (!value(v)) return "--quality needs a value";
            std::optional<int> n = ParseInt(v, 1, 100);
            if (!n) return "--quality must be a number from 1 to 100";
            o.choices.imageQuality = *n;
        } else if (arg == "--excel-method") {
            if (!value(v)) return "--excel-method needs a value";
            std::optional<int> n = ParseInt(v, 1, 2);
            if (!n) return "--excel-method must be 1 or 2";
            o.choices.sheet.m_detectMethod = *n;
        } else if (arg == "--all-in-one-sheet") {
            o.choices.sheet.m_bAllInOneSheet = true;
        } else if (arg == "--keep-attributes") {
            o.choices.sheet.m_bRetainAttr = o.choices.numbers.bReserveTextAttr = true;
        } else if (arg == "--tables-only") {
            o.choices.sheet.m_bWriteTableOnly = true;
        } else if (arg == "--numbers-table-option") {
            if (!value(v)) return "--numbers-table-option needs a value";
            std::optional<int> n = ParseInt(v, 0, 2);
            if (!n) return "--numbers-table-option must be 0, 1 or 2";
            o.choices.numbers.tableOption = *n;
        } else if (arg == "--one-page-one-sheet") {
            o.choices.numbers.bOnePageOneSheet = true;
        } else if (arg == "--cells-to-numbers") {
            o.choices.numbers.bConvertCellToNumber = true;
        } else if (arg == "--epub-title") {
            if (!value(v)) return "--epub-title needs a title";
            std::wstring title;
            if (!PathFromBytes(v, title)) return "--epub-title is not valid UTF-8";
            o.choices.bookTitle = title;
        } else if (arg == "--epub-blank-lines") {
            o.choices.book.m_bAddWhiteLine = true;
        } else if (arg == "--epub-images") {
            o.choices.book.m_bNeedImage = true;
        } else if (arg == "--epub-tables-as-images") {
            o.choices.book.m_bTableToImage = true;
        } else if (arg == "--pages-flow") {
            o.choices.textInTextBoxes = false;
        } else if (arg == "--no-auto-detect") {
            o.choices.autoDetect = false;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option " + arg + " (see --help)";
        } else {
            o.inputs.push_back(arg);
        }
    }
    if (o.inputs.empty()) return "no input file given (see --help)";
    return {};
}

std::string FormatNotification(const NotificationInfo& info) {
    std::string line = "notifyConvertState";
    for (const char* key : {"Type", "Index", "Value", "FileName"}) {
        auto it = info.find(key);
        if (it == info.end()) continue;
        line += ' ';
        line += key;
        line += '=';
        if (const int* i = std::get_if<int>(&it->second)) {
            line += std::to_string(*i);
        } else if (const double* d = std::get_if<double>(&it->second)) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%g", *d);
            line += buffer;
        } else if (const std::wstring* w = std::get_if<std::wstring>(&it->second)) {
            line += EscapedPath(Bytes(*w));
        }
    }
    return line;
}


std::wstring FileNameOf(const std::wstring& path) {
    const size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

int IntOf(const NotificationInfo& info, const char* key) {
    auto it = info.find(key);
    return it != info.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : -1;
}

float FractionOf(const NotificationInfo& info) {
    auto it = info.find("Value");
    return it != info.end() && std::holds_alternative<double>(it->second)
               ? static_cast<float>(std::get<double>(it->second))
               : 0.0f;
}

bool UsesOcr(const Options& options) {
    const int type = options.type;
    const bool ocrAllowed = nsPDFData::DestinationTypeOf(type).ocrAllowed || type == nsPDFData::emPages;
    return ocrAllowed && !options.ocrLanguage.empty();
}

struct Passwords {
    std::string user;
    std::string owner;
    ~Passwords() {
        explicit_bzero(user.data(), user.size());
        explicit_bzero(owner.data(), owner.size());
    }
};

// One input of the run and what became of it.
struct FileSlot {
    std::string given;  // the input's name as given
    std::wstring input;
    std::wstring destination;
    SDestinationClaim claim;  // the empty file or folder reserving the destination
    int pages = 0;
    bool queued = false;
    // Known once the file has ended: an EConvertRetType. A file that fails before it is queued
    // starts as failed.
    std::optional<int> result;
    std::string reason;  // why it failed, for standard error; may be empty when already told
    bool destinationPresent = false;
    std::wstring published;  // where the output went
    bool noText = false;  // the driver found no text on any page
};

// Checks one input and builds its job from the command line's choices, which take the input's
// identity. Returns an empty string when the job is ready, else why not.
std::string PrepareJob(Options& options, const Passwords& passwords, std::set<std::wstring>& taken,
                       uint32_t position, FileSlot& slot, ConvertModule::TargetObj& job) {
    if (!PathFromBytes(slot.given, slot.input))
        return "the input name " + EscapedPath(slot.given) + " is not valid UTF-8 (rename the file)";
    const std::wstring& input = slot.input;
    if (!IsRegularFile(input)) return "input file not found: " + Bytes(input);
    const std::wstring outDir = options.outDir.empty() ? ParentFolder(input) : options.outDir;
    if (!IsWritableFolder(outDir)) return "cannot write into the folder " + Bytes(outDir);

    // The window only queues files that open; do the same probe here so the reason can be told.
    const int pageCount = CMuInterface::TryPassword(input, passwords.user, passwords.owner);
    if (pageCount == -4)
        return Bytes(input) + ": wrong or missing password (set VELMORA_USER_PASSWORD or VELMORA_OWNER_PASSWORD)";
    if (pageCount == -1) return "the PDF engine could not start";
    if (pageCount < 0) return "cannot open " + Bytes(input) + " as a PDF document";
    if (pageCount == 0) return Bytes(input) + ": the document has no pages";

    std::string pageError;
    std::vector<int32_t> pages;
    if (!ParsePages(options.pages, pageCount, pages, pageError)) return Bytes(input) + ": " + pageError;

    const int type = options.type;
    const std::wstring base = outDir + (outDir.back() == L'/' ? L"" : L"/") + NameWithoutExtension(input);
    const nsPDFData::SDestinationType& row = nsPDFData::DestinationTypeOf(type);
    std::wstring destination;
    std::string claimError;
    if (!ClaimFreeDestination(base, DestinationExtension(type), row.destinationIsFolder, taken, destination, slot.claim,
                              claimError))
        return claimError;
    taken.insert(destination);

    SJobChoices& choices = options.choices;
    choices.source = input;
    choices.destination = destination;
    choices.claim = slot.claim;
    choices.pages = std::move(pages);
    choices.userPassword = passwords.user;
    choices.ownerPassword = passwords.owner;
    choices.fileIndex = position;
    choices.useOCR = UsesOcr(options);
    choices.ocrLanguage = options.ocrLanguage;
    job = BuildJob(row, choices);
    slot.destination = destination;
    slot.pages = static_cast<int>(job.m_vecPages.size());
    return {};
}

// Makes the --out folder with its parents when it does not exist. Empty when it is there, else why not.
std::string PrepareOutFolder(const std::wstring& outDir) {
    if (outDir.empty()) return {};
    const std::string bytes = Bytes(outDir);
    struct stat st {};
    if (stat(bytes.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) return "--out " + bytes + " exists and is not a folder";
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(bytes, ec);
    if (ec) return "cannot create the folder --out " + bytes + ": " + ec.message();
    return {};
}

// Why OCR cannot read the pages, naming the language and the package that provides it.
std::string OcrStartFailure(const std::string& language, const std::string& resourceDir) {
    const char* prefix = std::getenv("TESSDATA_PREFIX");
    const bool slash = !resourceDir.empty() && resourceDir.back() == '/';
    std::string places = resourceDir + (slash ? "" : "/") + "tessdata/ and ";
    places += prefix != nullptr ? std::string("TESSDATA_PREFIX (") + prefix + ")" : "Tesseract's installed data folder";
    return "OCR in \"" + language + "\" cannot start: its language data (" + language +
           ".traineddata) was not found in " + places +
           ", or could not be loaded; install the Debian package " + nsOcr::LanguageDataPackage(language);
}

// A notification as the worker posted it, with what the worker saw when the job had ended.
struct Event {
    int kind = -1;
    uint32_t index = 0;
    float value = 0.0f;
    bool destinationPresent = false;
    std::wstring published;
    std::string failure;  // the driver's reason for a failed file
    bool noText = false;
    std::string line;  // the notification as a line, for --verbose
};

// Prints the result line of a file that has ended, with its reason on standard error. Returns the
// file's result.
int Report(const Options& options, const FileSlot& slot) {
    const int result = slot.result.value_or(ConvertModule::emConvertFailed);
    const std::string source = EscapedPath(slot.given);
    if (result == ConvertModule::emConvertCanceled) {
        PrintResult("canceled");
        return result;
    }
    if (result == ConvertModule::emConvertSucceeded) {
        if (slot.destinationPresent) {
            PrintResult("succeeded " + EscapedPath(Bytes(slot.published)));
            return result;
        }
        // The driver counts plain text without any text as done, with no file written.
        if (slot.noText)
            Complain("no page of " + source +
                     " holds text (a scanned document?), so nothing was written; --ocr LANG reads scanned pages");
        else if (UsesOcr(options))
            Complain("OCR found no text in " + source + ", so nothing was written");
        else
            Complain("the conversion of " + source + " wrote nothing");
        PrintResult("failed");
        return ConvertModule::emConvertFailed;
    }
    if (!slot.reason.empty()) Complain(slot.reason);
    else if (slot.queued) Complain("the conversion of " + source + " failed");
    PrintResult("failed");
    return ConvertModule::emConvertFailed;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool help = false;
    const std::string error = ParseArguments(argc, argv, options, help);
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    KeepResultsApart();
    if (!error.empty()) return Fail(error);

    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal ends the run as a cancel does, removing what was being written.
    sigaction(SIGHUP, &action, nullptr);

    if (!options.ocrLanguage.empty() && !UsesOcr(options))
        Complain("OCR is not used for this destination type");

    const std::wstring resourceDir = nsPlatform::GetResourceDir();
    std::vector<FileSlot> slots(options.inputs.size());
    for (size_t i = 0; i < slots.size(); ++i) slots[i].given = options.inputs[i];

    // A run that cannot start (an output folder it cannot have, OCR that would convert every page
    // empty) fails every file before any page is read.
    std::string runFailure = PrepareOutFolder(options.outDir);
    std::string moduleError;
    if (runFailure.empty() && UsesOcr(options) && nsOcr::OcrModule(&moduleError) == nullptr)
        runFailure = "OCR cannot start: " + moduleError;
    if (runFailure.empty() && UsesOcr(options) && !nsOcr::CanStartEngine(Bytes(resourceDir), options.ocrLanguage))
        runFailure = OcrStartFailure(options.ocrLanguage, Bytes(resourceDir));
    if (!runFailure.empty()) Complain(runFailure);

    std::vector<ConvertModule::TargetObj> jobs;
    {
        Passwords passwords{TakePassword("VELMORA_USER_PASSWORD"), TakePassword("VELMORA_OWNER_PASSWORD")};
        std::set<std::wstring> taken;
        for (size_t i = 0; i < slots.size(); ++i) {
            FileSlot& slot = slots[i];
            if (!runFailure.empty()) {
                slot.result = ConvertModule::emConvertFailed;
                continue;
            }
            if (g_interrupted) {
                slot.result = ConvertModule::emConvertCanceled;
                continue;
            }
            ConvertModule::TargetObj job;
            slot.reason = PrepareJob(options, passwords, taken, static_cast<uint32_t>(i + 1), slot, job);
            if (!slot.reason.empty()) {
                slot.result = ConvertModule::emConvertFailed;
                continue;
            }
            slot.queued = true;
            jobs.push_back(job);
            job.clearPasswords();
        }
    }

    std::mutex lock;
    std::condition_variable arrived;
    std::deque<Event> events;
    const bool showBar = !options.verbose && isatty(STDERR_FILENO) == 1;
    nsTools::CProgressBar bar(stderr);

    {
        ConvertModule module;
        size_t noTextSeen = 0;  // touched on the worker thread only
        NotificationCenter& center = NotificationCenter::defaultCenter();
        const NotificationToken token = center.addObserver(
            "notifyConvertState", [&](const std::string&, const NotificationInfo& info) {
                // Runs on the worker: it only records, and looks at what the ended job left before
                // the worker takes the next one.
                Event event;
                event.kind = IntOf(info, "Type");
                // Progress nobody shows would only wake the reporting thread twice a page.
                if (event.kind == ConvertModule::emConvertProgress && !showBar && !options.verbose) return;
                const int index = IntOf(info, "Index");
                event.index = index > 0 ? static_cast<uint32_t>(index) : 0;
                event.value = FractionOf(info);
                if (options.verbose) event.line = FormatNotification(info);
                if (event.kind != ConvertModule::emConvertProgress && event.index >= 1 &&
                    event.index <= slots.size()) {
                    event.published = module.m_wstrLastDestination;
                    event.destinationPresent = !event.published.empty() && fileExist(event.published);
                    event.failure = module.m_strLastFailure;
                    event.noText = module.m_vecNoTextFiles.size() > noTextSeen;
                    noTextSeen = module.m_vecNoTextFiles.size();
                }
                std::lock_guard<std::mutex> guard(lock);
                events.push_back(std::move(event));
                arrived.notify_all();
            });

        if (!jobs.empty() && !g_interrupted) {
            module.initModule(resourceDir);
            module.pushTargets(jobs);
        } else {
            for (FileSlot& slot : slots)
                if (slot.queued) slot.result = ConvertModule::emConvertCanceled;
        }
        for (ConvertModule::TargetObj& job : jobs) job.clearPasswords();

        bool cancelAsked = false;
        size_t next = 0;  // the next file to report, in the order given
        while (true) {
            while (next < slots.size() && slots[next].result) {
                bar.Finish();
                slots[next].result = Report(options, slots[next]);
                ++next;
            }
            if (next == slots.size()) break;

            std::deque<Event> batch;
            {
                std::unique_lock<std::mutex> guard(lock);
                // Woken by the worker; the timeout only lets an interrupt turn into a cancel request.
                arrived.wait_for(guard, std::chrono::milliseconds(100), [&] { return !events.empty(); });
                batch.swap(events);
            }
            for (const Event& event : batch) {
                if (options.verbose) std::fprintf(stderr, "%s\n", event.line.c_str());
                if (event.index < 1 || event.index > slots.size()) continue;
                FileSlot& slot = slots[event.index - 1];
                if (event.kind == ConvertModule::emConvertProgress) {
                    if (showBar) {
                        const int page = std::clamp(static_cast<int>(std::ceil(event.value * slot.pages - 1e-4f)), 1,
                                                    std::max(slot.pages, 1));
                        bar.Show(FileNameOf(slot.input), page, slot.pages, event.value);
                    }
                    continue;
                }
                slot.result = event.kind;
                slot.destinationPresent = event.destinationPresent;
                slot.published = event.published;
                if (!event.failure.empty()) slot.reason = EscapedPath(slot.given) + ": " + event.failure;
                slot.noText = event.noText;
                // A canceled job takes the waiting ones with it, without a word about them.
                if (event.kind == ConvertModule::emConvertCanceled)
                    for (FileSlot& later : slots)
                        if (later.queued && !later.result) later.result = ConvertModule::emConvertCanceled;
            }
            if (g_interrupted && !cancelAsked) {
                cancelAsked = true;
                module.requestCancel();
            }
        }
        center.removeObserver(token);
    }

    int status = 0;
    for (FileSlot& slot : slots) {
        // The names reserved for files that never got to run, or failed, go again while still empty.
        if (slot.result != ConvertModule::emConvertSucceeded) ReleaseClaim(slot.destination, slot.claim);
        if (slot.result == ConvertModule::emConvertCanceled)
            status = 2;
        else if (status == 0 && slot.result != ConvertModule::emConvertSucceeded)
            status = 1;
    }
    return status;
}
