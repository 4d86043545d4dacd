#pragma once
// The XML of Pages text and positioned shapes: runs, paragraphs, breaks, links, text storages of the
// body and of text boxes, the per-page body section, the drawable shape of a text box or a vector
// graphic, and the page group that holds a page's drawables. Every operation returns a new string
// and keeps no state; word text and link addresses are escaped here, once.

#include <string>

#include "Common/BaseData/DataTypes.h"
#include "PagesLib/XmlHelper.h"

namespace nsPDFData {
class CTextWord;
}

class CPaegsTextHelper : public nsPagesWriter::CXmlHelper {
public:
    // The measuring callback is stored for the layout code; nothing here measures.
    explicit CPaegsTextHelper(GetStringWidthFunc measure = nullptr);

    // An sf:text-storage of kind "textbox" or "body" on "SFSStylesheet-2", content in sf:text-body.
    std::wstring GetTextStorageElement(const std::wstring& content, bool isTextBox) const;
    // sf:page-start (0-based index), then the page's section ("section-style-0") and layout
    // ("layout-style-20") holding the content.
    std::wstring GetTextStoragePageStartElements(const std::wstring& content, int pageIndex) const;
    // An sf:link; kind 2 (mail) targets "mailto:" address "?subject=email%20subject", any other kind
    // the address itself. The address is escaped here.
    std::wstring GetHyperLineElements(int kind, const std::wstring& address, const std::wstring& content) const;
    // <sf:text sf:layoutstyle="layoutStyle">content</sf:text>
    std::wstring GetTextBoxLayoutElements(const std::wstring& content, const std::wstring& layoutStyle) const;
    // <sl:page-group sl:page="page">content</sl:page-group>, page counted from 1.
    std::wstring GetPageGroupElements(int page, const std::wstring& content) const;
    // An sf:drawable-shape: geometry (an angle above 0 only on a text box), style (styleId for a
    // graphic, "textbox-style-1" for a text box), the bezier path (path for a graphic, the
    // pathW x pathH rectangle for a text box), then the content.
    std::wstring GetTextBoxElements(float x, float y, float w, float h, float pathW, float pathH,
                                    const std::wstring& content, bool isGraphic, const std::wstring& path,
                                    const std::wstring& styleId, int order, float angle) const;

    // n blanks; none for n of 0 or less.
    std::wstring GetSpaceStr(int n) const;
    // "<sf:tab />" for a width above 0, else nothing.
    std::wstring GetTabStr(float width) const;
    // The runs of one word: its escaped text and trailing blanks in charStyle, and a following tab
    // in a run of spaceStyle when there is one (else in the same run). Blanks never get a run of
    // their own: readers drop white-space-only character data.
    std::wstring GetTextWordsStr(const nsPDFData::CTextWord* word, const std::wstring& charStyle,
                                 const std::wstring& spaceStyle) const;

    GetStringWidthFunc m_pGetStringWidthFunc = nullptr;
};
