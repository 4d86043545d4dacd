#include "Writers/IWork/CharacterLook.h"

#include "Common/BaseData/TextTree.h"

namespace nsIWork {

nsPDFData::CharacterInfo CharacterInfoOf(const nsPDFData::CTextWord& word, const std::wstring& fontName)
{
    const nsPDFData::CFont& f = word.m_font;
    nsPDFData::CharacterInfo info;
    info.m_wstrPSName = fontName;
    info.m_fSize = f.m_fSize;
    info.m_bBold = f.m_bBold;
    info.m_bItalic = f.m_bItalic;
    info.m_bStrike = f.m_bStrike;
    info.m_bUnderLine = f.m_bUnderLine;
    info.m_underLineColor = f.m_underLineColor;
    info.m_textColor = word.m_textColor;
    info.m_underLineType = f.m_iUnderLineType;
    info.m_strikeType = f.m_iStrikeType;
    info.m_highlightColor = word.m_highlightColor;
    return info;
}

bool SameLook(const nsPDFData::CharacterInfo& info, const nsPDFData::CTextWord& word)
{
    const nsPDFData::CFont& f = word.m_font;
    return info.m_wstrPSName == f.m_wstrName && info.m_bBold == f.m_bBold && info.m_bItalic == f.m_bItalic &&
           info.m_bUnderLine == f.m_bUnderLine && info.m_bStrike == f.m_bStrike && info.m_fSize == f.m_fSize &&
           info.m_textColor == word.m_textColor && info.m_underLineColor == f.m_underLineColor &&
           info.m_underLineType == f.m_iUnderLineType && info.m_strikeType == f.m_iStrikeType &&
           info.m_highlightColor == word.m_highlightColor;
}

}  // namespace nsIWork
