// velmora-convert: converts one PDF file through the conversion driver from a shell.
//
// It builds one job record the way the main window does, queues it, prints every
// "notifyConvertState" notification as a line and ends with "succeeded PATH", "failed" (the
// reason on standard error) or "canceled"; the exit status is 0, 1 or 2 accordingly. Passwords
// are taken from the environment only, so that they never show in a process listing.

#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Driver/ConvertModule.h"
#include "Driver/DestinationName.h"
#include "PdfCapture/MuInterface.h"
#include "Platform/NotificationCenter.h"
#include "Platform/ResourceDir.h"
#include "tools/ArgParse.h"

namespace {

using nsTools::ParseInt;
using nsTools::ParsePages;

const char kUsage[] =
    "Usage: velmora-convert [options] INPUT.pdf\n"
    "\n"
    "Converts one PDF file. Prints each progress and result notification as a line, then\n"
    "\"succeeded PATH\", \"failed\" (the reason on standard error) or \"canceled\" (on SIGINT or\n"
    "SIGTERM). Exit status: 0 succeeded, 1 failed, 2 canceled.\n"
    "\n"
    "The destination is named after the source with the destination's extension (CSV and page\n"
    "images make a folder without one); when that name is taken, a counter is added: name(1).docx,\n"
    "name(2).docx, ...\n"
    "\n"
    "Options:\n"
    "  --type N                   destination type (default 1):\n"
    "                               1 Word (.docx)      2 PowerPoint (.pptx)   3 Excel (.xlsx)\n"
    "                               4 CSV (folder)      5 plain text (.txt)    6 EPUB (.epub)\n"
    "                               7 HTML (reserved: no writer, refused)      8 page images (folder)\n"
    "                               9 RTF (.rtf)        10 Word 97-2004 (.doc) 11 Pages (.pages)\n"
    "                               12 Numbers (.numbers)                      13 Keynote (.key)\n"
    "  --out DIR                  folder for the destination (default: beside the source)\n"
    "  --pages LIST               \"All\" (default) or pages and ranges such as \"1,3-5\"\n"
    "  --ocr LANG                 read the pages by OCR in LANG: nld, eng, fra, deu, ita, pol, por,\n"
    "                             rus, spa or swe (not used for types 8, 11, 12 and 13)\n"
    "  --word-option 1|2|3        Word, RTF and DOC layout: 1 or 2 flowing, 3 exact positions (default 1)\n"
    "  --page-numbers             plain text: start each page with a page banner line\n"
    "  --image-format FMT         page images: png, jpg (default), gif, bmp or tiff\n"
    "  --dpi N                    page images: resolution in dots per inch (default 96)\n"
    "  --quality N                page images: JPEG quality 1-100 (default 100)\n"
    "  --excel-method 1|2         Excel and CSV: 1 tables as detected, 2 tables from text positions (default 2)\n"
    "  --all-in-one-sheet         Excel and CSV: all pages on one sheet\n"
    "  --keep-attributes          Excel, CSV and Numbers: keep text attributes\n"
    "  --tables-only              Excel and CSV: write only the tables\n"
    "  --numbers-table-option N   Numbers: 0 tables only, 1 everything (default), 2 tables and text\n"
    "  --one-page-one-sheet       Numbers: one sheet per page\n"
    "  --cells-to-numbers         Numbers: one-word numeric cells become numbers\n"
    "  --epub-title T             EPUB: book title (default: the destination's name)\n"
    "  --epub-blank-lines         EPUB: blank line between paragraphs\n"
    "  --epub-images              EPUB: keep the pages' images\n"
    "  --epub-tables-as-images    EPUB: turn tables into images\n"
    "  --no-auto-detect           do not detect tables automatically\n"
    "  --help                     show this text\n"
    "\n"
    "Environment:\n"
    "  VELMORA_USER_PASSWORD      user password of a protected file\n"
    "  VELMORA_OWNER_PASSWORD     owner password of a protected file\n"
    "  VELMORA_RESOURCE_DIR       resource folder (templates and OCR data)\n";

const char* const kOcrLanguages[] = {"nld", "eng", "fra", "deu", "ita", "pol", "por", "rus", "spa", "swe"};

volatile sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

int Fail(const std::string& reason) {
    std::fprintf(stderr, "velmora-convert: %s\n", reason.c_str());
    std::fputs("failed\n", stdout);
    std::fflush(stdout);
    return 1;
}

std::string Bytes(const std::wstring& path) {
    std::string bytes;
    PathToBytes(path, bytes);
    return bytes;
}

std::wstring ParentFolder(const std::wstring& path) {
    const size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos) return L".";
    if (slash == 0) return L"/";
    return path.substr(0, slash);
}

bool IsRegularFile(const std::wstring& path) {
    struct stat st {};
    return stat(Bytes(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsWritableFolder(const std::wstring& path) {
    struct stat st {};
    const std::string bytes = Bytes(path);
    return stat(bytes.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(bytes.c_str(), W_OK | X_OK) == 0;
}

// Reads a password from the environment and removes it there.
std::string TakePassword(const char* name) {
    const char* value = std::getenv(name);
    std::string password = value != nullptr ? value : "";
    unsetenv(name);
    return password;
}

struct Options {
    int type = 1;
    std::wstring outDir;
    std::string pages = "All";
    std::string ocrLanguage;
    int wordOption = 1;
    bool pageNumbers = false;
    int imageFormat = 2;
    int dpi = 96;
    int quality = 100;
    int excelMethod = 2;
    bool allInOneSheet = false;
    bool keepAttributes = false;
    bool tablesOnly = false;
    int numbersTableOption = 1;
    bool onePageOneSheet = false;
    bool cellsToNumbers = false;
    std::optional<std::wstring> epubTitle;
    bool epubBlankLines = false;
    bool epubImages = false;
    bool epubTablesAsImages = false;
    bool autoDetect = true;
    std::wstring input;
};

// Returns an empty string on success, else the reason.
std::string ParseArguments(int argc, char** argv, Options& o, bool& help) {
    help = false;
    bool haveInput = false;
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
            std::optional<int> n = ParseInt(v, 1, 13);
            if (!n) return "--type must be a number from 1 to 13";
            if (*n == 7) return "type 7 (HTML) is reserved and has no writer";
            o.type = *n;
        } else if (arg == "--out") {
            if (!value(v)) return "--out needs a folder";
            if (!PathFromBytes(v, o.outDir)) return "--out is not a valid UTF-8 path";
        } else if (arg == "--pages") {
            if (!value(o.pages)) return "--pages needs a list";
        } else if (arg == "--ocr") {
            if (!value(v)) return "--ocr needs a language code";
            bool known = false;
            for (const char* code : kOcrLanguages) known = known || v == code;
            if (!known) return "unknown OCR language \"" + v + "\"";
            o.ocrLanguage = v;
        } else if (arg == "--word-option") {
            if (!value(v)) return "--word-option needs a value";
            std::optional<int> n = ParseInt(v, 1, 3);
            if (!n) return "--word-option must be 1, 2 or 3";
            o.wordOption = *n;
        } else if (arg == "--page-numbers") {
            o.pageNumbers = true;
        } else if (arg == "--image-format") {
            if (!value(v)) return "--image-format needs a value";
            static const char* const kFormats[] = {"png", "jpg", "gif", "bmp", "tiff"};
            int format = 0;
            for (int f = 0; f < 5; ++f)
                if (v == kFormats[f]) format = f + 1;
            if (format == 0) return "--image-format must be png, jpg, gif, bmp or tiff";
            o.imageFormat = format;
        } else if (arg == "--dpi") {
            if (!value(v)) return "--dpi needs a value";
            std::optional<int> n = ParseInt(v, 1, 2400);
            if (!n) return "--dpi must be a number from 1 to 2400";
            o.dpi = *n;
        } else if (arg == "--quality") {
            if (!value(v)) return "--quality needs a value";
            std::optional<int> n = ParseInt(v, 1, 100);
            if (!n) return "--quality must be a number from 1 to 100";
            o.quality = *n;
        } else if (arg == "--excel-method") {
            if (!value(v)) return "--excel-method needs a value";
            std::optional<int> n = ParseInt(v, 1, 2);
            if (!n) return "--excel-method must be 1 or 2";
            o.excelMethod = *n;
        } else if (arg == "--all-in-one-sheet") {
            o.allInOneSheet = true;
        } else if (arg == "--keep-attributes") {
            o.keepAttributes = true;
        } else if (arg == "--tables-only") {
            o.tablesOnly = true;
        } else if (arg == "--numbers-table-option") {
            if (!value(v)) return "--numbers-table-option needs a value";
            std::optional<int> n = ParseInt(v, 0, 2);
            if (!n) return "--numbers-table-option must be 0, 1 or 2";
            o.numbersTableOption = *n;
        } else if (arg == "--one-page-one-sheet") {
            o.onePageOneSheet = true;
        } else if (arg == "--cells-to-numbers") {
            o.cellsToNumbers = true;
        } else if (arg == "--epub-title") {
            if (!value(v)) return "--epub-title needs a title";
            std::wstring title;
            if (!PathFromBytes(v, title)) return "--epub-title is not valid UTF-8";
            o.epubTitle = title;
        } else if (arg == "--epub-blank-lines") {
            o.epubBlankLines = true;
        } else if (arg == "--epub-images") {
            o.epubImages = true;
        } else if (arg == "--epub-tables-as-images") {
            o.epubTablesAsImages = true;
        } else if (arg == "--no-auto-detect") {
            o.autoDetect = false;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option " + arg + " (see --help)";
        } else {
            if (haveInput) return "only one input file can be converted at a time";
            if (!PathFromBytes(arg, o.input)) return "the input path is not valid UTF-8";
            haveInput = true;
        }
    }
    if (!haveInput) return "no input file given (see --help)";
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
            line += Bytes(*w);
        }
    }
    return line;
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
    if (!error.empty()) return Fail(error);

    if (!IsRegularFile(options.input)) return Fail("input file not found: " + Bytes(options.input));
    const std::wstring outDir = options.outDir.empty() ? ParentFolder(options.input) : options.outDir;
    if (!IsWritableFolder(outDir)) return Fail("cannot write into the folder " + Bytes(outDir));

    // The window only queues files that open; do the same probe here so the reason can be told.
    std::string userPassword = TakePassword("VELMORA_USER_PASSWORD");
    std::string ownerPassword = TakePassword("VELMORA_OWNER_PASSWORD");
    int pageCount = 0;
    {
        CMuInterface probe(false);
        pageCount = probe.TryPassword(options.input, userPassword, ownerPassword);
    }
    if (pageCount == -4) return Fail("wrong or missing password (set VELMORA_USER_PASSWORD or VELMORA_OWNER_PASSWORD)");
    if (pageCount == -1) return Fail("the PDF engine could not start");
    if (pageCount < 0) return Fail("cannot open " + Bytes(options.input) + " as a PDF document");

    ConvertModule::TargetObj job;
    std::string pageError;
    if (!ParsePages(options.pages, pageCount, job.m_vecPages, pageError)) return Fail(pageError);

    const int type = options.type;
    const bool ocrAllowed = type != 8 && type != 11 && type != 12 && type != 13;
    if (!options.ocrLanguage.empty() && !ocrAllowed)
        std::fputs("velmora-convert: OCR is not used for this destination type\n", stderr);

    const std::wstring base = outDir + (outDir.back() == L'/' ? L"" : L"/") + NameWithoutExtension(options.input);
    const std::wstring destination = FreeDestinationPath(base, DestinationExtension(type));

    job.m_wstrSrcFile = options.input;
    job.m_wstrDestFile = destination;
    job.m_wstrDestDir = ParentFolder(destination);
    job.m_strUserPassword = userPassword;
    job.m_strOwnerPassword = ownerPassword;
    explicit_bzero(userPassword.data(), userPassword.size());
    explicit_bzero(ownerPassword.data(), ownerPassword.size());
    job.m_fileType = static_cast<nsPDFData::EFileType>(type);
    job.m_fileIndex = 1;
    job.m_bAutoDetect = options.autoDetect;
    if (ocrAllowed && !options.ocrLanguage.empty()) {
        job.m_bUseOCR = true;
        job.m_strOCRLanguage = options.ocrLanguage;
    }
    switch (type) {
        case 1:
        case 9:
        case 10:
            job.m_wordOption = static_cast<nsPDFData::EWordOption>(options.wordOption);
            break;
        case 3:
        case 4:
            job.m_excelOption.m_detectMethod = options.excelMethod;
            job.m_excelOption.m_bAllInOneSheet = options.allInOneSheet;
            job.m_excelOption.m_bRetainAttr = options.keepAttributes;
            job.m_excelOption.m_bWriteTableOnly = options.tablesOnly;
            break;
        case 5:
            job.m_bShowPageNumber = options.pageNumbers;
            break;
        case 6:
            job.m_wstrTitle = options.epubTitle ? *options.epubTitle : NameWithoutExtension(destination);
            job.m_epubOption.m_bAddWhiteLine = options.epubBlankLines;
            job.m_epubOption.m_bNeedImage = options.epubImages;
            job.m_epubOption.m_bTableToImage = options.epubTablesAsImages;
            break;
        case 8:
            job.m_imageDPI = options.dpi;
            job.m_imageFormat = options.imageFormat;
            job.m_imageQuality = options.quality;
            break;
        case 11:
            job.m_bPagesUseTextbox = true;
            break;
        case 12:
            job.m_numbersOption.bOnePageOneSheet = options.onePageOneSheet;
            job.m_numbersOption.tableOption = options.numbersTableOption;
            job.m_numbersOption.bConvertCellToNumber = options.cellsToNumbers;
            job.m_numbersOption.bReserveTextAttr = options.keepAttributes;
            break;
        default:
            break;
    }
    if (type == 8 && !CreatePathDir(destination)) return Fail("cannot create the folder " + Bytes(destination));

    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    std::mutex lock;
    std::condition_variable done;
    std::optional<int> result;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const NotificationToken token =
        center.addObserver("notifyConvertState", [&](const std::string&, const NotificationInfo& info) {
            const std::string line = FormatNotification(info);
            std::fprintf(stdout, "%s\n", line.c_str());
            std::fflush(stdout);
            auto it = info.find("Type");
            const int kind = it != info.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : -1;
            if (kind == ConvertModule::emConvertProgress) return;
            std::lock_guard<std::mutex> guard(lock);
            result = kind;
            done.notify_all();
        });

    int status = 1;
    {
        ConvertModule module;
        module.initModule(nsPlatform::GetResourceDir(), nullptr);
        module.pushTargets({job});
        job.clearPasswords();
        std::unique_lock<std::mutex> guard(lock);
        bool cancelAsked = false;
        // Woken by the result; the timeout only lets an interrupt turn into a cancel request.
        while (!result) {
            done.wait_for(guard, std::chrono::milliseconds(100));
            if (g_interrupted && !cancelAsked) {
                cancelAsked = true;
                module.requestCancel();
            }
        }
        const int kind = *result;
        guard.unlock();
        center.removeObserver(token);
        if (kind == ConvertModule::emConvertSucceeded) {
            std::fprintf(stdout, "succeeded %s\n", Bytes(destination).c_str());
            status = 0;
        } else if (kind == ConvertModule::emConvertCanceled) {
            std::fputs("canceled\n", stdout);
            status = 2;
        } else {
            std::fprintf(stderr, "velmora-convert: the conversion of %s failed\n", Bytes(options.input).c_str());
            std::fputs("failed\n", stdout);
            status = 1;
        }
        std::fflush(stdout);
    }
    return status;
}
