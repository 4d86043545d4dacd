/*
 * Decides where links lead: external addresses become prefixed, escaped relationship targets, and
 * page numbers become slide numbers. The usability check and the written target both go through
 * UnescapedTarget, so what is checked is what is written, before escaping. CSlideJumps needs Reset
 * before SlideOf can find a slide; until then the count is zero and each lookup yields 0.
 */
#include "PptxLib/SlideLinks.h"

#include <cwchar>

#include "Common/CommonFunction/XmlEscape.h"
#include "Writers/Ooxml/Relationships.h"

namespace PptxWriter {
namespace {

bool HasPrefix(const std::wstring& text, const wchar_t* prefix)
{
    const size_t n = std::wcslen(prefix);
    return text.size() >= 8 && text.compare(0, n, prefix) == 0;
}

std::wstring UnescapedTarget(int kind, const std::wstring& address)
{
    if (kind == 1) {
        if (HasPrefix(address, L"http://") || HasPrefix(address, L"https://")) return address;
        return L"http://" + address;
    }
    if (HasPrefix(address, L"mailto:")) return address;
    return L"mailto:" + address;
}

}  // namespace

void CSlideJumps::Reset(int slideCount, const std::vector<int>& selectedPages)
{
    m_slideCount = slideCount > 0 ? slideCount : 0;
    m_pageToSlide.clear();
    // emplace keeps the first slide of a page listed twice: with 3 slides and pages {5, 8, 5},
    // page 5 stays on slide 1.
    for (size_t i = 0; i < selectedPages.size() && static_cast<int>(i) < m_slideCount; ++i)
        m_pageToSlide.emplace(selectedPages[i], static_cast<int>(i) + 1);
}

int CSlideJumps::SlideOf(const std::wstring& pageText) const
{
    // Nine digits at most, so the sum below cannot overflow a 32-bit int.
    if (pageText.empty() || pageText.size() > 9) return 0;
    int page = 0;
    for (wchar_t c : pageText) {
        if (c < L'0' || c > L'9') return 0;
        page = page * 10 + static_cast<int>(c - L'0');
    }
    if (page <= 0) return 0;
    if (m_pageToSlide.empty()) return page <= m_slideCount ? page : 0;
    const auto it = m_pageToSlide.find(page);
    return it == m_pageToSlide.end() ? 0 : it->second;
}

bool IsUsableExternalLink(int kind, const std::wstring& address)
{
    if ((kind != 1 && kind != 2) || address.empty()) return false;
    return nsWriters::IsAllowedLinkUri(UnescapedTarget(kind, address));
}

std::wstring PreparedLinkTarget(int kind, const std::wstring& address)
{
    std::wstring escaped;
    ConvertSpecialChar(UnescapedTarget(kind, address), escaped);
    return escaped;
}

}  // namespace PptxWriter
