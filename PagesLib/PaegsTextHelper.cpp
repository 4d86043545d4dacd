#include "PagesLib/PaegsTextHelper.h"

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/XmlEscape.h"
#include "PagesLib/PagesNumber.h"
#include "Writers/IWork/DrawableGeometry.h"
#include "Writers/IWork/ShapePath.h"

CPaegsTextHelper::CPaegsTextHelper(GetStringWidthFunc measure) : m_pGetStringWidthFunc(measure) {}

std::wstring CPaegsTextHelper::GetTextStorageElement(const std::wstring& content, bool isTextBox) const
{
    std::wstring storage = GetNodeWithAttriWStr(false, L"sf:text-storage", L"sf:kind", isTextBox ? L"textbox" : L"body");
    CombineWStr(storage,
                GetNodeWithAttriWStr(true, L"sf:stylesheet-ref", L"sfa:IDREF", L"SFSStylesheet-2") +
                    GetNodeWithContentWStr(L"sf:text-body", content),
                L"</");
    return storage;
}

std::wstring CPaegsTextHelper::GetTextStoragePageStartElements(const std::wstring& content, int pageIndex) const
{
    std::wstring layout = GetNodeWithAttriWStr(false, L"sf:layout", L"sf:style", L"layout-style-20");
    CombineWStr(layout, content, L"</");
    std::wstring section = GetNodeWithAttriWStr(false, L"sf:section", L"sf:name", L"Blank", L"sf:style", L"section-style-0");
    CombineWStr(section, layout, L"</");
    return GetNodeWithAttriWStr(true, L"sf:page-start", L"sf:page-index", ConvertIntToWstring(pageIndex, 10)) + section;
}

std::wstring CPaegsTextHelper::GetHyperLineElements(int kind, const std::wstring& address,
                                                    const std::wstring& content) const
{
    // One escaping pass covers the attribute: it writes '"' as "&quot;" already.
    std::wstring target;
    ConvertSpecialChar(address, target);
    if (kind == 2) target = L"mailto:" + target + L"?subject=email%20subject";
    std::wstring link = GetNodeWithAttriWStr(false, L"sf:link", L"href", target);
    CombineWStr(link, content, L"</");
    return link;
}

std::wstring CPaegsTextHelper::GetTextBoxLayoutElements(const std::wstring& content,
                                                        const std::wstring& layoutStyle) const
{
    std::wstring text = GetNodeWithAttriWStr(false, L"sf:text", L"sf:layoutstyle", layoutStyle);
    CombineWStr(text, content, L"</");
    return text;
}

std::wstring CPaegsTextHelper::GetPageGroupElements(int page, const std::wstring& content) const
{
    std::wstring group = GetNodeWithAttriWStr(false, L"sl:page-group", L"sl:page", ConvertIntToWstring(page, 10));
    CombineWStr(group, content, L"</");
    return group;
}

std::wstring CPaegsTextHelper::GetTextBoxElements(float x, float y, float w, float h, float pathW, float pathH,
                                                  const std::wstring& content, bool isGraphic,
                                                  const std::wstring& path, const std::wstring& styleId, int order,
                                                  float angle) const
{
    std::wstring geometry = angle > 0.0f && !isGraphic
                                ? GetNodeWithAttriWStr(false, L"sf:geometry", L"sf:angle", ConvertValueToWStrByWStream(angle))
                                : CreateNodeWStr(L"sf:geometry");
    CombineWStr(geometry,
                nsIWork::GeometryChildren(ConvertIntToWstring(nsPagesWriter::TruncateToInt(w), 10),
                                          ConvertIntToWstring(nsPagesWriter::TruncateToInt(h), 10),
                                          ConvertValueToWStrByWStream(w), ConvertValueToWStrByWStream(h),
                                          ConvertValueToWStrByWStream(x), ConvertValueToWStrByWStream(y)),
                L"</");

    const std::wstring style = GetNodeWithContentWStr(
        L"sf:style", GetNodeWithAttriWStr(true, L"sf:graphic-style-ref", L"sfa:IDREF", isGraphic ? styleId : L"textbox-style-1"));

    const std::wstring pathData = isGraphic ? path : nsIWork::TextBoxFramePath(pathW, pathH);
    const std::wstring bezier = GetNodeWithContentWStr(
        L"sf:path",
        GetNodeWithContentWStr(L"sf:bezier-path", GetNodeWithAttriWStr(true, L"sf:bezier", L"sfa:path", pathData)));

    std::wstring shape = GetNodeWithAttriWStr(false, L"sf:drawable-shape", L"sfa:sfclass", L"shape", L"sl:order",
                                              ConvertIntToWstring(order, 10));
    CombineWStr(shape, geometry + style + bezier + content, L"</");
    return shape;
}

std::wstring CPaegsTextHelper::GetSpaceStr(int n) const { return n > 0 ? std::wstring(static_cast<size_t>(n), L' ') : std::wstring(); }

std::wstring CPaegsTextHelper::GetTabStr(float width) const { return width > 0.0f ? L"<sf:tab />" : std::wstring(); }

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
        return GetTextSpanElement(charStyle, text + spaces) + GetTextSpanElement(spaceStyle, tab);
    }
    return GetTextSpanElement(charStyle, text + spaces + tab);
}
