#include "PdfCapture/Fonts/FontMatcher.h"

namespace {

// First code point of the CJK blocks (radicals supplement onward).
constexpr wchar_t kFirstCJK = 0x2E80;

// Distinct font names seen by one matcher are few; the cache is only a shortcut past the row scan.
constexpr size_t kMaxCachedNames = 4096;

// The families of the rows that unknown fixed-pitch and unknown sans-serif fonts map to.
constexpr wchar_t kMonospaceFamily[] = L"Courier New";
constexpr wchar_t kSansFamily[] = L"Arial";
constexpr wchar_t kNarrowFamily[] = L"Arial Narrow";

bool HasCJK(const std::wstring& text) {
    for (wchar_t c : text) {
        if (static_cast<uint32_t>(c) >= kFirstCJK) {
            return true;
        }
    }
    return false;
}

// Coverage count of one candidate; a missing callback or a negative answer counts as none.
unsigned int Coverage(GetFontCanTakeStringFunc func, const std::wstring& text, const wchar_t* font) {
    if (func == nullptr) {
        return 0;
    }
    int k = func(text, std::wstring(font));
    return k > 0 ? static_cast<unsigned int>(k) : 0u;
}

}  // namespace

CFontMatcher::CFontMatcher() : m_vecFontTable(FontTable()) {
    for (size_t i = 0; i < m_vecFontTable.size(); ++i) {
        const std::wstring& family = m_vecFontTable[i].m_wstrFamily;
        if (m_iMonospaceRow < 0 && family == kMonospaceFamily) {
            m_iMonospaceRow = static_cast<int>(i);
        }
        if (m_iSansRow < 0 && family == kSansFamily) {
            m_iSansRow = static_cast<int>(i);
        }
        if (m_iNarrowRow < 0 && family == kNarrowFamily) {
            m_iNarrowRow = static_cast<int>(i);
        }
    }
}

void CFontMatcher::ApplyRow(size_t rowIndex, std::wstring& fontName, std::wstring& family, std::wstring& psName,
                            bool& bold, bool& italic) const {
    const CFontTableItem& row = m_vecFontTable[rowIndex];
    // A row without a regular face name still names its family; an empty name could be
    // neither measured nor written.
    fontName = row.m_wstrFontName.empty() ? row.m_wstrFamily : row.m_wstrFontName;
    family = row.m_wstrFamily;
    psName = row.m_wstrPSName;
    if (bold && italic) {
        if (row.m_wstrBoldItalic.empty()) {
            bold = false;
            italic = false;
        }
    } else if (bold) {
        if (row.m_wstrBold.empty()) {
            bold = false;
        }
    } else if (italic) {
        if (row.m_wstrItalic.empty()) {
            italic = false;
        }
    }
}

std::wstring CFontMatcher::GetRealFontName(const std::wstring& pdfFontName) {
    if (pdfFontName.size() > 7 && pdfFontName[6] == L'+') {
        return pdfFontName.substr(7);
    }
    return pdfFontName;
}

int CFontMatcher::FindRow(const std::wstring& realName) { return Lookup(realName).row; }

const CFontMatcher::CachedName& CFontMatcher::Lookup(const std::wstring& realName) {
    auto cached = m_rowCache.find(realName);
    if (cached != m_rowCache.end()) {
        return cached->second;
    }
    CachedName found;
    for (size_t i = 0; i < m_vecFontTable.size(); ++i) {
        const CFontTableItem& row = m_vecFontTable[i];
        if (realName.find(row.m_wstrPattern1) != std::wstring::npos ||
            realName.find(row.m_wstrPattern2) != std::wstring::npos) {
            found.row = static_cast<int>(i);
            break;
        }
    }
    if (found.row < 0) {
        found.nameClass = ClassifyFontName(realName);
    }
    if (m_rowCache.size() >= kMaxCachedNames) {
        m_rowCache.clear();
    }
    return m_rowCache.emplace(realName, found).first->second;
}

int CFontMatcher::ClassRow(FontNameClass nameClass) const {
    switch (nameClass) {
    case FontNameClass::ArialClone: return m_iSansRow;
    case FontNameClass::NarrowClone: return m_iNarrowRow >= 0 ? m_iNarrowRow : m_iSansRow;
    case FontNameClass::MonoByName: return m_iMonospaceRow;
    // A "Sans" name yields to fixed pitch ("Lucida Sans Typewriter"), so it is read with the
    // engine's own sans-serif answer below.
    case FontNameClass::SansByName:
    case FontNameClass::Unknown: break;
    }
    return -1;
}

const std::wstring& CFontMatcher::GetMatchedFont(nsPDFData::CTextWord* word, const std::wstring& pdfFontName,
                                                 std::wstring& fontName, std::wstring& family,
                                                 std::wstring& psName, std::wstring& pdfName, bool& bold,
                                                 bool& italic, bool& cjk, const std::wstring& text, bool addCJK,
                                                 bool monospaced, bool sansSerif) {
    // Read the input before any output is written: the outputs may be the input itself.
    std::wstring realName = GetRealFontName(pdfFontName);
    const CachedName match = Lookup(realName);
    const int rowIndex = match.row;
    pdfName = realName;
    cjk = false;

    if (rowIndex >= 0) {
        ApplyRow(static_cast<size_t>(rowIndex), fontName, family, psName, bold, italic);
        return fontName;
    }

    if (HasCJK(text)) {
        // The word keeps its PDF font name until the page's CJK font is chosen.
        cjk = true;
        if (addCJK) {
            AddCJKFonts(word, text);
        }
        return fontName;
    }

    // Helvetica set in a serif stand-in widens every line; a name that says what it is outweighs
    // the flags of an embedded subset, which often claim serifs for any face.
    const int classRow = ClassRow(match.nameClass);
    if (classRow >= 0) {
        ApplyRow(static_cast<size_t>(classRow), fontName, family, psName, bold, italic);
        return fontName;
    }

    // An unknown fixed-pitch font (a code listing, a typewriter face) keeps its columns only in
    // another fixed-pitch font.
    if (monospaced && m_iMonospaceRow >= 0) {
        ApplyRow(static_cast<size_t>(m_iMonospaceRow), fontName, family, psName, bold, italic);
        return fontName;
    }

    // An unknown sans-serif face (Helvetica, a subset of some grotesque) set in a serif font changes
    // the page's look and its line breaks far more than a stand-in sans-serif face does.
    if ((sansSerif || match.nameClass == FontNameClass::SansByName) && !monospaced && m_iSansRow >= 0) {
        ApplyRow(static_cast<size_t>(m_iSansRow), fontName, family, psName, bold, italic);
        return fontName;
    }

    fontName = L"Times New Roman";
    family = L"Times New Roman";
    psName = L"TimesNewRomanPSMT";
    return fontName;
}

void CFontMatcher::AddCJKFonts(nsPDFData::CTextWord* word, const std::wstring& text) {
    const size_t n = text.size();
    CTextCanTakeFonts record;
    record.m_pWord = word;

    unsigned int k = Coverage(m_pfnGetFontCanTakeString, text, g_fontArialUnicode);
    if (k < n) {
        record.m_bArialUnicode = false;
        m_bArialUnicodeAll = false;
    }
    m_nArialUnicodeCount += k;

    k = Coverage(m_pfnGetFontCanTakeString, text, g_fontSimsun);
    if (k < n) {
        record.m_bSTSong = false;
        m_bSTSongAll = false;
    }
    m_nSTSongCount += k;

    k = Coverage(m_pfnGetFontCanTakeString, text, g_fontJHenghei);
    if (k < n) {
        record.m_bHeiti = false;
        m_bHeitiAll = false;
    }
    m_nHeitiCount += k;

    k = Coverage(m_pfnGetFontCanTakeString, text, g_fontGothic);
    if (k < n) {
        record.m_bHiragino = false;
        m_bHiraginoAll = false;
    }
    m_nHiraginoCount += k;

    m_lstTextFonts.push_back(record);
}

void CFontMatcher::ResetFontStatus() {
    m_bArialUnicodeAll = true;
    m_bSTSongAll = true;
    m_bHiraginoAll = true;
    m_bHeitiAll = true;
    m_nArialUnicodeCount = 0;
    m_nSTSongCount = 0;
    m_nHiraginoCount = 0;
    m_nHeitiCount = 0;
    m_lstTextFonts.clear();
}

void CFontMatcher::RemoveTextWord(const nsPDFData::CTextWord* word) {
    for (auto it = m_lstTextFonts.begin(); it != m_lstTextFonts.end(); ++it) {
        if (it->m_pWord == word) {
            m_lstTextFonts.erase(it);
            return;
        }
    }
}

const std::list<CFontMatcher::CTextCanTakeFonts>& CFontMatcher::getTextFontMap(bool& arialUnicode, bool& stSong,
                                                                                bool& hiragino,
                                                                                bool& heiti) const {
    arialUnicode = m_bArialUnicodeAll;
    stSong = m_bSTSongAll;
    hiragino = m_bHiraginoAll;
    heiti = m_bHeitiAll;
    return m_lstTextFonts;
}

std::wstring CFontMatcher::getMoreFontName(bool /*unused*/) const {
    // Candidates in tie order: a later one wins only with a strictly larger count.
    const wchar_t* best = g_fontSimsun;
    unsigned int bestCount = m_nSTSongCount;
    if (m_nHeitiCount > bestCount) {
        best = g_fontJHenghei;
        bestCount = m_nHeitiCount;
    }
    if (m_nHiraginoCount > bestCount) {
        best = g_fontGothic;
        bestCount = m_nHiraginoCount;
    }
    if (m_nArialUnicodeCount > bestCount) {
        best = g_fontArialUnicode;
    }
    return best;
}
