#pragma once
// Link targets of a slide: which links may become relationships, the target text written for them,
// and the mapping of a page jump onto the slide that shows the page.

#include <string>
#include <unordered_map>
#include <vector>

#include "Common/BaseData/Geometry.h"

namespace PptxWriter {

// Pages converted in this job, in slide order: page -> 1-based slide. With no list given, the
// conversion is taken to cover pages 1..slideCount in order.
class CSlideJumps {
public:
    void Reset(int slideCount, const std::vector<int>& selectedPages);
    // Slide that shows the page given as decimal text, or 0 when the page was not converted.
    int SlideOf(const std::wstring& pageText) const;

    int m_slideCount = 0;
    std::unordered_map<int, int> m_pageToSlide;  // empty: page k is slide k
};

// True for a web (1) or mail (2) link with an address whose written target uses http, https, ftp
// or mailto. Any other kind, or an empty address, is no link.
bool IsUsableExternalLink(int kind, const std::wstring& address);

// The relationship target of a web or mail link, escaped for an attribute: "http://" in front of a
// web address that does not start with "http://" or "https://", "mailto:" in front of a mail address.
std::wstring PreparedLinkTarget(int kind, const std::wstring& address);

}  // namespace PptxWriter
