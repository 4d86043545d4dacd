// Recognising rendered pages with the OCR engine: words with boxes and sizes, the builders by
// destination type, the language whitelist and data folder, and failures.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <leptonica/allheaders.h>
#include <mupdf/fitz.h>
#include <tesseract/baseapi.h>

#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/PathBytes.h"
#include "PdfCapture/Capture/CaptureLock.h"
#include "PdfCapture/Capture/MuTry.h"
#include "PdfCapture/Ocr/OcrEngine.h"
#include "PdfCapture/Ocr/OcrRecognize.h"
#include "PdfCapture/Render/ImageOutputDev.h"
#include "capture_paths.h"
#include "jpeg_test_support.h"
#include "ocr_test_support.h"

namespace {

using capture_paths::Utf8;
using capture_paths::Wide;

using jpeg_test::ScratchFolder;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

const char* const kSystemTessdata = "/usr/share/tesseract-ocr/5/tessdata";
const char* const kLanguages[] = {"nld", "eng", "fra", "deu", "ita", "pol", "por", "rus", "spa", "swe"};

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Sets an environment variable (or takes it out, for null) for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        if (old != nullptr) m_old = old;
        m_had = old != nullptr;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

// A resource folder as the program has it: language data below a "tessdata/" child.
std::string MakeResourceFolder(const ScratchFolder& dir, const std::string& name) {
    const std::string folder = dir.path + name;
    std::filesystem::create_directories(folder + "/tessdata");
    for (const char* code : kLanguages) {
        const std::string file = std::string(kSystemTessdata) + "/" + code + ".traineddata";
        std::filesystem::create_symlink(file, folder + "/tessdata/" + code + ".traineddata");
    }
    return folder;
}

// Half an em per character, in Times New Roman only.
bool HalfEm(const std::wstring& text, const std::wstring& font, float size, bool, bool, float& width, float& height) {
    if (font != L"Times New Roman") return false;
    width = 0.5f * size * static_cast<float>(text.size());
    height = size;
    return true;
}

std::vector<const CTextWord*> FlowWords(const CTextPage& page) {
    std::vector<const CTextWord*> out;
    for (const CTextBase* flow : page.m_lstTexts) {
        EXPECT_EQ(flow->m_type, CTextBase::emFlow);
        for (const CTextBase* block : static_cast<const CTextLine*>(flow)->m_lstChildren)
            for (const CTextBase* line : static_cast<const CTextLine*>(block)->m_lstChildren)
                for (const CTextBase* word : static_cast<const CTextLine*>(line)->m_lstWords)
                    out.push_back(static_cast<const CTextWord*>(word));
    }
    return out;
}

std::vector<std::wstring> Texts(const std::vector<const CTextWord*>& words) {
    std::vector<std::wstring> out;
    for (const CTextWord* w : words) out.push_back(w->m_wstrText);
    return out;
}

// A word of the PDF as the engine's text extraction places it (points, top-left origin).
struct PdfWord {
    std::wstring text;
    fz_rect box;
};

std::vector<PdfWord> PdfWords(fz_context* ctx, fz_document* doc) {
    std::vector<PdfWord> out;
    fz_stext_page* st = nullptr;
    nsCapture::MuTry(ctx, [&]() noexcept { st = fz_new_stext_page_from_page_number(ctx, doc, 0, nullptr); });
    if (st == nullptr) return out;
    for (fz_stext_block* b = st->first_block; b != nullptr; b = b->next) {
        if (b->type != FZ_STEXT_BLOCK_TEXT) continue;
        for (fz_stext_line* l = b->u.t.first_line; l != nullptr; l = l->next) {
            PdfWord current{L"", fz_empty_rect};
            for (fz_stext_char* ch = l->first_char; ch != nullptr; ch = ch->next) {
                if (ch->c == ' ') {
                    if (!current.text.empty()) out.push_back(current);
                    current = PdfWord{L"", fz_empty_rect};
                    continue;
                }
                current.text += static_cast<wchar_t>(ch->c);
                current.box = fz_union_rect(current.box, fz_rect_from_quad(ch->quad));
            }
            if (!current.text.empty()) out.push_back(current);
        }
    }
    fz_drop_stext_page(ctx, st);
    return out;
}

// A PDF page of the given lines rendered for OCR at 288 dpi, as the reader renders it.
class OcrPage {
public:
    OcrPage(const ScratchFolder& dir, const std::vector<ocr_test::TextLine>& lines) {
        pdfPath = dir.path + "page.pdf";
        if (!ocr_test::WriteTextPdf(pdfPath, lines)) return;
        renderer = std::make_unique<CXpdfImageOutputDev>(Wide(pdfPath), "");
        if (renderer->GetOpenResult() != 0) return;
        renderer->SetTempFilePath(Wide(dir.path));
        nsCapture::CCaptureLock lock;
        imagePath = renderer->Read(1, 288.0f, renderer->m_ctx, renderer->m_doc, width, height, &page, &resolution);
        page.m_wstrPageImageFile = imagePath;
        page.m_layout = nsPDFData::CLayout(0.0f, 0.0f, static_cast<float>(width / 4), static_cast<float>(height / 4));
    }

    bool Recognise(nsPDFData::EFileType type, const std::string& language, const std::string& dataPath) {
        nsCapture::CCaptureLock lock;
        return nsOcr::ProcessOCRImage(page, type, language, dataPath, resolution / 72.0f);
    }

    std::string pdfPath;
    std::unique_ptr<CXpdfImageOutputDev> renderer;
    std::wstring imagePath;
    int width = 0;
    int height = 0;
    float resolution = 0.0f;
    CTextPage page;
};

const std::vector<ocr_test::TextLine> kTwoSizes = {
    {24.0f, 72.0f, 700.0f, "Velmora reads scanned pages"},
    {12.0f, 72.0f, 640.0f, "The quick brown fox jumps over the lazy dog"},
};

const std::vector<std::wstring> kTwoSizesWords = {L"Velmora", L"reads", L"scanned", L"pages", L"The", L"quick",
                                                  L"brown",   L"fox",   L"jumps",   L"over",  L"the", L"lazy",
                                                  L"dog"};

class OcrRecognizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Exists(std::string(kSystemTessdata) + "/eng.traineddata")) GTEST_SKIP() << "no English OCR data";
        resources = MakeResourceFolder(dir, "Resources");
    }

    ScratchFolder dir;
    std::string resources;
};

// Spreadsheet output keeps what the engine gives: boxes at a quarter of the pixels, sizes from
// the rows' point sizes (the engine reads the image at its true 288 dpi), and the default font name
// because the LSTM data names none.
TEST_F(OcrRecognizeTest, WordsCarryBoxesSizesAndDefaultFont) {
    OcrPage ocr(dir, kTwoSizes);
    ASSERT_FALSE(ocr.imagePath.empty());
    ASSERT_FLOAT_EQ(ocr.resolution, 288.0f);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ocr.Recognise(nsPDFData::emXlsx, "eng", resources));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    const std::vector<const CTextWord*> words = FlowWords(ocr.page);
    ASSERT_EQ(Texts(words), kTwoSizesWords);
    const std::vector<PdfWord> expected = PdfWords(ocr.renderer->m_ctx, ocr.renderer->m_doc);
    ASSERT_EQ(expected.size(), words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        const CTextWord& w = *words[i];
        const fz_rect& e = expected[i].box;
        SCOPED_TRACE(testing::Message() << "word " << i);
        EXPECT_EQ(w.m_wstrText, expected[i].text);
        EXPECT_NEAR(w.m_layout.pos.x, e.x0, 2.0);
        EXPECT_NEAR(w.m_layout.pos.x + w.m_layout.siz.sx, e.x1, 2.0);
        // The engine boxes the ink, the text extraction the font's ascent to descent.
        EXPECT_GE(w.m_layout.pos.y, e.y0 - 2.0f);
        EXPECT_LE(w.m_layout.pos.y + w.m_layout.siz.sy, e.y1 + 2.0f);
        // The rows' point sizes include ascenders and descenders, so a line comes out a little
        // below its size, never above it and never at the 5-point floor.
        if (i < 4) {
            EXPECT_GE(w.m_font.m_fSize, 21.0f);
            EXPECT_LE(w.m_font.m_fSize, 24.0f);
        } else {
            EXPECT_GE(w.m_font.m_fSize, 10.0f);
            EXPECT_LE(w.m_font.m_fSize, 12.0f);
        }
        EXPECT_EQ(w.m_font.m_wstrName, L"Times New Roman");
        EXPECT_FALSE(w.m_font.m_bItalic);
        EXPECT_EQ(w.m_textColor, nsPDFData::CColor(0.0, 0.0, 0.0, 255.0));
        EXPECT_EQ(w.m_iTextSeq, static_cast<int>(i));
    }
    // The page keeps its rectangle and image file.
    EXPECT_FLOAT_EQ(ocr.page.m_layout.siz.sx, 612.0f);
    EXPECT_FLOAT_EQ(ocr.page.m_layout.siz.sy, 792.0f);
    EXPECT_EQ(ocr.page.m_wstrPageImageFile, ocr.imagePath);
}

// Word output fits every word to its box in "Times New Roman".
// Word output, and Pages (the legacy writer writes the recognised lines as they stand).
TEST_F(OcrRecognizeTest, WordOutputFitsSizesToBoxes) {
    for (nsPDFData::EFileType type : {nsPDFData::emDocx, nsPDFData::emPages}) {
        SCOPED_TRACE(type);
        OcrPage ocr(dir, kTwoSizes);
        ASSERT_FALSE(ocr.imagePath.empty());
        ocr.page.m_pfnGetStringWidth = HalfEm;
        ASSERT_TRUE(ocr.Recognise(type, "eng", resources));
        const std::vector<const CTextWord*> words = FlowWords(ocr.page);
        ASSERT_EQ(Texts(words), kTwoSizesWords);
        for (const CTextWord* w : words) {
            SCOPED_TRACE(testing::Message() << "word " << Utf8(w->m_wstrText));
            EXPECT_EQ(w->m_font.m_wstrName, L"Times New Roman");
            const float size = w->m_font.m_fSize;
            const float box = w->m_layout.siz.sx;
            const float n = static_cast<float>(w->m_wstrText.size());
            ASSERT_GE(size, 5.0f);
            ASSERT_LE(size, 72.0f);
            // Fits, and one point more would not (unless a search bound stopped the search).
            EXPECT_LE(0.5f * size * n, box);
            if (size > 5.0f && size < 72.0f) {
                EXPECT_GT(0.5f * (size + 1.0f) * n, box);
            }
        }
    }
}

// Plain-text output: the text-only builder, words without geometry.
TEST_F(OcrRecognizeTest, PlainTextHasWordsWithoutGeometry) {
    OcrPage ocr(dir, kTwoSizes);
    ASSERT_FALSE(ocr.imagePath.empty());
    ASSERT_TRUE(ocr.Recognise(nsPDFData::emTxt, "eng", resources));
    const std::vector<const CTextWord*> words = FlowWords(ocr.page);
    ASSERT_EQ(Texts(words), kTwoSizesWords);
    for (const CTextWord* w : words) {
        EXPECT_EQ(w->m_layout.siz.sx, 0.0f);
        EXPECT_EQ(w->m_font.m_fSize, 0.0f);
        EXPECT_TRUE(w->m_font.m_wstrName.empty());
    }
}

// Destinations the reader never recognises for: no text, no diagnostic.
TEST_F(OcrRecognizeTest, OtherTypesGetNoText) {
    OcrPage ocr(dir, kTwoSizes);
    ASSERT_FALSE(ocr.imagePath.empty());
    for (nsPDFData::EFileType type : {nsPDFData::emHtml, nsPDFData::emImage, nsPDFData::emNumbers,
                                      nsPDFData::emKeynote}) {
        testing::internal::CaptureStdout();
        EXPECT_TRUE(ocr.Recognise(type, "eng", resources)) << type;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(ocr.page.m_lstTexts.empty()) << type;
    }
}

TEST_F(OcrRecognizeTest, BlankPageHasNoTextAndNoDiagnostic) {
    OcrPage ocr(dir, {});
    ASSERT_FALSE(ocr.imagePath.empty());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ocr.Recognise(nsPDFData::emDocx, "eng", resources));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(ocr.page.m_lstTexts.empty());
    EXPECT_TRUE(ocr.page.m_vecTextBoxes.empty());
}

// Puts text, a text box and a picture on the page, so a failure can show what it keeps.
void Preload(CTextPage& page) {
    auto* flow = new CTextLine(CTextBase::emFlow);
    page.m_lstTexts.push_back(flow);
    page.m_vecTextBoxes.push_back(new nsPDFData::CTextBox());
    page.m_lstImages.push_back(new nsPDFData::CImage());
    page.m_pfnGetStringWidth = HalfEm;
}

void ExpectFailedPage(const CTextPage& page, const std::wstring& imageFile) {
    EXPECT_TRUE(page.m_lstTexts.empty());
    EXPECT_TRUE(page.m_vecTextBoxes.empty());
    EXPECT_EQ(page.m_lstImages.size(), 1u);
    EXPECT_EQ(page.m_pfnGetStringWidth, &HalfEm);
    EXPECT_EQ(page.m_wstrPageImageFile, imageFile);
    EXPECT_FLOAT_EQ(page.m_layout.siz.sx, 612.0f);
}

class OcrLanguageRefusedTest : public OcrRecognizeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OcrLanguageRefusedTest, FailsWithDiagnostic) {
    OcrPage ocr(dir, kTwoSizes);
    ASSERT_FALSE(ocr.imagePath.empty());
    Preload(ocr.page);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ocr.Recognise(nsPDFData::emDocx, GetParam(), resources));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error during processing.\n");
    ExpectFailedPage(ocr.page, ocr.imagePath);
}

// Codes that are no language to read in: malformed ones the engine would accept (a combination, a
// path), the orientation data, and well-formed codes whose data is not installed.
INSTANTIATE_TEST_SUITE_P(Codes, OcrLanguageRefusedTest,
                         ::testing::Values("", "xyz", "ENG", "eng+fra", "eng ", "../tessdata/eng", "/eng", "osd",
                                           "chi_sim", "pdf"));

TEST_F(OcrRecognizeTest, EachOfTheTenLanguagesInitialises) {
    tesseract::TessBaseAPI api;
    for (const char* code : kLanguages) {
        SCOPED_TRACE(code);
        if (!Exists(std::string(kSystemTessdata) + "/" + code + ".traineddata")) {
            ADD_FAILURE() << "language data missing";
            continue;
        }
        ASSERT_TRUE(nsOcr::InitEngineForPage(&api, resources, code));
        EXPECT_EQ(api.GetPageSegMode(), tesseract::PSM_AUTO);
        EXPECT_STREQ(api.GetInitLanguagesAsString(), code);
    }
    api.End();
}

// The folder given may be the resource folder (with a "tessdata/" child, also under a non-ASCII
// name) or the language-data folder itself.
TEST_F(OcrRecognizeTest, DataFolderOrItsTessdataChild) {
    const std::string accented = MakeResourceFolder(dir, "R\xC3\xA9sum\xC3\xA9");
    tesseract::TessBaseAPI api;
    for (const std::string& folder : {resources, resources + "/", resources + "/tessdata", accented,
                                      std::string(kSystemTessdata)}) {
        SCOPED_TRACE(folder);
        EXPECT_TRUE(nsOcr::InitEngineForPage(&api, folder, "eng"));
    }
    api.End();
}

TEST(OcrResolveTessdataTest, PrefersTheTessdataChild) {
    ScratchFolder dir;
    std::filesystem::create_directories(dir.path + "res/tessdata");
    std::filesystem::create_directories(dir.path + "plain");
    EXPECT_EQ(nsOcr::ResolveTessdataFolder(dir.path + "res"), dir.path + "res/tessdata/");
    EXPECT_EQ(nsOcr::ResolveTessdataFolder(dir.path + "res//"), dir.path + "res/tessdata/");
    EXPECT_EQ(nsOcr::ResolveTessdataFolder(dir.path + "plain/"), dir.path + "plain/");
    EXPECT_EQ(nsOcr::ResolveTessdataFolder(""), "");
}

struct FailureCase {
    const char* name;
    const char* language;
    int dataFolder;  // 0 the resource folder, 1 an empty folder, 2 none
};

class OcrFailureTest : public OcrRecognizeTest, public ::testing::WithParamInterface<FailureCase> {};

// The language's data is neither below the folder given nor in the engine's own data folder (here
// TESSDATA_PREFIX, pointed at an empty folder).
TEST_P(OcrFailureTest, MissingLanguageDataFails) {
    const FailureCase& c = GetParam();
    OcrPage ocr(dir, kTwoSizes);
    ASSERT_FALSE(ocr.imagePath.empty());
    Preload(ocr.page);
    std::string data = resources;
    if (c.dataFolder == 1) {
        data = dir.path + "empty";
        std::filesystem::create_directories(data + "/tessdata");
    } else if (c.dataFolder == 2) {
        data.clear();
    }
    std::filesystem::create_directories(dir.path + "no-data");
    ScopedEnv prefix("TESSDATA_PREFIX", (dir.path + "no-data").c_str());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ocr.Recognise(nsPDFData::emXlsx, c.language, data));
    testing::internal::GetCapturedStderr();  // the engine's own complaint
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error during processing.\n");
    ExpectFailedPage(ocr.page, ocr.imagePath);
    EXPECT_FALSE(nsOcr::CanStartEngine(data, c.language));
}

INSTANTIATE_TEST_SUITE_P(Cases, OcrFailureTest,
                         ::testing::Values(FailureCase{"EmptyDataFolder", "eng", 1},
                                           FailureCase{"NoDataFolder", "eng", 2}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Where the language data comes from: the folder given when it holds the language, otherwise the
// engine's own data folder, TESSDATA_PREFIX when set, else where Debian's packages put it.
TEST_F(OcrRecognizeTest, LanguageDataFromTheFolderGivenElseTheInstalledData) {
    if (!Exists(std::string(kSystemTessdata) + "/eng.traineddata")) GTEST_SKIP() << "no English OCR data";
    const std::string engOnly = dir.path + "eng-only/";
    std::filesystem::create_directories(engOnly);
    std::filesystem::create_symlink(std::string(kSystemTessdata) + "/eng.traineddata", engOnly + "eng.traineddata");
    const std::string bare = dir.path + "bare";
    std::filesystem::create_directories(bare + "/tessdata");

    struct Case {
        const char* name;
        std::string dataPath;
        const char* prefix;  // TESSDATA_PREFIX, null for unset
        std::string folderFor;
        std::string engineFolder;
    };
    const std::string system = std::string(kSystemTessdata) + "/";
    const Case cases[] = {
        {"resource data wins over the prefix", resources, engOnly.c_str(), resources + "/tessdata/",
         resources + "/tessdata/"},
        {"no data below the folder: the installed data", bare, nullptr, "", system},
        {"no folder at all: the installed data", "", nullptr, "", system},
        {"no data below the folder: TESSDATA_PREFIX", bare, engOnly.c_str(), "", engOnly},
    };
    tesseract::TessBaseAPI api;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv prefix("TESSDATA_PREFIX", c.prefix);
        EXPECT_EQ(nsOcr::TessdataFolderFor(c.dataPath, "eng"), c.folderFor);
        ASSERT_TRUE(nsOcr::InitEngineForPage(&api, c.dataPath, "eng"));
        EXPECT_EQ(std::filesystem::path(api.GetDatapath()).lexically_normal(),
                  std::filesystem::path(c.engineFolder).lexically_normal());
        EXPECT_TRUE(nsOcr::CanStartEngine(c.dataPath, "eng"));
    }
    api.End();
    // A refused code is never looked up anywhere.
    EXPECT_EQ(nsOcr::TessdataFolderFor(resources, "../tessdata/eng"), "");
    EXPECT_FALSE(nsOcr::CanStartEngine(resources, "eng+fra"));
    EXPECT_EQ(nsOcr::LanguageDataPackage("swe"), "tesseract-ocr-swe");
}

// An image file that is not an image: a failure with the diagnostic, not a silent empty page.
TEST_F(OcrRecognizeTest, UndecodableImageFails) {
    const std::string path = dir.path + "broken.tmp";
    {
        std::ofstream out(path, std::ios::binary);
        out << "\xFF\xD8\xFF\xE0 this is not really a JPEG";
    }
    CTextPage page;
    page.m_layout = nsPDFData::CLayout(0.0f, 0.0f, 612.0f, 792.0f);
    page.m_wstrPageImageFile = Wide(path);
    Preload(page);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    bool ok = true;
    {
        nsCapture::CCaptureLock lock;
        ok = nsOcr::ProcessOCRImage(page, nsPDFData::emDocx, "eng", resources);
    }
    testing::internal::GetCapturedStderr();  // the image library's own complaint
    EXPECT_FALSE(ok);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error during processing.\n");
    ExpectFailedPage(page, Wide(path));
    page.m_wstrPageImageFile.clear();  // the test removes its own file
}

TEST_F(OcrRecognizeTest, MissingImageFails) {
    const std::string path = dir.path + "gone.tmp";
    CTextPage page;
    page.m_layout = nsPDFData::CLayout(0.0f, 0.0f, 612.0f, 792.0f);
    page.m_wstrPageImageFile = Wide(path);
    Preload(page);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    bool ok = true;
    {
        nsCapture::CCaptureLock lock;
        ok = nsOcr::ProcessOCRImage(page, nsPDFData::emTxt, "eng", resources);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error during processing.\n");
    EXPECT_NE(err.find("Image file " + path + " cannot be opened!"), std::string::npos) << err;
    ExpectFailedPage(page, Wide(path));
    page.m_wstrPageImageFile.clear();
}

struct ScannedCase {
    const char* file;
    int page;
    bool declaredLosesText;  // read at the declared 72 dpi, the engine finds at least a tenth fewer words
};

// The engine's own words for an image, read at the given resolution (0: the image's declared one).
std::vector<std::wstring> EngineWords(const std::string& tessdata, const std::wstring& imageFile, int dpi) {
    std::vector<std::wstring> words;
    tesseract::TessBaseAPI api;
    if (api.Init(tessdata.c_str(), "eng", tesseract::OEM_DEFAULT) != 0) return words;
    api.SetPageSegMode(tesseract::PSM_AUTO);
    Pix* pix = pixRead(Utf8(imageFile).c_str());
    if (pix == nullptr) return words;
    api.SetImage(pix);
    if (dpi > 0) api.SetSourceResolution(dpi);
    std::unique_ptr<char[]> text(api.GetUTF8Text());
    pixDestroy(&pix);
    api.End();
    if (!text) return words;
    std::istringstream in(text.get());
    for (std::string word; in >> word;) {
        std::wstring wide;
        PathFromBytes(word, wide);
        words.push_back(wide);
    }
    return words;
}

// Scanned pages: the text-only result holds exactly the words the engine gives on the same
// image by itself at the rendering's true resolution, in the same order. The page image declares
// 72 dpi; read at that, the engine takes the text for four times its size and loses whole lines and
// paragraphs (on the multi-page scan's fifth page, most of the page).
class OcrScannedFixtureTest : public OcrRecognizeTest, public ::testing::WithParamInterface<ScannedCase> {};

TEST_P(OcrScannedFixtureTest, AgreesWithTheEnginesOwnTextAtTheTrueResolution) {
    const std::string pdf = std::string(VELMORA_CORPUS_DIR) + "/" + GetParam().file;
    ASSERT_TRUE(Exists(pdf)) << pdf;
    CXpdfImageOutputDev renderer(Wide(pdf), "");
    ASSERT_EQ(renderer.GetOpenResult(), 0);
    renderer.SetTempFilePath(Wide(dir.path));
    CTextPage page;
    int width = 0, height = 0;
    float resolution = 0.0f;
    {
        nsCapture::CCaptureLock lock;
        page.m_wstrPageImageFile =
            renderer.Read(GetParam().page, 288.0f, renderer.m_ctx, renderer.m_doc, width, height, &page, &resolution);
        ASSERT_FALSE(page.m_wstrPageImageFile.empty());
        ASSERT_FLOAT_EQ(resolution, 288.0f);
        ASSERT_TRUE(nsOcr::ProcessOCRImage(page, nsPDFData::emTxt, "eng", resources, resolution / 72.0f));
    }
    const std::vector<std::wstring> ours = Texts(FlowWords(page));
    const std::string tessdata = resources + "/tessdata";
    const std::vector<std::wstring> theirs = EngineWords(tessdata, page.m_wstrPageImageFile, 288);
    EXPECT_GT(ours.size(), 100u);
    EXPECT_EQ(ours, theirs);

    if (GetParam().declaredLosesText) {
        const std::vector<std::wstring> atDeclared = EngineWords(tessdata, page.m_wstrPageImageFile, 0);
        EXPECT_GT(ours.size(), atDeclared.size() + atDeclared.size() / 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OcrScannedFixtureTest,
                         ::testing::Values(ScannedCase{"ocrmypdf__skew.pdf", 1, true},
                                           ScannedCase{"ocrmypdf__multipage.pdf", 5, true},
                                           ScannedCase{"ocrmypdf__c02-22.pdf", 1, false}),
                         [](const testing::TestParamInfo<ScannedCase>& info) {
                             std::string name = info.param.file;
                             name = name.substr(name.find("__") + 2);
                             name = name.substr(0, name.find('.'));
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name + "_p" + std::to_string(info.param.page);
                         });

}  // namespace
