#pragma once
// Links of a PDF page: extraction of the page's link annotations into page links (WexelLink),
// binding them to the words, text boxes and images they cover, and the reader's per-target-page
// link lists through which a page learns the links that point at it.
//
// The reader owns one CDocumentLinks per open document. For each captured page it calls SetLinks
// (after the analysis passes, before the destination's layout pass) and then AppendIncomingLinks
// to give the page the links that target it. Everything except GetLinks/SetLinks is pure page-model
// code and works on hand-built pages.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"

struct fz_context;
struct fz_page;

namespace nsCapture {

using nsPDFData::ELinkKind;
using nsPDFData::emLinkMail;
using nsPDFData::emLinkNone;
using nsPDFData::emLinkPage;
using nsPDFData::emLinkWeb;

// One list of page links per page of the document (index = target page - 1). The lists own
// their links.
using LinkLists = std::vector<std::list<nsPDFData::WexelLink*>>;

// The link state of one open document: the filed page links and the bookmark counter.
// Pages only refer to the links, so pages may be freed before or after this state.
class CDocumentLinks {
public:
    CDocumentLinks() = default;
    ~CDocumentLinks() { Close(); }
    CDocumentLinks(const CDocumentLinks&) = delete;
    CDocumentLinks& operator=(const CDocumentLinks&) = delete;

    // A document was opened: frees earlier links, makes one empty list per page (a negative
    // count gives none) and restarts bookmark ids at 1.
    void Open(int pageCount);
    // The document was closed: frees every link and leaves no list.
    void Close();

    LinkLists m_vecLinks;              // filed page links by target page (owned)
    uint32_t m_nNextBookmarkId = 1;    // id the next bound page link receives; never 0
};

// Turns the address of a web link annotation into a link kind and the address the writers use.
// Returns false when the link is unusable: the address contains a space, '"' or '<'.
// "mailto:" at the start (any case) gives a mail link with the text after it; everything else is a
// web link: "http://", "https://" or "ftp://" at the start of an address of 8 or more characters keeps it;
// otherwise the text from the first "http://" (else the first "https://") on, else the address
// with "http://" in front. An address of fewer than 8 characters always gets "http://" in front.
bool NormaliseLinkAddress(const std::wstring& uri, int32_t& kind, std::wstring& address);

// The text of a PDF string as the writers need it: UTF-16 with its byte-order mark, UTF-8 (with or
// without a byte-order mark), or else one character per byte (Latin-1). Stops at a zero character.
std::wstring DecodePdfLinkString(const char* bytes, size_t length);

// Appends to links one new WexelLink per usable link annotation of the engine page, in the
// page's annotation order: web and mail links (URI actions) and page links (destinations and GoTo
// actions that resolve to a page of the document). Launch, GoToR, Named and other actions are
// ignored; so is an annotation the engine cannot read. A page that is not a PDF page has no links.
// The caller owns the new links.
void GetLinks(fz_context* ctx, fz_page* enginePage, std::list<nsPDFData::WexelLink*>& links);

// Binds the links extracted from one page to that page, then files or frees them; links is empty
// afterwards.
// - A page link whose target is not a page of the document (outside 1..lists.size()) is freed
//   first: nothing could ever carry its bookmark.
// - Words of the text tree (flows, their blocks, the blocks' lines) and the words held directly by
//   text boxes get the kind and address of every link that covers them (over half of the word
//   inside the link area, across and down); a page link also gives its bookmark id, drawn from
//   nextBookmarkId when its first word binds.
// - A page link whose anchor was filed ahead (ReserveBackwardLinks) binds with that anchor's id and
//   is not filed again.
// - Images lying inside a link that bound no word get its kind and address (no bookmark id).
// - Page links that received a bookmark id are appended to the list of their target page; every
//   other link is freed, so no bookmark with id 0 ever reaches a writer.
void BindLinks(nsPDFData::CTextPage* page, std::list<nsPDFData::WexelLink*>& links, LinkLists& lists,
               uint32_t& nextBookmarkId);

// Files ahead of the page reads an anchor for every page link of sourcePage (1-based) that points at an
// earlier page: a page places its anchors when it is read, which for such a target is before the
// page holding the link. The anchor is a link carrying a fresh bookmark id and no bound word, filed in
// its target page's list; one already filed there for the same destination top is shared. Every link
// of the list is freed; the list is empty afterwards. Links to the same or a later page need nothing.
void ReserveBackwardLinks(int sourcePage, std::list<nsPDFData::WexelLink*>& links, LinkLists& lists,
                          uint32_t& nextBookmarkId);

// GetLinks then BindLinks: the link-binding step of a page read.
void SetLinks(fz_context* ctx, fz_page* enginePage, nsPDFData::CTextPage* page, LinkLists& lists,
              uint32_t& nextBookmarkId);

// Appends to pageLinks every filed link whose current target is pageNum (1-based): links found on
// this page or on pages read before it, and links a writer moved on to this page from an earlier
// one (they stay in the list they were filed in). The page only refers to them.
void AppendIncomingLinks(const LinkLists& lists, int pageNum, std::list<nsPDFData::WexelLink*>& pageLinks);

// Frees every link of the list and empties it.
void FreeLinks(std::list<nsPDFData::WexelLink*>& links);

}  // namespace nsCapture
