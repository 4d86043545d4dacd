/*
 * Checks PDFFileInfo, the record that holds a file's page range, destination type, state text,
 * conversion options and marked page areas. The tests drive a record through its setters and read
 * back what its getters and public option fields report, with no window involved. Settings and
 * text measurement are passed to the constructor as pointers that may be null, so a test can
 * supply a fake for either. Areas are made on the heap and handed over with addGrid, after which
 * the record frees them. The page count has to be set first, because areas, rotations and
 * detection flags belong to existing pages.
 */
#include <gtest/gtest.h>

#include "Common/BaseData/Tables.h"
#include "DesktopApp/LocalizedStrings.h"
#include "DesktopApp/PDFFileInfo.h"
#include "DesktopApp/TextMeasure.h"
#include "desktop_fakes.h"

using namespace desktop_test;
using nsPDFData::CGrid;

namespace {

// The caller gets a raw heap pointer and passes it straight to addGrid, which takes it over even
// when it refuses the page. Kind 1 is a table area and kind 2 an image area; the difference
// matters because a table area turns the page's automatic detection off.
CGrid* Area(int page, int kind) {
    CGrid* grid = new CGrid();
    grid->m_pageNum = page;
    grid->m_gridType = kind;
    grid->m_layout = nsPDFData::CLayout(10, 10, 50, 20);
    return grid;
}

TEST(FileRecord, NewRecordDefaults) {
    PDFFileInfo file;
    EXPECT_EQ(file.convertRealPages(), L"All");
    EXPECT_EQ(file.convertPages(), L"All");
    EXPECT_EQ(file.destType(), 1);
    EXPECT_EQ(file.stateIndex(), 1);
    EXPECT_EQ(file.state().text, L"docx");
    EXPECT_FALSE(file.state().link);
    EXPECT_EQ(file.imageDPI, 96);
    EXPECT_EQ(file.imageQuality, 100);
    EXPECT_EQ(file.imageFormat, 2);
    EXPECT_EQ(file.ocrLanguage, 1);
    EXPECT_EQ(file.ocrLanguageString(), "eng");
    EXPECT_TRUE(file.pagesUseTextbox);
    EXPECT_TRUE(file.numbersOption.bOnePageOneSheet);
    EXPECT_EQ(file.numbersOption.tableOption, 1);
    EXPECT_TRUE(file.numbersOption.bConvertCellToNumber);
    EXPECT_TRUE(file.numbersOption.bReserveTextAttr);
    EXPECT_TRUE(file.epubOption.m_bAddWhiteLine);
    EXPECT_TRUE(file.epubOption.m_bNeedImage);
    EXPECT_TRUE(file.epubOption.m_bTableToImage);
    EXPECT_TRUE(file.m_bEnableAutoDetect);
    EXPECT_EQ(file.excelOption.m_detectMethod, 2);
    EXPECT_FALSE(file.excelOption.m_bAllInOneSheet);
    EXPECT_FALSE(file.useOCR);
    EXPECT_FALSE(file.showPageNumber);
    EXPECT_EQ(file.pageCount(), 0);
}

// The constructor copies the setting into the record, so a later change reaches new records and
// leaves existing ones alone. The first record is made while the key is missing and gets the
// default 2, and it still has 2 after 1 is stored.
TEST(FileRecord, DetectMethodSettingIsReadWhenTheRecordIsMade) {
    FakeSettings settings;
    PDFFileInfo before(&settings);
    settings.setIntValue("Detect Method", 1);
    PDFFileInfo after(&settings);
    settings.setIntValue("Detect Method", 2);
    PDFFileInfo later(&settings);
    EXPECT_EQ(before.excelOption.m_detectMethod, 2);
    EXPECT_EQ(after.excelOption.m_detectMethod, 1);
    EXPECT_EQ(later.excelOption.m_detectMethod, 2);
}

TEST(FileRecord, OcrLanguageCodes) {
    // Index 9 is the last that has a code. The neighbours 10 and -1 must give an empty string and
    // not read outside the list.
    const std::pair<int, const char*> cases[] = {{0, "nld"}, {1, "eng"}, {3, "deu"}, {9, "swe"}, {10, ""}, {-1, ""}};
    PDFFileInfo file;
    for (const auto& [index, code] : cases) {
        file.ocrLanguage = index;
        EXPECT_EQ(file.ocrLanguageString(), code) << index;
    }
}

TEST(FileRecord, PageRangeGetters) {
    // convertPages is the text for display: "All" in whatever letter case shows as "All", and
    // other text, even an empty one, shows as "Part". convertRealPages returns the stored text
    // untouched, so "aLL" comes back as "aLL".
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"", L"Part"}, {L"2-3", L"Part"}, {L"aLL", L"All"}, {L"All", L"All"}};
    PDFFileInfo file;
    for (const auto& [stored, shown] : cases) {
        file.setConvertPages(stored);
        EXPECT_EQ(file.convertPages(), shown) << stored;
        EXPECT_EQ(file.convertRealPages(), stored);
    }
    // The count of 10 comes first so that the pages named exist. "1-3,5" then expands to 1, 2, 3,
    // 5, which are page numbers counted from 1, not indexes from 0.
    file.setPageCount(10);
    file.setConvertPages(L"1-3,5");
    std::vector<int> pages;
    file.getConvertPagesIndex(pages);
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 5}));
}

TEST(FileRecord, StateTexts) {
    PDFFileInfo file;
    file.setDestFilePathName(L"/out/Report.docx");
    struct Case {
        int state;
        std::wstring text;
        bool link;
    };
    // State 6 stands before state 1 on purpose of the check: it sets the link flag, and the
    // following state must clear it again. State 6 shows the file name without its folder, and
    // state 1 shows the short name of the destination type.
    const Case cases[] = {
        {2, LocalizedString("Waiting"), false}, {3, LocalizedString("Skipped"), false},
        {4, LocalizedString("Skipped"), false}, {5, LocalizedString("Converting"), false},
        {7, LocalizedString("Failed"), false},  {6, L"Report.docx", true},
        {1, L"docx", false},
    };
    for (const Case& c : cases) {
        file.setStateIndex(c.state);
        EXPECT_EQ(file.stateIndex(), c.state);
        EXPECT_EQ(file.state().text, c.text) << c.state;
        EXPECT_EQ(file.state().link, c.link) << c.state;
    }
    // A number outside 1-7 is stored and leaves the text as it was.
    file.setStateIndex(5);
    file.setStateIndex(8);
    EXPECT_EQ(file.stateIndex(), 8);
    EXPECT_EQ(file.state().text, LocalizedString("Converting"));
}

TEST(FileRecord, ShortNamesOfTheDestinationTypes) {
    // Both ends are tested one step outside: 0 and 14 give an empty name, while 1 to 13 each have
    // one.
    const std::pair<int, const wchar_t*> cases[] = {
        {1, L"docx"}, {2, L"pptx"}, {3, L"xlsx"},  {4, L"csv"},      {5, L"txt"},      {6, L"epub"}, {7, L"html"},
        {8, L"image"}, {9, L"rtf"}, {10, L"doc"},  {11, L"pages"},   {12, L"numbers"}, {13, L"keynote"},
        {0, L""},     {14, L""}};
    for (const auto& [type, name] : cases) EXPECT_EQ(PDFFileInfo::shortNameForType(type), name) << type;
}

TEST(FileRecord, ChangingTheDestinationType) {
    PDFFileInfo file;
    file.setDestFilePathName(L"/out/Report.docx");
    file.setStateIndex(6);
    // Setting the type rewrites the text and drops the link even when the type is unchanged, so
    // number and text can disagree: state 6 with the text "docx". A real change, as to type 8
    // below, also moves the state to 2.
    file.setDestType(1);  // the same type: the state number stays
    EXPECT_EQ(file.stateIndex(), 6);
    EXPECT_EQ(file.state().text, L"docx");
    EXPECT_FALSE(file.state().link);
    file.setDestType(8);
    EXPECT_EQ(file.stateIndex(), 2);
    EXPECT_EQ(file.state().text, L"image");  // the short name, not "Waiting"
}

TEST(FileRecord, ConvertedNameIsShortenedToFit) {
    struct Case {
        double perCharacter;
        std::wstring name;
        std::wstring shown;
    };
    // At level n the text is the first 8 - n characters, "..." and the last 10. The length test
    // comes before the width test: 19 characters are cut to level 0 although they measure 19
    // points. With 6 points a character the 18-character name is 108 points, over the limit of
    // 100, and level 5 keeps 3 + 3 + 10 = 16 characters, 96 points. Level 8 has no leading
    // characters left, so shortening ends there whatever the width.
    const Case cases[] = {
        {1.0, L"abcdefghijklmn.txt", L"abcdefghijklmn.txt"},     // 18 characters: whole
        {1.0, L"abcdefghijklmno.txt", L"abcdefgh...jklmno.txt"}, // 19: first 8, "...", last 10
        // 108 pt whole; 120, 114, 108, 102 pt at levels 1-4; 96 pt at level 5.
        {6.0, L"abcdefghijklmn.txt", L"abc...ijklmn.txt"},
        {1000.0, L"abcdefghijklmnopqrstuvwxyz.docx", L"...vwxyz.docx"},  // always too wide: level 8
    };
    for (const Case& c : cases) {
        FixedMeasure measure(c.perCharacter);
        PDFFileInfo file(nullptr, &measure);
        file.setDestFilePathName(L"/out/" + c.name);
        EXPECT_EQ(file.destFileName(), c.name);
        file.setStateIndex(6);
        EXPECT_EQ(file.state().text, c.shown) << c.perCharacter;
        EXPECT_TRUE(file.state().link);
    }
}

TEST(FileRecord, WidthIsTruncatedToWholePointsBeforeTheLimit) {
    // Level 0 is 21 characters (105.84 pt); level 1 is 20 characters, 100.8 pt, which counts as
    // 100 and so fits.
    FixedMeasure measure(5.04);
    PDFFileInfo file(nullptr, &measure);
    file.setDestFilePathName(L"/out/abcdefghijklmnopq.txt");
    file.setStateIndex(6);
    // Seven leading characters, three dots and ten trailing ones make the 20 of level 1. Comparing
    // the untruncated 100.8 with 100 would go on to level 2 and show one letter less.
    EXPECT_EQ(file.state().text, L"abcdefg...lmnopq.txt");
}

TEST(FileRecord, ListFontMeasuresTheStandInFont) {
    // The list's 11-point sans serif: an ordinary name fits in 100 points, a long one is cut.
    ListFontMeasure measure;
    const double shortWidth = measure.widthOf(L"Report.docx");
    EXPECT_GT(shortWidth, 30.0);
    EXPECT_LT(shortWidth, 100.0);
    EXPECT_GT(measure.widthOf(L"WWWWWWWW"), measure.widthOf(L"iiiiiiii")) << "proportional, not fixed";

    PDFFileInfo file(nullptr, &measure);
    file.setDestFilePathName(L"/out/Quarterly report of the northern region.docx");
    file.setStateIndex(6);
    EXPECT_LE(file.GetWidthOfName(file.state().text), 100);
    EXPECT_NE(file.state().text.find(L"..."), std::wstring::npos);
    EXPECT_EQ(file.state().text.substr(file.state().text.size() - 10), L"egion.docx");
}

TEST(FileRecord, SetPageCountAppendsFreshPages) {
    PDFFileInfo file;
    file.setPageCount(1);
    // The area goes in while the record has a single page. Raising the count to 5 must append four
    // entries and not rebuild the list, or this area and the cleared flag of page 1 would be lost.
    file.addGrid(Area(1, 1));  // page 1's entry is kept when the real count arrives
    file.setPageCount(5);
    EXPECT_EQ(file.pageCount(), 5);
    EXPECT_EQ(file.getGrids(1).size(), 1u);
    EXPECT_FALSE(file.autoDetectTable(1));
    for (int page = 2; page <= 5; ++page) {
        EXPECT_TRUE(file.getGrids(page).empty()) << page;
        EXPECT_TRUE(file.autoDetectTable(page)) << page;
        EXPECT_EQ(file.pageImageRotation(page), 0) << page;
    }
    file.setPageCount(0);  // appends nothing; the count itself is stored
    EXPECT_EQ(file.pageCount(), 0);
}

TEST(FileRecord, AreasAndTheDetectionFlag) {
    PDFFileInfo file;
    file.setPageCount(3);
    file.addGrid(Area(1, 2));
    EXPECT_TRUE(file.autoDetectTable(1)) << "an image area leaves the flag";
    CGrid* table = Area(1, 1);
    file.addGrid(table);
    EXPECT_FALSE(file.autoDetectTable(1)) << "a table area turns it off";
    // This frees the table area, so the pointer must not be used afterwards. The image area added
    // first is the one that remains.
    file.deleteGrid(table);
    EXPECT_EQ(file.getGrids(1).size(), 1u);
    EXPECT_FALSE(file.autoDetectTable(1)) << "no operation turns it back on";

    file.addGrid(Area(2, 1));
    file.addGrid(Area(3, 2));
    file.clearGrid(2);
    EXPECT_TRUE(file.getGrids(2).empty());
    EXPECT_EQ(file.getGrids(3).size(), 1u);
    // Both 0 and -1 mean all pages to clearGrid. The area is added again in each pass so that the
    // second value also has something to remove.
    for (int all : {0, -1}) {
        file.addGrid(Area(2, 1));
        file.clearGrid(all);
        for (int page = 1; page <= 3; ++page) EXPECT_TRUE(file.getGrids(page).empty()) << all << " " << page;
    }
    EXPECT_FALSE(file.autoDetectTable(2));
}

TEST(FileRecord, PagesOutsideTheFileAreIgnored) {
    PDFFileInfo file;
    file.setPageCount(2);
    // The pages tried lie just outside and far outside a two-page file. Getters answer with an
    // empty list, detection on and rotation 0, and setters do nothing.
    for (int page : {0, -1, 3, 1000000}) {
        EXPECT_FALSE(file.addGrid(Area(page, 1))) << page;  // refused and freed (leak check)
        EXPECT_TRUE(file.getGrids(page).empty());
        EXPECT_TRUE(file.autoDetectTable(page));
        EXPECT_EQ(file.pageImageRotation(page), 0);
        file.setPageImageRotation(page, 90);
        // For clearGrid 0 and -1 are valid and mean all pages, so those two passes use 3, the
        // first page past the end.
        file.clearGrid(page > 0 ? page : 3);
        file.copyLayout(page);
        EXPECT_FALSE(file.detectTable(page, false, false));
    }
    EXPECT_TRUE(file.autoDetectTable(1));
    EXPECT_TRUE(file.autoDetectTable(2));
    EXPECT_FALSE(file.hasReader()) << "nothing opened a document for a page that is not there";
    file.setPageImageRotation(2, 270);
    EXPECT_EQ(file.pageImageRotation(2), 270);
}

TEST(FileRecord, DeletingAGridItDoesNotHoldLeavesItAlone) {
    PDFFileInfo file;
    file.setPageCount(1);
    // Page 1 exists, so the page check lets this area through. What must stop the deletion is that
    // page 1's list does not contain this very pointer.
    CGrid stranger;
    stranger.m_pageNum = 1;
    file.deleteGrid(&stranger);  // on the stack: freeing it would crash
    EXPECT_TRUE(file.getGrids(1).empty());
}

TEST(FileRecord, CopyLayoutOfAnAreaWithoutTable) {
    PDFFileInfo file;
    file.setPageCount(3);
    file.addGrid(Area(2, 1));  // drawn, never analysed: no table
    file.addGrid(Area(1, 2));
    // Page 2's area is copied to pages 1 and 3. A copy goes after the areas already there, takes
    // the number of its new page, and as a table area turns detection off on that page.
    file.copyLayout(2);
    ASSERT_EQ(file.getGrids(1).size(), 2u);
    EXPECT_EQ(file.getGrids(1)[0]->m_gridType, 2);
    EXPECT_EQ(file.getGrids(1)[1]->m_pageNum, 1);
    EXPECT_EQ(file.getGrids(1)[1]->m_pLogicTable, nullptr);
    ASSERT_EQ(file.getGrids(3).size(), 1u);
    EXPECT_EQ(file.getGrids(3)[0]->m_pageNum, 3);
    EXPECT_FALSE(file.autoDetectTable(1));
    EXPECT_FALSE(file.autoDetectTable(3));

    PDFFileInfo single;
    single.setPageCount(1);
    single.addGrid(Area(1, 1));
    // With one page there is no target, and the source page must not receive a copy of its own
    // area.
    single.copyLayout(1);
    EXPECT_EQ(single.getGrids(1).size(), 1u);
}

TEST(FileRecord, DestroyingFreesAreasAndReader) {
    // The sanitizer build's leak checker fails this test if anything is left behind.
    auto file = std::make_unique<PDFFileInfo>();
    file->setFilePathName(Fixture("text_two_pages.pdf"));
    file->userPassword = "user";
    file->setPageCount(2);
    file->addGrid(Area(1, 1));
    file->addGrid(Area(2, 2));
    // Analysing a page opens the document, which gives the record a reader. Without this call the
    // destructor would have areas to free but no reader.
    EXPECT_TRUE(file->detectTable(2, false, false));
    EXPECT_TRUE(file->hasReader());
    file.reset();
}

}  // namespace
