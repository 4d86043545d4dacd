// Link binding, address normalisation and the per-document link lists: page-model code only.

#include "PdfCapture/Links/LinkFilter.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/PageGeometry.h"
#include "Common/BaseData/Graphics.h"
#include "Common/CommonFunction/StringConvert.h"
#include "Common/CommonFunction/Utf8Scan.h"

namespace nsCapture {

using nsPDFData::CImage;
using nsPDFData::CTextBase;
using nsPDFData::CTextBox;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;
using nsPDFData::WexelLink;

namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.compare(0, std::char_traits<wchar_t>::length(prefix), prefix) == 0;
}

// Scheme names are case-insensitive; only ASCII letters fold.
bool StartsWithAsciiNoCase(const std::wstring& text, const wchar_t* prefix) {
    size_t i = 0;
    for (; prefix[i] != L'\0'; ++i) {
        if (i >= text.size()) {
            return false;
        }
        wchar_t c = text[i];
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool IsValidUtf8(const unsigned char* p, const unsigned char* end) {
    while (p < end) {
        bool valid = false;
        p += nsUtf8Scan::SequenceLength(p, end, valid);
        if (!valid) {
            return false;
        }
    }
    return true;
}

std::wstring DecodeUtf16(const unsigned char* p, size_t length, bool bigEndian) {
    std::wstring out;
    out.reserve(length / 2);
    auto unit = [&](size_t i) -> uint32_t {
        return bigEndian ? (uint32_t{p[i]} << 8 | p[i + 1]) : (uint32_t{p[i + 1]} << 8 | p[i]);
    };
    for (size_t i = 0; i + 1 < length; i += 2) {
        uint32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < length) {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (c == 0) {
            break;
        }
        out.push_back(c >= 0xD800 && c <= 0xDFFF ? L'\uFFFD' : static_cast<wchar_t>(c));
    }
    return out;
}

// A link covers a word that lies over half inside it, across and down. Link areas are often drawn
// to the address alone while the word carries the brackets or the full stop around it
// ("<http://...>."), or lower than the glyph boxes, which reach the font's full ascent and descent:
// such words are still what the link is over.
bool LinkCoversWord(const nsPDFData::CLayout& link, const nsPDFData::CLayout& word) {
    using nsPageGeometry::BottomOf;
    using nsPageGeometry::RightOf;
    const float across = std::min(RightOf(link), RightOf(word)) - std::max(link.pos.x, word.pos.x);
    const float down = std::min(BottomOf(link), BottomOf(word)) - std::max(link.pos.y, word.pos.y);
    return across > 0.5f * word.siz.sx && down > 0.5f * word.siz.sy;
}

// The words directly in the list that the link covers get its kind, address and, for a page link,
// its bookmark id (drawn on the first word).
void BindWords(std::list<CTextBase*>& words, WexelLink& link, uint32_t& nextBookmarkId) {
    for (CTextBase* base : words) {
        if (base == nullptr || base->m_type != CTextBase::emWord) {
            continue;
        }
        auto* word = static_cast<CTextWord*>(base);
        if (!LinkCoversWord(link.m_layout, word->m_layout)) {
            continue;
        }
        word->m_link.m_iKind = link.m_iKind;
        word->m_link.m_wstrAddress = link.m_wstrAddress;
        if (link.m_iKind == emLinkPage) {
            if (link.m_iBookmarkId == 0) {
                link.m_iBookmarkId = static_cast<int32_t>(nextBookmarkId++);
            }
            word->m_link.m_nBookmarkId = static_cast<uint32_t>(link.m_iBookmarkId);
        }
        link.m_bBound = true;
    }
}

// Lines of the captured text tree: page texts are flows, their children blocks, theirs lines.
void BindTextTree(CTextPage& page, WexelLink& link, uint32_t& nextBookmarkId) {
    for (CTextBase* flowBase : page.m_lstTexts) {
        auto* flow = dynamic_cast<CTextLine*>(flowBase);
        if (flow == nullptr) {
            continue;
        }
        for (CTextBase* blockBase : flow->m_lstChildren) {
            auto* block = dynamic_cast<CTextLine*>(blockBase);
            if (block == nullptr) {
                continue;
            }
            for (CTextBase* lineBase : block->m_lstChildren) {
                auto* line = dynamic_cast<CTextLine*>(lineBase);
                if (line != nullptr && nsPageGeometry::HasCommonRect(line->m_layout, link.m_layout)) {
                    BindWords(line->m_lstWords, link, nextBookmarkId);
                }
            }
        }
    }
}

// Capture puts rotated text into boxes holding one line; only the content's own words count.
void BindTextBoxes(CTextPage& page, WexelLink& link, uint32_t& nextBookmarkId) {
    for (CTextBox* box : page.m_vecTextBoxes) {
        if (box == nullptr || box->m_pContent == nullptr ||
            !nsPageGeometry::HasCommonRect(box->m_pContent->m_layout, link.m_layout)) {
            continue;
        }
        if (auto* content = dynamic_cast<CTextLine*>(box->m_pContent)) {
            BindWords(content->m_lstWords, link, nextBookmarkId);
        }
    }
}

void BindImages(CTextPage& page, const WexelLink& link) {
    for (CImage* image : page.m_lstImages) {
        if (image != nullptr && nsPageGeometry::ContainRect(link.m_layout, image->m_layout)) {
            image->m_link.m_iKind = link.m_iKind;
            image->m_link.m_wstrAddress = link.m_wstrAddress;
        }
    }
}

bool TargetInRange(const WexelLink& link, const LinkLists& lists) {
    return link.m_iTargetPage >= 1 && static_cast<size_t>(link.m_iTargetPage) <= lists.size();
}

// The anchor filed ahead for the page link's target page and destination, or null. Such an anchor
// bound no word; a writer may have moved it on to a later page, but it stays in the list it was filed in.
const WexelLink* FindReservedAnchor(const LinkLists& lists, const WexelLink& link) {
    if (!TargetInRange(link, lists)) {
        return nullptr;
    }
    for (const WexelLink* filed : lists[static_cast<size_t>(link.m_iTargetPage - 1)]) {
        if (filed != nullptr && !filed->m_bBound && filed->m_iBookmarkId != 0 && filed->m_fDestTop == link.m_fDestTop) {
            return filed;
        }
    }
    return nullptr;
}

}  // namespace

void CDocumentLinks::Open(int pageCount) {
    Close();
    m_vecLinks.resize(pageCount > 0 ? static_cast<size_t>(pageCount) : 0);
    m_nNextBookmarkId = 1;
}

void CDocumentLinks::Close() {
    for (auto& list : m_vecLinks) {
        FreeLinks(list);
    }
    m_vecLinks.clear();
    m_nNextBookmarkId = 1;
}

bool NormaliseLinkAddress(const std::wstring& uri, int32_t& kind, std::wstring& address) {
    // A space cannot stand in an address and often marks text that is no address at all; '"' and
    // '<' would break out of the attribute or element the address is written into. A "%" is the
    // ordinary percent-encoding of an address and stays.
    if (uri.find_first_of(L" \"<") != std::wstring::npos) {
        return false;
    }
    if (StartsWithAsciiNoCase(uri, L"mailto:")) {
        kind = emLinkMail;
        address = uri.substr(7);
        return true;
    }
    kind = emLinkWeb;
    if (uri.size() < 8) {
        address = L"http://" + uri;
        return true;
    }
    // An ftp address names its own scheme: "http://" in front would reach nothing.
    if (StartsWith(uri, L"http://") || StartsWith(uri, L"https://") || StartsWithAsciiNoCase(uri, L"ftp://")) {
        address = uri;
        return true;
    }
    size_t from = uri.find(L"http://");
    if (from == std::wstring::npos) {
        from = uri.find(L"https://");
    }
    address = from != std::wstring::npos ? uri.substr(from) : L"http://" + uri;
    return true;
}

std::wstring DecodePdfLinkString(const char* bytes, size_t length) {
    if (bytes == nullptr) {
        return {};
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    if (length >= 2 && ((p[0] == 0xFE && p[1] == 0xFF) || (p[0] == 0xFF && p[1] == 0xFE))) {
        return DecodeUtf16(p + 2, length - 2, p[0] == 0xFE);
    }
    if (length >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        p += 3;
        length -= 3;
    }
    for (size_t i = 0; i < length; ++i) {
        if (p[i] == 0) {
            length = i;
            break;
        }
    }
    std::wstring out;
    if (IsValidUtf8(p, p + length)) {
        utf8string_to_wstring(std::string(reinterpret_cast<const char*>(p), length), out);
        return out;
    }
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        out.push_back(static_cast<wchar_t>(p[i]));
    }
    return out;
}

void BindLinks(CTextPage* page, std::list<WexelLink*>& links, LinkLists& lists, uint32_t& nextBookmarkId) {
    // Taking ownership first means every path below frees what it does not file.
    std::list<std::unique_ptr<WexelLink>> owned;
    for (WexelLink* link : links) {
        if (link != nullptr) {
            owned.emplace_back(link);
        }
    }
    links.clear();
    owned.remove_if([&](const std::unique_ptr<WexelLink>& link) {
        return link->m_iKind == emLinkPage && !TargetInRange(*link, lists);
    });

    // Links whose anchor was filed ahead take its id; the anchor stays the one filed.
    std::vector<const WexelLink*> reserved;
    for (auto& link : owned) {
        if (link->m_iKind != emLinkPage || link->m_iBookmarkId != 0) {
            continue;
        }
        if (const WexelLink* anchor = FindReservedAnchor(lists, *link)) {
            link->m_iBookmarkId = anchor->m_iBookmarkId;
            reserved.push_back(link.get());
        }
    }

    if (page != nullptr) {
        for (auto& link : owned) {
            BindTextTree(*page, *link, nextBookmarkId);
        }
        for (auto& link : owned) {
            BindTextBoxes(*page, *link, nextBookmarkId);
        }
        for (auto& link : owned) {
            if (!link->m_bBound) {
                BindImages(*page, *link);
            }
        }
    }

    for (auto& link : owned) {
        if (link->m_iKind == emLinkPage && link->m_iBookmarkId != 0 &&
            std::find(reserved.begin(), reserved.end(), link.get()) == reserved.end()) {
            lists[static_cast<size_t>(link->m_iTargetPage - 1)].push_back(link.release());
        }
    }
}

void ReserveBackwardLinks(int sourcePage, std::list<WexelLink*>& links, LinkLists& lists, uint32_t& nextBookmarkId) {
    std::list<std::unique_ptr<WexelLink>> owned;
    for (WexelLink* link : links) {
        if (link != nullptr) {
            owned.emplace_back(link);
        }
    }
    links.clear();
    for (auto& link : owned) {
        if (link->m_iKind != emLinkPage || !TargetInRange(*link, lists) || link->m_iTargetPage >= sourcePage ||
            FindReservedAnchor(lists, *link) != nullptr) {
            continue;
        }
        link->m_iBookmarkId = static_cast<int32_t>(nextBookmarkId++);
        lists[static_cast<size_t>(link->m_iTargetPage - 1)].push_back(link.release());
    }
}

void AppendIncomingLinks(const LinkLists& lists, int pageNum, std::list<WexelLink*>& pageLinks) {
    if (pageNum < 1) {
        return;
    }
    // A target only ever moves forward, so links for this page sit in its own list or earlier ones.
    const size_t last = std::min(lists.size(), static_cast<size_t>(pageNum));
    for (size_t i = 0; i < last; ++i) {
        for (WexelLink* link : lists[i]) {
            if (link != nullptr && link->m_iTargetPage == pageNum) {
                pageLinks.push_back(link);
            }
        }
    }
}

void FreeLinks(std::list<WexelLink*>& links) {
    for (WexelLink* link : links) {
        delete link;
    }
    links.clear();
}

}  // namespace nsCapture
