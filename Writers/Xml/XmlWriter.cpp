/*
 * Writes XML into out while m_open remembers which elements still need an end and m_startTagOpen
 * whether the last start tag lacks its bracket. open leaves the tag unfinished so that attribute
 * can add to it; the next open, text or raw finishes it through endStartTag, and close turns a tag
 * still unfinished into an empty element. Writing to out directly bypasses this state.
 */
#include "Writers/Xml/XmlWriter.h"

#include "Common/CommonFunction/NumberFormat.h"
#include "Writers/Xml/XmlMarkup.h"

namespace nsWriters {

void CXmlWriter::declaration()
{
    out += L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
}

void CXmlWriter::endStartTag()
{
    if (!m_startTagOpen) return;
    out += L'>';
    m_startTagOpen = false;
}

void CXmlWriter::open(const std::wstring& name)
{
    endStartTag();
    AppendStartTag(out, name);
    m_open.push_back(name);
    m_startTagOpen = true;
}

void CXmlWriter::attribute(const std::wstring& name, const std::wstring& value)
{
    // An attribute after content would be malformed; such a call is dropped rather than written.
    if (!m_startTagOpen) return;
    AppendEscapedAttribute(out, name, value, m_escaped);
}

void CXmlWriter::attribute(const std::wstring& name, long value) { attribute(name, ConvertLongToWstring(value, 10)); }

void CXmlWriter::text(const std::wstring& content)
{
    // Happens for empty content too, so after text(L"") close writes a full end tag instead of the
    // short form.
    endStartTag();
    AppendEscapedText(out, content, m_escaped);
}

void CXmlWriter::raw(const std::wstring& markup)
{
    endStartTag();
    out += markup;
}

void CXmlWriter::close()
{
    if (m_open.empty()) return;
    if (m_startTagOpen) {
        out += L"/>";
        m_startTagOpen = false;
    } else {
        AppendEndTag(out, m_open.back());
    }
    m_open.pop_back();
}

const std::wstring& CXmlWriter::finish()
{
    while (!m_open.empty()) close();
    return out;
}

}  // namespace nsWriters
