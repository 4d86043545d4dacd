/*
 * Translates page model objects into the values and fragments an RTF page is built from.
 * Converting a word or a cell also looks up its font and colours in the RTFConvert passed in, so
 * these calls change the document's tables besides returning a result. InsertAfterBreak edits the
 * finished page text in place and relies on the break word that opens the page.
 */
#include "RtfLib/RTFPageParts.h"

#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "RtfLib/RTFConvert.h"
#include "RtfLib/RTFGraphics.h"
#include "RtfLib/RTFImage.h"
#include "RtfLib/RTFTextHelper.h"

RtfRun WordRun(const nsPDFData::CTextWord& w, int wordCount, RTFConvert& doc)
{
    RtfRun run;
    run.font = doc.FontNumber(w.m_font.m_wstrName);
    run.color = doc.ColorPosition(w.m_textColor.r, w.m_textColor.g, w.m_textColor.b, true);
    run.text = RTFTextHelper::TranslateRtfText(w.m_wstrText);
    // Highlight and underline colours are looked up even for a word that shows neither; the flags
    // in the run decide what is used.
    const int highlight = doc.ColorPosition(w.m_highlightColor.r, w.m_highlightColor.g, w.m_highlightColor.b, false);
    const int underline = doc.ColorPosition(w.m_font.m_underLineColor.r, w.m_font.m_underLineColor.g,
                                            w.m_font.m_underLineColor.b, false);
    run.size = w.m_font.m_fSize;
    run.bold = w.m_font.m_bBold;
    run.italic = w.m_font.m_bItalic;
    run.underline = w.m_font.m_bUnderLine;
    run.strike = w.m_font.m_bStrike;
    run.link = w.m_link.m_iKind == nsPDFData::emLinkWeb || w.m_link.m_iKind == nsPDFData::emLinkMail;
    run.linkKind = w.m_link.m_iKind;
    run.address = w.m_link.m_wstrAddress;
    run.wordCount = wordCount;
    run.underlineKind = w.m_font.m_iUnderLineType;
    // Position 0 becomes colour number 1 here and for the highlight, while run.color keeps the
    // position as it was returned.
    run.underlineColor = underline + 1;
    run.strikeKind = w.m_font.m_iStrikeType;
    run.highlight = w.m_bHighlighted;
    run.highlightColor = highlight + 1;
    return run;
}

RTFTable::CellColors CellColors(const nsPDFData::CLogicUnitCell& cell, RTFConvert& doc)
{
    const auto& b = cell.m_attributes.m_borderAttr;
    const auto& fill = cell.m_attributes.m_fillAttr.m_fillColor;
    RTFTable::CellColors colors;
    colors.left = doc.ColorPosition(b.m_leftColor.r, b.m_leftColor.g, b.m_leftColor.b, false) + 1;
    colors.top = doc.ColorPosition(b.m_topColor.r, b.m_topColor.g, b.m_topColor.b, false) + 1;
    colors.right = doc.ColorPosition(b.m_rightColor.r, b.m_rightColor.g, b.m_rightColor.b, false) + 1;
    colors.bottom = doc.ColorPosition(b.m_bottomColor.r, b.m_bottomColor.g, b.m_bottomColor.b, false) + 1;
    colors.fill = doc.ColorPosition(fill.r, fill.g, fill.b, false) + 1;
    return colors;
}

std::string PictureFrames(const nsPDFData::CTextPage& page, RTFGraphics& graphics, RTFImage& image)
{
    const int graphicCount = static_cast<int>(page.m_vecGraphics.size());
    std::string out;
    int k = 0;
    for (const nsPDFData::CImage* img : page.m_lstImages) {
        if (img == nullptr) continue;
        const std::string picture = image.GetImageObject(*img);
        if (!picture.empty()) {
            const nsPDFData::CLayout& r = img->m_layout;
            out += graphics.GetImageFrameStr(r.pos.x, r.pos.y, r.pos.x + r.siz.sx, r.pos.y + r.siz.sy, picture, false,
                                             0, graphicCount + k);
        }
        // Counts images without JPEG bytes too, but not null entries. With 3 graphics and the
        // images JPEG, other, JPEG, the two frames get 3 and 5.
        ++k;
    }
    return out;
}

bool HasFlows(const nsPDFData::CTextPage& page)
{
    for (const nsPDFData::CTextBase* t : page.m_lstTexts)
        if (t != nullptr && t->m_type == nsPDFData::CTextBase::emFlow) return true;
    return false;
}

// The first match is the page's own section, since later flows on the page add their breaks
// further down. If the break word is not found, the floating objects go in front of the whole page
// text.
void InsertAfterBreak(std::string& pageStr, int pageNum, const std::string& floating)
{
    const std::string brk = pageNum == 1 ? "\\sbknone" : "\\sbkpage";
    const size_t at = pageStr.find(brk);
    if (at != std::string::npos)
        pageStr.insert(at + brk.size(), floating);
    else
        pageStr = floating + pageStr;
}
