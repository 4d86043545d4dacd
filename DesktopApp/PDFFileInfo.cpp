/*
 * Keeps the record of one queued file and runs table detection on its pages. Three lists hold the
 * per-page data, indexed by page - 1 and guarded by validPage; setPageCount must run before areas
 * can be added. The areas are raw pointers owned by the record: addGrid, copyLayout and
 * detectTable put them in, and deleteGrid, clearGrid, destroyTableAreas and the destructor free
 * them. Detection opens a reader on first use, keeps it, and swaps the page's table areas for the
 * ones it finds. The state number and its text are set together, with the text built from the
 * destination type or the converted file's name.
 */
#include "DesktopApp/PDFFileInfo.h"

#include <string.h>

#include <algorithm>
#include <cmath>

#include "Analysis/Table/TableRecognize.h"
#include "Common/BaseData/DestinationTypes.h"
#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "DesktopApp/AppSeams.h"
#include "DesktopApp/LocalizedStrings.h"
#include "DesktopApp/PageRange.h"
#include "Driver/DestinationName.h"
#include "Driver/PDFCreator.h"
#include "Pipeline/PageReader.h"
#include "Pipeline/PageRecognition.h"

using nsPDFData::CGrid;

namespace {

constexpr int kWholeNameLength = 18;
constexpr int kHeadLength = 8;
constexpr int kTailLength = 10;
constexpr int kMaxCutLevel = 8;
constexpr int kNameWidthLimit = 100;  // points

void Wipe(std::string& secret) {
    // clear alone would leave the password's bytes in memory, and a plain memset could be
    // optimised away; explicit_bzero is not.
    explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

const std::vector<CGrid*>& EmptyGrids() {
    // One shared empty list lets getGrids return a reference even for a page outside the document.
    static const std::vector<CGrid*> empty;
    return empty;
}

}  // namespace

std::string OcrLanguageCode(int index) {
    static const char* const codes[] = {"nld", "eng", "fra", "deu", "ita", "pol", "por", "rus", "spa", "swe"};
    if (index < 0 || index >= static_cast<int>(std::size(codes))) return {};
    return codes[index];
}

PDFFileInfo::PDFFileInfo(const ISettings* settings, const ITextMeasure* measure) : m_measure(measure) {
    excelOption.m_detectMethod = 2;
    // Only a stored value of 1 changes the method; a missing settings object or another value
    // leaves 2.
    if (settings != nullptr && settings->intValue("Detect Method") == 1) excelOption.m_detectMethod = 1;
    numbersOption.bOnePageOneSheet = true;
    numbersOption.tableOption = 1;
    numbersOption.bConvertCellToNumber = true;
    numbersOption.bReserveTextAttr = true;
    epubOption.m_bAddWhiteLine = true;
    epubOption.m_bNeedImage = true;
    epubOption.m_bTableToImage = true;
    m_state.text = shortNameForType(m_destType);
}

PDFFileInfo::~PDFFileInfo() {
    Wipe(userPassword);
    Wipe(ownerPassword);
    for (auto& grids : m_vecGrids)
        for (CGrid* grid : grids) delete grid;
}

void PDFFileInfo::setFilePathName(const std::wstring& path) {
    m_filePathName = path;
    m_fileName = LastPathComponent(path);
}

void PDFFileInfo::setDestFilePathName(const std::wstring& path) {
    m_destFilePathName = path;
    m_destFileName = LastPathComponent(path);
}

void PDFFileInfo::setPageCount(int32_t count) {
    m_pageCount = count;
    // The three lists grow in step, which lets validPage check the size of just one of them.
    for (int32_t i = 0; i < count; ++i) {
        m_vecGrids.emplace_back();
        m_vecAutoDetectTable.push_back(1);
        m_vecPageImageRotation.push_back(0);
    }
}

std::wstring PDFFileInfo::convertPages() const { return IsAllPages(m_convertPages) ? L"All" : L"Part"; }

void PDFFileInfo::getConvertPagesIndex(std::vector<int>& pages) const {
    getPagesIndex(m_convertPages, m_pageCount, pages);
}

std::wstring PDFFileInfo::shortNameForType(int32_t type) { return nsPDFData::DestinationTypeOf(type).shortName; }

void PDFFileInfo::setStateIndex(int32_t state) {
    m_stateIndex = state;
    m_failureReason.clear();
    switch (state) {
        case 1: m_state = {shortNameForType(m_destType), false}; break;
        case 2: m_state = {LocalizedString("Waiting"), false}; break;
        case 3:
        case 4: m_state = {LocalizedString("Skipped"), false}; break;
        case 5: m_state = {LocalizedString("Converting"), false}; break;
        case 6: {
            int level = 0;
            std::wstring text = getShortDestFileName(level);
            // Each level drops one more leading character until the name fits 100 points.
            // "quarterly-report-2023.docx" starts as "quarterl...-2023.docx" and becomes
            // "quarter...-2023.docx" at level 1. At level 8 only the dots and the last 10
            // characters remain, and that text is used even if it is still too wide.
            while (GetWidthOfName(text) > kNameWidthLimit && level < kMaxCutLevel)
                text = getShortDestFileName(++level);
            m_state = {text, true};
            break;
        }
        case 7: m_state = {LocalizedString("Failed"), false}; break;
        default: break;
    }
}

void PDFFileInfo::setDestType(int32_t type) {
    // State 2 is paired here with the type's short name, not with the "Waiting" that
    // setStateIndex(2) would show.
    if (type != m_destType) m_stateIndex = 2;
    m_failureReason.clear();
    m_destType = type;
    m_state = {shortNameForType(type), false};
}

std::wstring PDFFileInfo::getShortDestFileName(int cutLevel) const {
    const std::wstring& name = m_destFileName;
    // Up to level 8 this limit is at least 10, so a name that gets cut has more than 10 characters
    // and the subtraction for its tail cannot wrap below zero.
    if (static_cast<int>(name.size()) <= kWholeNameLength - cutLevel) return name;
    const size_t head = static_cast<size_t>(std::max(0, kHeadLength - cutLevel));
    return name.substr(0, head) + L"..." + name.substr(name.size() - kTailLength);
}

int PDFFileInfo::GetWidthOfName(const std::wstring& text) const {
    if (m_measure == nullptr) return 0;
    const double width = m_measure->widthOf(text);
    // Clamped before the cast, so an absurd measurement cannot overflow.
    return static_cast<int>(std::clamp(std::floor(width), 0.0, 1e9));
}

bool PDFFileInfo::validPage(int page) const {
    return page >= 1 && page <= m_pageCount && static_cast<size_t>(page) <= m_vecGrids.size();
}

int32_t PDFFileInfo::pageImageRotation(int page) const {
    return validPage(page) ? m_vecPageImageRotation[page - 1] : 0;
}

void PDFFileInfo::setPageImageRotation(int page, int32_t degrees) {
    if (validPage(page)) m_vecPageImageRotation[page - 1] = degrees;
}

bool PDFFileInfo::autoDetectTable(int page) const {
    return validPage(page) ? m_vecAutoDetectTable[page - 1] != 0 : true;
}

CGrid* PDFFileInfo::allocGrid() { return new CGrid(); }

bool PDFFileInfo::addGrid(CGrid* grid) {
    if (grid == nullptr) return false;
    if (!validPage(grid->m_pageNum)) {
        // The record takes ownership even when it refuses the grid, so the caller must not use the
        // pointer after false.
        delete grid;
        return false;
    }
    m_vecGrids[grid->m_pageNum - 1].push_back(grid);
    if (grid->m_gridType == 1) m_vecAutoDetectTable[grid->m_pageNum - 1] = 0;
    return true;
}

void PDFFileInfo::deleteGrid(CGrid* grid) {
    // The grid's own m_pageNum selects the list to search, so the pointer must still be live, and
    // a page number changed since the grid was added means it is not found.
    if (grid == nullptr || !validPage(grid->m_pageNum)) return;
    auto& grids = m_vecGrids[grid->m_pageNum - 1];
    // All occurrences leave the list before the single delete, so a grid listed twice is freed
    // once.
    const auto end = std::remove(grids.begin(), grids.end(), grid);
    if (end == grids.end()) return;
    grids.erase(end, grids.end());
    delete grid;
}

void PDFFileInfo::clearGrid(int page) {
    auto clear = [](std::vector<CGrid*>& grids) {
        for (CGrid* grid : grids) delete grid;
        grids.clear();
    };
    // The automatic-detection flags are not touched: a page whose flag was turned to 0 by a table
    // area keeps 0 after its areas are gone.
    if (page < 1) {
        for (auto& grids : m_vecGrids) clear(grids);
    } else if (validPage(page)) {
        clear(m_vecGrids[page - 1]);
    }
}

const std::vector<CGrid*>& PDFFileInfo::getGrids(int page) const {
    return validPage(page) ? m_vecGrids[page - 1] : EmptyGrids();
}

// Frees the table areas and slides the others forward in place, keeping their order: kinds 1, 2,
// 1, 2 become 2, 2. The write position never passes the read position, so no unread entry is
// overwritten. The page is not checked here; callers must have passed it through validPage.
void PDFFileInfo::destroyTableAreas(int page) {
    auto& grids = m_vecGrids[page - 1];
    auto keep = grids.begin();
    for (CGrid* grid : grids) {
        if (grid->m_gridType == 1)
            delete grid;
        else
            *keep++ = grid;
    }
    grids.erase(keep, grids.end());
}

void PDFFileInfo::copyLayout(int page) {
    if (!validPage(page)) return;
    // The reference stays valid through the loop, because the source page is skipped and the outer
    // list is not resized. A source page without table areas still removes those of the other
    // pages and turns their flags to 0.
    const std::vector<CGrid*>& source = m_vecGrids[page - 1];
    for (int other = 1; other <= m_pageCount && validPage(other); ++other) {
        if (other == page) continue;
        m_vecAutoDetectTable[other - 1] = 0;
        destroyTableAreas(other);
        // Each page gets its own copy, made for that page number, so every grid has one owner and
        // can be edited or deleted alone.
        for (const CGrid* grid : source)
            if (grid->m_gridType == 1) m_vecGrids[other - 1].push_back(new CGrid(grid, other));
    }
}

namespace {

// How the page view reads a page for table detection. It measures without the presentation height,
// so a table found here is the one the command-line dump prints for the same area.
nsPipeline::SReadSettings DetectionRead(bool byData, bool minimumDivide) {
    nsPipeline::SReadSettings read;
    read.byData = byData;
    read.minimunDivide = minimumDivide;
    read.measure = GetWidthOfString;
    read.fontCoverage = GetFontCanTakeString;
    return read;
}

}  // namespace

bool PDFFileInfo::openReader() {
    // An open reader is reused as it is; a path or password changed afterwards does not reopen the
    // document.
    if (m_pReader) return true;
    auto reader = std::make_unique<nsPipeline::CPageReader>();
    // A reader that could not open is dropped, so that a later call opens again with the passwords
    // known by then.
    if (reader->Open(m_filePathName, userPassword, ownerPassword, DetectionRead(false, false)) < 0) return false;
    m_pReader = std::move(reader);
    return true;
}

bool PDFFileInfo::detectTable(int page, bool byData, bool minimumDivide) {
    if (!validPage(page) || !openReader()) return false;
    // Done only once the reader is open, so a document that cannot be opened keeps its areas. From
    // here on the old areas are gone: if recognition returns nothing, the page ends up without
    // table areas and the call still returns true.
    destroyTableAreas(page);
    std::unique_ptr<nsPDFData::CTextPage> captured(
        nsPipeline::RecognizeTable(*m_pReader, page, DetectionRead(byData, minimumDivide)));
    if (captured) {
        auto& grids = m_vecGrids[page - 1];
        for (CGrid* found : captured->m_vecTables) {
            // deleteGrid finds a grid's list through this number, so it must match the page whose
            // list holds the grid.
            found->m_pageNum = page;
            grids.push_back(found);
        }
        // The grids are ours now; the page must not free them with itself.
        captured->m_vecTables.clear();
    }
    m_vecAutoDetectTable[page - 1] = 0;
    return true;
}

bool PDFFileInfo::detectTableArea(CGrid* grid, bool byData, bool minimumDivide) {
    if (grid == nullptr || !validPage(grid->m_pageNum) || !openReader()) return false;
    std::unique_ptr<nsPDFData::CTextPage> captured(
        nsPipeline::RecognizePage(*m_pReader, grid->m_pageNum, DetectionRead(byData, minimumDivide)));
    // An empty layout counts as a failed capture. Leaving before the analysis keeps the caller's
    // grid unchanged.
    if (!captured || captured->m_layout.siz.sx <= 0 || captured->m_layout.siz.sy <= 0) return false;
    nsAnalysis::RecognizeTableArea(captured.get(), grid, byData, minimumDivide);
    return true;
}

void PDFFileInfo::rebuildTable(CGrid* grid) {
    // Needs neither the reader nor a valid page number, since it works on the grid alone.
    if (grid != nullptr) nsAnalysis::RebuildTableArea(grid);
}
