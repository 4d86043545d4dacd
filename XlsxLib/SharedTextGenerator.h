#pragma once
// A text cell's text as the workbook's shared string (one rich-text run per word, spaces and line
// breaks rebuilt from the positions of words and lines) and as a CSV field's plain text.

#include <cstdint>
#include <string>
#include <vector>

#include "Common/BaseData/TextTree.h"
#include "XlsxLib/SheetTable.h"

namespace XlsxGenerator {

class SharedTextGenerator {
public:
    // The si element of a cell: a line (no children) from its own x, a block from x and y. Adds 1 to count.
    static std::wstring letsGetSiString(int64_t& count, float x, float y, const nsPDFData::CTextBase* text,
                                        GetStringWidthFunc measure);
    static std::wstring letsGetTextLineSiString(int64_t& count, const nsPDFData::CTextLine& line, float x0,
                                                GetStringWidthFunc measure);
    static std::wstring letsGetBlockSiString(int64_t& count, float x, float y, const nsPDFData::CTextLine& block,
                                             GetStringWidthFunc measure);
    // The runs of one line, leading spaces measured from x0 for the first word.
    static std::wstring letsGetNormalPaString(float x0, const nsPDFData::CTextLine& line, GetStringWidthFunc measure);
    static std::wstring letsGetWordString(const nsPDFData::CTextWord& word, int spaces);
    // A run holding only line breaks, in the font of the first word of the line that follows.
    static std::wstring letsGetNullPaString(float size, int count, const nsPDFData::CTextLine& next);

    // CSV: the unquoted text of a line cell and of a block cell.
    static std::wstring letsGetCellLineCsvText(float x, float y, const nsPDFData::CShowCell& cell,
                                               GetStringWidthFunc measure);
    static std::wstring letsGetCellBlockCsvText(float x, float y, const nsPDFData::CShowCell& cell,
                                                GetStringWidthFunc measure);
    static std::wstring letsGetCsvNormalPaString(float x0, const nsPDFData::CTextLine& line, GetStringWidthFunc measure);
    static std::wstring letsGetCsvWordString(const nsPDFData::CTextWord& word);
    static std::wstring letsGetChangeLineCsvText() { return L"\n"; }

    // Width of one space in the word's font: 0.8 x the measured width, or 0.2 x the size when the
    // measurement fails or gives 0. measure is the job's measuring callback, as for every call here.
    static float SpaceWidth(const nsPDFData::CTextWord& word, GetStringWidthFunc measure);
    // Whole spaces in a gap (a negative gap counts as 0). A space width that is 0, negative or not
    // finite gives 1 for any positive gap; the count never exceeds 1000.
    static int SpacesInGap(float gap, float spaceWidth);
};

// The lines of a block cell in order (a child section or block gives its own lines).
void CollectCellLines(const nsPDFData::CTextBase* element, std::vector<const nsPDFData::CTextLine*>& lines);
// True for a block cell: an element with child lines.
bool IsBlockCell(const nsPDFData::CTextBase* element);

}  // namespace XlsxGenerator
