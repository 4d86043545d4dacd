#pragma once
// Maps the PDF font names of captured words to fonts the platform can show.
//
// A fixed table of font rows, tried in order, gives each word a system font by substring match on
// its PDF font name (subset prefix removed). Without a match a word holding CJK characters is
// recorded: the matcher notes, per word, which of four CJK fonts can show it, so that the text
// conversion can choose one CJK font for the page. Other words go by what their font's name says
// (Helvetica and its metric clones to Arial, their narrow faces to Arial Narrow, a "Mono" name to
// the monospace row, a "Sans" name to the sans-serif row), then by what the engine reports
// (fixed-pitch, without serifs), else to "Times New Roman".
//
// One matcher belongs to one page reader and is used from that reader's thread only.

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "PdfCapture/Fonts/FontFamilyClass.h"

namespace nsPDFData {
class CTextWord;
}

// The four CJK candidates. Output documents name these fonts as they are.
inline constexpr wchar_t g_fontArialUnicode[] = L"Arial Unicode MS";
inline constexpr wchar_t g_fontSimsun[] = L"STSong";
inline constexpr wchar_t g_fontJHenghei[] = L"Heiti TC Medium";
inline constexpr wchar_t g_fontGothic[] = L"Hiragino Maru Gothic ProN W4";

class CFontMatcher {
public:
    // One font row. Matching reads only whether the three style faces are empty.
    class CFontTableItem {
    public:
        std::wstring m_wstrPattern1;     // first match pattern
        std::wstring m_wstrPattern2;     // second match pattern
        std::wstring m_wstrPSName;       // PostScript name
        std::wstring m_wstrFamily;       // family name
        std::wstring m_wstrFontName;     // the regular face
        std::wstring m_wstrBold;         // bold face, empty when the family has none
        std::wstring m_wstrItalic;       // italic face, empty when none
        std::wstring m_wstrBoldItalic;   // bold-italic face, empty when none
    };

    // Which CJK candidates can show every character of one word.
    class CTextCanTakeFonts {
    public:
        nsPDFData::CTextWord* m_pWord = nullptr;  // the word (owned by the page)
        bool m_bArialUnicode = true;
        bool m_bSTSong = true;
        bool m_bHiragino = true;
        bool m_bHeiti = true;
    };

    CFontMatcher();
    ~CFontMatcher() = default;
    CFontMatcher(const CFontMatcher&) = delete;
    CFontMatcher& operator=(const CFontMatcher&) = delete;

    void SetGetFontCanTakeString(GetFontCanTakeStringFunc func) { m_pfnGetFontCanTakeString = func; }

    // The name without a six-letter subset prefix ("ABCDEF+Arial-BoldMT" gives "Arial-BoldMT").
    static std::wstring GetRealFontName(const std::wstring& pdfFontName);

    // Matches one word's font. pdfFontName may be the same string as fontName or pdfName: it is read
    // before anything is written. pdfName receives the name without subset prefix; on a table match
    // fontName, family and psName receive the row's names and bold/italic are kept only where the
    // row has that face. Unmatched CJK text sets cjk (and, with addCJK, records the word) and leaves
    // the names alone; other unmatched text gets the row its font's name class gives, else the
    // monospace row when the engine reports its font monospaced, the sans-serif row when it reports
    // the font sans-serif, else "Times New Roman".
    // Returns fontName.
    const std::wstring& GetMatchedFont(nsPDFData::CTextWord* word, const std::wstring& pdfFontName,
                                       std::wstring& fontName, std::wstring& family, std::wstring& psName,
                                       std::wstring& pdfName, bool& bold, bool& italic, bool& cjk,
                                       const std::wstring& text, bool addCJK, bool monospaced = false,
                                       bool sansSerif = false);

    // Records which CJK candidates can show the word's text and adds to the page's counts.
    void AddCJKFonts(nsPDFData::CTextWord* word, const std::wstring& text);

    // Page reset: all-covered flags true, counts 0, no records.
    void ResetFontStatus();
    // Drops the first record of the word, if any (call before the word is deleted).
    void RemoveTextWord(const nsPDFData::CTextWord* word);

    // The page's all-covered flags and its records.
    const std::list<CTextCanTakeFonts>& getTextFontMap(bool& arialUnicode, bool& stSong, bool& hiragino,
                                                       bool& heiti) const;
    // The candidate that can show the most characters of the page; ties go to STSong, then Heiti TC
    // Medium, then Hiragino Maru Gothic ProN W4, then Arial Unicode MS.
    std::wstring getMoreFontName(bool unused = false) const;

    // Index of the first row matching the stripped name, or -1.
    int FindRow(const std::wstring& realName);

    std::vector<CFontTableItem> m_vecFontTable;                 // the rows, in table order
    GetFontCanTakeStringFunc m_pfnGetFontCanTakeString = nullptr;
    bool m_bArialUnicodeAll = true;
    bool m_bSTSongAll = true;
    bool m_bHiraginoAll = true;
    bool m_bHeitiAll = true;
    unsigned int m_nArialUnicodeCount = 0;
    unsigned int m_nSTSongCount = 0;
    unsigned int m_nHiraginoCount = 0;
    unsigned int m_nHeitiCount = 0;
    std::list<CTextCanTakeFonts> m_lstTextFonts;

    int m_iMonospaceRow = -1;  // the fixed-pitch row unknown monospaced fonts map to, or -1
    int m_iSansRow = -1;       // the sans-serif row unknown sans-serif fonts map to, or -1
    int m_iNarrowRow = -1;     // the row narrow faces of Helvetica's clones map to, or -1

private:
    // Gives the names of one row and keeps bold/italic only where the row has that face.
    void ApplyRow(size_t rowIndex, std::wstring& fontName, std::wstring& family, std::wstring& psName, bool& bold,
                  bool& italic) const;

    // The row a name without a table row takes by its class alone, or -1.
    int ClassRow(FontNameClass nameClass) const;

    struct CachedName {
        int row = -1;                                      // table row, or -1
        FontNameClass nameClass = FontNameClass::Unknown;  // read only when row is -1
    };
    const CachedName& Lookup(const std::wstring& realName);

    std::unordered_map<std::wstring, CachedName> m_rowCache;  // stripped name -> what it matched
};

// The fixed font rows, built once for the program.
const std::vector<CFontMatcher::CFontTableItem>& FontTable();
