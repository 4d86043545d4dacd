#include "PagesLib/PaegsTextHelperOld.h"

#include "Common/BaseData/TextTree.h"
#include "Writers/IWork/WordRuns.h"

namespace {

constexpr nsIWork::CWordGapRules kWordGaps{nsIWork::kWrittenFontNames, nsIWork::kFontsWithoutFaces,
                                           nsIWork::kSymbolFonts, nsIWork::ENoGap::Nothing};

}  // namespace

CPaegsTextHelperOld::CPaegsTextHelperOld(GetStringWidthFunc measure) : CPaegsTextHelper(measure) {}

std::wstring CPaegsTextHelperOld::WrittenFontName(const std::wstring& name)
{
    return nsIWork::RenamedFont(name, kWordGaps.renames);
}

bool CPaegsTextHelperOld::GetFontWidthFunc(const std::wstring& text, const std::wstring& fontName, float size,
                                           bool bold, bool italic, float& width, float& height) const
{
    if (m_pGetStringWidthFunc == nullptr) {
        width = 0.0f;
        height = 0.0f;
        return false;
    }
    return m_pGetStringWidthFunc(text, fontName, size, bold, italic, width, height);
}

bool CPaegsTextHelperOld::GetWordWidAndHei(const nsPDFData::CTextWord* word, float& width, float& height,
                                           bool oneSpace) const
{
    return nsIWork::MeasureWord(m_pGetStringWidthFunc, kWordGaps, *word, oneSpace, width, height);
}

float CPaegsTextHelperOld::GetOneSpaceWidth(const nsPDFData::CTextWord* word) const
{
    float width = 0.0f, height = 0.0f;
    GetWordWidAndHei(word, width, height, true);
    return width;
}

std::wstring CPaegsTextHelperOld::GetSpaceStr(float position, float& gap, float spaceWidth,
                                              std::vector<float>& tabStops) const
{
    return nsIWork::GapAsSpacesOrTab(position, gap, spaceWidth, tabStops, kWordGaps.noGap);
}

std::wstring CPaegsTextHelperOld::GetSpaceNoUseTabStr(float& gap, float spaceWidth) const
{
    return nsIWork::GapAsSpaces(gap, spaceWidth, kWordGaps.noGap);
}

std::wstring CPaegsTextHelperOld::GetTextWordsStr(const nsPDFData::CTextWord* word,
                                                  const nsPDFData::CTextWord* measureWord,
                                                  const std::wstring& charStyle, const std::wstring& spaceStyle,
                                                  float& gap, std::vector<float>& tabStops, bool relative,
                                                  float lineStart) const
{
    return nsIWork::WordRuns(m_pGetStringWidthFunc, kWordGaps, *word, *measureWord, charStyle, spaceStyle, gap,
                             tabStops, relative ? lineStart : 0.0f);
}

std::wstring CPaegsTextHelperOld::GetDrawablesElements(const std::wstring& content) const
{
    if (content.empty()) return std::wstring();
    return GetNodeWithContentWStr(L"sl:drawables", content);
}
