// The markup of one page: its sections as text runs with bold, italic and link elements, target
// anchors for the page links that point here, and its images between the sections.
#include "EpubLib/HtmlPageWriter.h"

#include <cstdint>
#include <cwctype>

#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/StringConvert.h"
#include "EpubLib/HtmlImages.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Characters from here up (CJK and the like) are written without a space where two lines join.
constexpr wchar_t kLastSpacedChar = 0x2E7F;

// Whether a web address names a host a reader can parse: "scheme://", then an optional "user@", a
// host of ASCII letters, digits, '-' and '.' (or a bracketed IPv6 address) and an optional ":port".
// Link annotations hold arbitrary text; an element pointing at an unparsable address makes the book
// invalid, so such a link is left out and its words kept.
bool ReadableWebAddress(const std::wstring& address) {
    const size_t scheme = address.find(L"://");
    if (scheme == std::wstring::npos || scheme == 0) return false;
    size_t end = address.find_first_of(L"/?#", scheme + 3);
    if (end == std::wstring::npos) end = address.size();
    std::wstring authority = address.substr(scheme + 3, end - scheme - 3);
    const size_t at = authority.rfind(L'@');
    if (at != std::wstring::npos) authority.erase(0, at + 1);
    if (!authority.empty() && authority.front() == L'[') {
        const size_t close = authority.find(L']');
        if (close == std::wstring::npos || close == 1) return false;
        for (size_t i = 1; i < close; ++i) {
            const wchar_t c = authority[i];
            if (!(std::iswxdigit(c) || c == L':' || c == L'.') || c > 0x7F) return false;
        }
        authority.erase(0, close + 1);
        return authority.empty() || authority.front() == L':';
    }
    const size_t colon = authority.find(L':');
    const std::wstring host = authority.substr(0, colon);
    if (host.empty()) return false;
    for (wchar_t c : host) {
        const bool ok = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                        c == L'-' || c == L'.';
        if (!ok) return false;
    }
    if (colon == std::wstring::npos) return true;
    for (size_t i = colon + 1; i < authority.size(); ++i) {
        if (authority[i] < L'0' || authority[i] > L'9') return false;
    }
    return true;
}

struct SectionWriter {
    SectionWriter(std::string& o, bool blank, std::list<nsPDFData::WexelLink*>& l)
        : out(o), addWhiteLine(blank), links(l) {}

    std::string& out;
    bool addWhiteLine;
    std::list<nsPDFData::WexelLink*>& links;

    bool bold = false;
    bool italic = false;
    int linkKind = 0;  // the open link element's kind, 0 when none is open
    std::wstring lastAddress;
    uint32_t lastBookmark = 0;

    void AppendText(const std::wstring& text) {
        std::string utf8;
        wstring_to_utf8string(text, utf8);
        out += CHtmlPageWriter::HtmlFilter(std::move(utf8));
    }
    void CloseStyles() {
        if (italic) out += "</i>";
        if (bold) out += "</b>";
    }
    void ReopenStyles() {
        if (bold) out += "<b>";
        if (italic) out += "<i>";
    }
    // Each target anchor is an element of its own, closed at once and written before the section's
    // first word opens a style or a link: an anchor that enclosed text would nest inside or around
    // a link or another anchor, which readers refuse.
    void WriteAnchors(const CTextLine& section) {
        const float bottom = section.m_layout.pos.y + section.m_layout.siz.sy;
        for (auto it = links.begin(); it != links.end();) {
            nsPDFData::WexelLink* link = *it;
            if (link != nullptr && link->m_fDestTop < bottom) {
                out += "<a id=\"C" + std::to_string(link->m_iBookmarkId) + "\"></a>";
                it = links.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Style(const CTextWord& word) {
        if (word.m_font.m_bBold == bold && word.m_font.m_bItalic == italic) return;
        CloseStyles();
        bold = word.m_font.m_bBold;
        italic = word.m_font.m_bItalic;
        ReopenStyles();
    }

    void OpenLink(const std::string& target) {
        out += "<a href=\"" + target + "\">";
    }

    void Link(const CTextWord& word) {
        const nsPDFData::CHyperLink& link = word.m_link;
        const bool web = link.m_iKind == nsPDFData::emLinkWeb && ReadableWebAddress(link.m_wstrAddress);
        if (web || link.m_iKind == nsPDFData::emLinkMail) {
            if (linkKind == link.m_iKind && link.m_wstrAddress == lastAddress) return;
            CloseStyles();
            if (linkKind != 0) out += "</a>";
            std::string target;
            wstring_to_utf8string(link.m_iKind == nsPDFData::emLinkMail ? L"mailto:" + link.m_wstrAddress : link.m_wstrAddress,
                                  target);
            OpenLink(CHtmlPageWriter::HtmlFilter(std::move(target)));
            ReopenStyles();
            linkKind = link.m_iKind;
            lastAddress = link.m_wstrAddress;
        } else if (link.m_iKind == nsPDFData::emLinkPage) {
            if (linkKind == nsPDFData::emLinkPage && link.m_nBookmarkId == lastBookmark) return;
            CloseStyles();
            if (linkKind != 0) out += "</a>";
            OpenLink("#C" + std::to_string(link.m_nBookmarkId));
            ReopenStyles();
            linkKind = nsPDFData::emLinkPage;
            lastBookmark = link.m_nBookmarkId;
        } else if (linkKind != 0) {
            CloseStyles();
            out += "</a>";
            ReopenStyles();
            linkKind = 0;
        }
    }

    // A space when the gap to the previous word is wide for that word's characters; a previous word
    // without characters gives no measure, so no space.
    static bool WideGap(const CTextWord& previous, const CTextWord& word) {
        const size_t chars = previous.m_wstrText.size();
        if (chars == 0) return false;
        const float prevWidth = previous.m_layout.siz.sx;
        const float gap = word.m_layout.pos.x - (previous.m_layout.pos.x + prevWidth);
        return gap > 0.3f * prevWidth / static_cast<float>(chars);
    }

    static bool Spaced(const std::wstring& text, bool last) {
        if (text.empty()) return true;
        return (last ? text.back() : text.front()) <= kLastSpacedChar;
    }

    void Write(const CTextLine& section) {
        bold = false;
        italic = false;
        out += "\t\t";
        WriteAnchors(section);
        const CTextWord* previous = nullptr;
        for (const CTextBase* lineBase : section.m_lstChildren) {
            if (lineBase == nullptr || lineBase->m_type != CTextBase::emLine) continue;
            const auto& words = static_cast<const CTextLine*>(lineBase)->m_lstWords;
            const CTextWord* lastOfLine = nullptr;
            for (const CTextBase* w : words) {
                if (w != nullptr && w->m_type == CTextBase::emWord) lastOfLine = static_cast<const CTextWord*>(w);
            }
            bool firstOfLine = true;
            for (const CTextBase* w : words) {
                if (w == nullptr || w->m_type != CTextBase::emWord) continue;
                const CTextWord& word = *static_cast<const CTextWord*>(w);
                if (previous != nullptr) {
                    if (firstOfLine) {
                        if (Spaced(previous->m_wstrText, true) && Spaced(word.m_wstrText, false)) out += ' ';
                        out += ' ';
                    } else if (&word == lastOfLine || WideGap(*previous, word)) {
                        out += ' ';
                    }
                }
                Style(word);
                Link(word);
                AppendText(word.m_wstrText);
                previous = &word;
                firstOfLine = false;
            }
        }
        CloseStyles();
        bold = false;
        italic = false;
        if (linkKind != 0) out += "</a>";
        linkKind = 0;
        out += addWhiteLine ? "<br/>\n<br/>\n" : "<br/>\n";
    }
};

}  // namespace

std::string CHtmlPageWriter::WritePage(const nsPDFData::CTextPage* page, int& imageCount, bool writeHead,
                                       bool writeEnd, bool addWhiteLine, const std::wstring& imageDir) {
    std::string out;
    if (writeHead) out += writeFileStart();
    if (page != nullptr) {
        // The page lends its incoming-link list to this writer, which hands the links back to the
        // reader through it: placed ones leave it, the others move on to the next page.
        auto& links = const_cast<std::list<nsPDFData::WexelLink*>&>(page->m_lstLinks);
        // Table images follow the page's sorted images; placing walks all of them in top-edge order.
        std::list<nsPDFData::CImage*> images;
        for (nsPDFData::CImage* image : page->m_lstImages) {
            if (image != nullptr) images.push_back(image);
        }
        images.sort([](const nsPDFData::CImage* a, const nsPDFData::CImage* b) {
            return a->m_layout.pos.y < b->m_layout.pos.y;
        });

        if (page->m_lstTexts.empty()) {
            nsEPubMarkup::PlaceImages(nsPDFData::CLayout(10000.0f, 10000.0f, 100.0f, 100.0f), 0.0f, images, imageDir,
                                      imageCount, out);
        } else {
            SectionWriter writer{out, addWhiteLine, links};
            for (const CTextBase* flowBase : page->m_lstTexts) {
                if (flowBase == nullptr || flowBase->m_type != CTextBase::emFlow) continue;
                const auto* flow = static_cast<const CTextLine*>(flowBase);
                if (flow->m_bBlank) continue;
                for (const CTextBase* blockBase : flow->m_lstChildren) {
                    if (blockBase == nullptr || blockBase->m_type != CTextBase::emBlock) continue;
                    for (const CTextBase* child : static_cast<const CTextLine*>(blockBase)->m_lstChildren) {
                        if (child == nullptr || child->m_type != CTextBase::emSection) continue;
                        const auto* section = static_cast<const CTextLine*>(child);
                        if (section->m_lstChildren.empty()) continue;
                        nsEPubMarkup::PlaceImagesBeforeSection(section->m_layout, images, imageDir, imageCount, out);
                        writer.Write(*section);
                    }
                }
            }
        }

        for (nsPDFData::WexelLink* link : links) {
            if (link == nullptr) continue;
            ++link->m_iTargetPage;
            link->m_fDestTop = -100.0f;
        }

        // Art that ends on the page's bottom edge (full-page pictures, rounding in the capture) is
        // still on the page.
        const float width = page->m_layout.siz.sx;
        const float height = page->m_layout.siz.sy;
        nsEPubMarkup::PlaceImages(nsPDFData::CLayout(0.0f, height, width, 10.0f), 0.5f, images, imageDir, imageCount,
                                  out);
    }
    if (writeEnd) out += writeFileEnd();
    return out;
}
