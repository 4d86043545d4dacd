/*
 * Builds Pages markup from the inside out: each method wraps content that is already finished XML
 * and returns a new string, so callers nest the results, words into runs and at last drawables
 * into a page group. Raw text enters at two points, the word text and the link address, and is
 * escaped there; escaping it beforehand would escape it twice. Style identifiers are written as
 * given, so the style sheet has to define the same names.
 */
#include "PagesLib/PaegsTextHelper.h"

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/XmlEscape.h"
#include "PagesLib/PagesNumber.h"
#include "Writers/IWork/DrawableGeometry.h"
#include "Writers/IWork/ShapePath.h"
#include "Writers/Xml/XmlMarkup.h"

CPaegsTextHelper::CPaegsTextHelper(GetStringWidthFunc measure) : m_pGetStringWidthFunc(measure) {}

std::wstring CPaegsTextHelper::GetTextStorageElement(const std::wstring& content, bool isTextBox) const
{
    // Both kinds of storage refer to the same style sheet. The identifier has to match the sfa:ID
    // of the document's sl:stylesheet element, or the reference points nowhere.
    return nsWriters::Element(L"sf:text-storage", {{L"sf:kind", isTextBox ? L"textbox" : L"body"}},
                              GetNodeWithAttriWStr(true, L"sf:stylesheet-ref", L"sfa:IDREF", L"SFSStylesheet-2") +
                                  GetNodeWithContentWStr(L"sf:text-body", content));
}

std::wstring CPaegsTextHelper::GetTextStoragePageStartElements(const std::wstring& content, int pageIndex) const
{
    std::wstring layout = nsWriters::Element(L"sf:layout", {{L"sf:style", L"layout-style-20"}}, content);
    std::wstring section =
        nsWriters::Element(L"sf:section", {{L"sf:name", L"Blank"}, {L"sf:style", L"section-style-0"}}, layout);
    // The page-start marker is an empty element placed before the section as a sibling, not around
    // it. The first page is 0 here but 1 in GetPageGroupElements.
    return GetNodeWithAttriWStr(true, L"sf:page-start", L"sf:page-index", ConvertIntToWstring(pageIndex, 10)) + section;
}

std::wstring CPaegsTextHelper::GetHyperLineElements(int kind, const std::wstring& address,
                                                    const std::wstring& content) const
{
    // One escaping pass covers the attribute: it writes '"' as "&quot;" already.
    std::wstring target;
    ConvertSpecialChar(address, target);
    // The mail parts are joined on after escaping. They hold nothing that needs escaping, and the
    // space in the subject is already percent-encoded.
    if (kind == 2) target = L"mailto:" + target + L"?subject=email%20subject";
    return nsWriters::Element(L"sf:link", {{L"href", target}}, content);
}

std::wstring CPaegsTextHelper::GetTextBoxLayoutElements(const std::wstring& content,
                                                        const std::wstring& layoutStyle) const
{
    return nsWriters::Element(L"sf:text", {{L"sf:layoutstyle", layoutStyle}}, content);
}

std::wstring CPaegsTextHelper::GetPageGroupElements(int page, const std::wstring& content) const
{
    return nsWriters::Element(L"sl:page-group", {{L"sl:page", ConvertIntToWstring(page, 10)}}, content);
}

std::wstring CPaegsTextHelper::GetTextBoxElements(float x, float y, float w, float h, float pathW, float pathH,
                                                  const std::wstring& content, bool isGraphic,
                                                  const std::wstring& path, const std::wstring& styleId, int order,
                                                  float angle) const
{
    // Width and height go in twice, as whole numbers and as floats, while the position is passed
    // as floats only.
    const std::wstring children = nsIWork::GeometryChildren(
        ConvertIntToWstring(nsPagesWriter::TruncateToInt(w), 10), ConvertIntToWstring(nsPagesWriter::TruncateToInt(h), 10),
        ConvertValueToWStrByWStream(w), ConvertValueToWStrByWStream(h), ConvertValueToWStrByWStream(x),
        ConvertValueToWStrByWStream(y));
    // A zero or negative angle leaves the attribute out, and a graphic never gets one, whatever
    // angle is passed.
    const std::wstring geometry =
        angle > 0.0f && !isGraphic
            ? nsWriters::Element(L"sf:geometry", {{L"sf:angle", ConvertValueToWStrByWStream(angle)}}, children)
            : nsWriters::Element(L"sf:geometry", {}, children);

    const std::wstring style = GetNodeWithContentWStr(
        L"sf:style", GetNodeWithAttriWStr(true, L"sf:graphic-style-ref", L"sfa:IDREF", isGraphic ? styleId : L"textbox-style-1"));

    // The two kinds of shape read different arguments: a graphic uses path and styleId and ignores
    // pathW and pathH, a text box does the reverse.
    const std::wstring pathData = isGraphic ? path : nsIWork::TextBoxFramePath(pathW, pathH);
    const std::wstring bezier = GetNodeWithContentWStr(
        L"sf:path",
        GetNodeWithContentWStr(L"sf:bezier-path", GetNodeWithAttriWStr(true, L"sf:bezier", L"sfa:path", pathData)));

    return nsWriters::Element(L"sf:drawable-shape",
                              {{L"sfa:sfclass", L"shape"}, {L"sl:order", ConvertIntToWstring(order, 10)}},
                              geometry + style + bezier + content);
}

// The test must come before the cast: -1 turned into size_t is a huge length, and the string
// constructor would throw.
std::wstring CPaegsTextHelper::GetSpaceStr(int n) const { return n > 0 ? std::wstring(static_cast<size_t>(n), L' ') : std::wstring(); }

// The width only decides whether there is a tab and is not written; the element itself carries no
// position.
std::wstring CPaegsTextHelper::GetTabStr(float width) const { return width > 0.0f ? L"<sf:tab />" : std::wstring(); }

// The word must not be null. A count of 2 gives the text and two blanks in one run; -1 with a tab
// position of 72 gives the text, then a tab; -1 with a position of 0 gives the text alone.
std::wstring CPaegsTextHelper::GetTextWordsStr(const nsPDFData::CTextWord* word, const std::wstring& charStyle,
                                               const std::wstring& spaceStyle) const
{
    std::wstring text;
    ConvertSpecialChar(word->m_wstrText, text);
    const std::wstring spaces = GetSpaceStr(word->m_iTrailingSpaces);
    // A negative trailing-space count says a tab follows, to the stored tab position.
    const std::wstring tab = GetTabStr(word->m_iTrailingSpaces < 0 ? word->m_fTabPos : 0.0f);
    // The blanks stay in the word's run: readers drop character data that is only white space, so a
    // run holding nothing but blanks would lose them and run the words together. The tab is an
    // element and keeps its own run.
    if (!spaceStyle.empty() && !tab.empty()) {
        // Blanks need a positive count and a tab a negative one, so spaces is empty whenever this
        // branch is taken.
        return GetTextSpanElement(charStyle, text + spaces) + GetTextSpanElement(spaceStyle, tab);
    }
    return GetTextSpanElement(charStyle, text + spaces + tab);
}
