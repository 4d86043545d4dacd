/*
 * Gathers the largest page size of a document and writes the outer pieces of its XML.
 * SetMaxPageInfo has to see the pages before GetMaxPageInfoXmlStr is called, since that writes the
 * maxima as they stand; with no page recorded both are 0. The root element comes in two forms, an
 * open start tag or a complete element around a body, and a document needs just one of them.
 */
#include "PagesLib/PageInfoHelper.h"

#include "Common/CommonFunction/NumberFormat.h"
#include "Writers/Xml/XmlMarkup.h"

// The helper is made here because the methods that write XML dereference it without a check.
CPageInfoHelper::CPageInfoHelper() : m_pXmlHelper(std::make_unique<nsPagesWriter::CXmlHelper>()) {}

CPageInfoHelper::~CPageInfoHelper() = default;

void CPageInfoHelper::SetMaxPageInfo(float width, float height)
{
    // Width and height are compared separately: pages of 612 x 792 and 792 x 612 give 792 x 792.
    // Both maxima start at 0, so a negative size changes nothing.
    if (width >= m_fMaxPageWidth) m_fMaxPageWidth = width;
    if (height >= m_fMaxPageHeight) m_fMaxPageHeight = height;
}

float CPageInfoHelper::GetMaxPageWidth() const { return m_fMaxPageWidth; }

std::wstring CPageInfoHelper::GetDocumentStrLeakEndFlag() const
{
    // The namespaces of the iWork '09 vocabularies; readers match them exactly.
    return m_pXmlHelper->GetXmlHeadInfoWStr() +
           L"<sl:document sl:generator=\"slingshot\" sl:version=\"92008102400\""
           L" xmlns:sf=\"http://developer.apple.com/namespaces/sf\""
           L" xmlns:sfa=\"http://developer.apple.com/namespaces/sfa\""
           L" xmlns:sl=\"http://developer.apple.com/namespaces/sl\""
           L" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
}

std::wstring CPageInfoHelper::GetDocumentStr(const std::wstring& body) const
{
    // Names and values pair up by position, and the count of 6 must fit both arrays. The
    // namespaces, version and generator repeat those in GetDocumentStrLeakEndFlag, so change them
    // together; the different attribute order has no meaning in XML.
    static const std::wstring kNames[] = {L"xmlns:sfa", L"xmlns:sf", L"xmlns:xsi", L"xmlns:sl", L"sl:version",
                                          L"sl:generator"};
    static const std::wstring kValues[] = {L"http://developer.apple.com/namespaces/sfa",
                                           L"http://developer.apple.com/namespaces/sf",
                                           L"http://www.w3.org/2001/XMLSchema-instance",
                                           L"http://developer.apple.com/namespaces/sl",
                                           L"92008102400",
                                           L"slingshot"};
    return m_pXmlHelper->GetXmlHeadInfoWStr() +
           nsWriters::ElementWithAttributeText(L"sl:document", nsWriters::AttributeText(kNames, kValues, 6), body);
}

std::wstring CPageInfoHelper::GetMaxPageInfoXmlStr() const
{
    const nsPagesWriter::CXmlHelper& x = *m_pXmlHelper;
    // These two arrays are also paired by position, with the header and footer distances counted
    // among the six.
    static const std::wstring kSides[] = {L"sf:top", L"sf:left", L"sf:bottom", L"sf:right", L"sf:header",
                                          L"sf:footer"};
    static const std::wstring kZeros[] = {L"0", L"0", L"0", L"0", L"0", L"0"};
    return nsWriters::Element(L"sl:slprint-info",
                              {{L"sl:page-width", ConvertFloatToWstring(m_fMaxPageWidth)},
                               {L"sl:page-height", ConvertFloatToWstring(m_fMaxPageHeight)},
                               {L"sl:page-scale", L"1"}},
                              x.GetNodeWithAttriWStr(true, 6, L"sf:page-margins", kSides, kZeros));
}

std::wstring CPageInfoHelper::GetPublicationInfoStr() const
{
    const nsPagesWriter::CXmlHelper& x = *m_pXmlHelper;
    // One zero-valued number element is built once and placed in both properties.
    const std::wstring no = x.GetNodeWithAttriWStr(true, L"sl:number", L"sfa:number", L"0", L"sfa:type", L"c");
    return x.GetNodeWithContentWStr(L"sl:publication-info",
                                    x.GetNodeWithContentWStr(L"sl:kSFWPHasHeadersProperty", no) +
                                        x.GetNodeWithContentWStr(L"sl:kSFWPHasFootersProperty", no));
}
