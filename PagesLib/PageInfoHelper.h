#pragma once
// The fixed-shape pieces of a Pages document's "index.xml": the document start (declaration and
// the root's start tag, left open), the print information with the page size and margins, and the
// publication information. It also keeps the largest page width and height met in the document;
// the two maxima may come from different pages.

#include <memory>
#include <string>

#include "PagesLib/XmlHelper.h"

class CPageInfoHelper {
public:
    CPageInfoHelper();
    ~CPageInfoHelper();
    CPageInfoHelper(const CPageInfoHelper&) = delete;
    CPageInfoHelper& operator=(const CPageInfoHelper&) = delete;

    // Each maximum takes the new value when it is at least as large.
    void SetMaxPageInfo(float width, float height);
    float GetMaxPageWidth() const;
    // "<?xml version="1.0" ?><sl:document ...namespaces>" with no line feed; the caller closes it.
    std::wstring GetDocumentStrLeakEndFlag() const;
    // The whole document: the declaration and the sl:document root (namespaces sfa, sf, xsi, sl,
    // then version and generator) around the body.
    std::wstring GetDocumentStr(const std::wstring& body) const;
    // <sl:slprint-info> with the largest width and height and six zero margins.
    std::wstring GetMaxPageInfoXmlStr() const;
    // <sl:publication-info>: the document has neither headers nor footers.
    std::wstring GetPublicationInfoStr() const;

    std::unique_ptr<nsPagesWriter::CXmlHelper> m_pXmlHelper;
    float m_fMaxPageWidth = 0.0f;
    float m_fMaxPageHeight = 0.0f;
};
