#pragma once
// Character runs of the Word body: the run of a word with its font, size, colour and decorations,
// wrapped in a hyperlink when the word carries one; the run of the spaces after a word; tab runs.

#include <string>

#include "Common/BaseData/Geometry.h"
#include "DocxLib/DocxGenerate/DocxRelationships.h"
#include "DocxLib/DocxGenerate/WordJobState.h"

namespace nsPDFData {
class CTextWord;
}

namespace nsDocxWriter {

// Pieces of a word's run that both Word writers write alike; the run-property order is the
// format's: fonts, bold, italic, strike, colour, spacing and scale, sizes, highlight, underline.

// Opens the hyperlink around a word's run: a page link anchors to that page's bookmark; a web or
// mail link appends its relationship (web target under rule) and refers to it. Writes nothing and
// returns false when there is no link or it cannot be written safely (a page without a bookmark in
// the job, a target scheme outside http, https, ftp and mailto); after true, AppendLinkEnd closes it.
bool AppendLinkStart(std::wstring& out, const nsPDFData::CHyperLink& link, CRelationshipList& relationships,
                     const CWordJobState& job, EWebTargetRule rule);
void AppendLinkEnd(std::wstring& out);
// Two words carry the same link: one hyperlink can hold both and the gap between them.
bool SameLink(const nsPDFData::CHyperLink& a, const nsPDFData::CHyperLink& b);
// The w:rFonts element naming one font (escaped here) for every script.
void AppendRunFonts(std::wstring& out, const std::wstring& fontName);
// The w:color element of a text colour on 0..1.
void AppendRunColor(std::wstring& out, const nsPDFData::CColor& textColor);
// The w:sz and w:szCs elements: the size in half-points, truncated and kept to 1..3276.
void AppendRunSizes(std::wstring& out, float size);

// The run of a word as both Word writers write it: the link wrapper (web targets under rule), the
// font named, the scale elements given (already made), and the text escaped with the bullet kept
// (keepBullet) or written as XML's middle dot.
void AppendWordRun(std::wstring& out, const nsPDFData::CTextWord& word, CRelationshipList& relationships,
                   const CWordJobState& job, const std::wstring& fontName, const std::wstring& scaleElements,
                   EWebTargetRule rule, bool keepBullet);
// The same run without the link wrapper, for a hyperlink that holds several words.
void AppendWordRunBody(std::wstring& out, const nsPDFData::CTextWord& word, const std::wstring& fontName,
                       const std::wstring& scaleElements, bool keepBullet);

class CWordWriter {
public:
    // The word's run; a web or mail link appends its relationship and wraps the run in a hyperlink,
    // a page link anchors to that page's bookmark. A link that cannot be written safely (a target
    // scheme outside http, https, ftp and mailto, or a page without a bookmark) leaves the plain run.
    static std::wstring writeWordCharacters(const nsPDFData::CTextWord& word, CRelationshipList& relationships,
                                            const CWordJobState& job);
    static void appendWordCharacters(std::wstring& out, const nsPDFData::CTextWord& word,
                                     CRelationshipList& relationships, const CWordJobState& job);
    // The word's run alone, without its hyperlink.
    static void appendWordRun(std::wstring& out, const nsPDFData::CTextWord& word);
    // The run of the spaces after word; underline, strike-through and highlight carry over only when
    // the next word of the line (null after the last) has them too.
    static std::wstring writeSpaceCharacter(const nsPDFData::CTextWord& word, const nsPDFData::CTextWord* next);
    static void appendSpaceCharacter(std::wstring& out, const nsPDFData::CTextWord& word,
                                     const nsPDFData::CTextWord* next);
    // count runs holding one tab each.
    static std::wstring writeTab(int count);
    static void appendTab(std::wstring& out, int count);
    // The w:u element of the word's underline.
    static std::wstring getUnderlineStr(const nsPDFData::CTextWord& word);
    // The w:highlight element of a highlight colour on 0..255.
    static std::wstring getHighlightStr(const nsPDFData::CColor& color);
    // True when the highlight name of the colour shows about that colour. A light panel behind text
    // (pale green, near white) has no such name: named, it would turn grey or a strong colour.
    static bool highlightNameFits(const nsPDFData::CColor& color);
    // The w:shd element that fills a run with a colour on 0..255, for highlights no name fits.
    static std::wstring getShadingStr(const nsPDFData::CColor& color);
};

}  // namespace nsDocxWriter
