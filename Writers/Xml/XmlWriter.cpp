#include "Writers/Xml/XmlWriter.h"

#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/XmlEscape.h"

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
    out += L'<';
    out += name;
    m_open.push_back(name);
    m_startTagOpen = true;
}

void CXmlWriter::attribute(const std::wstring& name, const std::wstring& value)
{
    // An attribute after content would be malformed; such a call is dropped rather than written.
    if (!m_startTagOpen) return;
    ConvertSpecialChar(value, m_escaped);
    out += L' ';
    out += name;
    out += L"=\"";
    out += m_escaped;
    out += L'"';
}

void CXmlWriter::attribute(const std::wstring& name, long value) { attribute(name, ConvertLongToWstring(value, 10)); }

void CXmlWriter::text(const std::wstring& content)
{
    endStartTag();
    ConvertSpecialChar(content, m_escaped);
    out += m_escaped;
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
        out += L"</";
        out += m_open.back();
        out += L'>';
    }
    m_open.pop_back();
}

const std::wstring& CXmlWriter::finish()
{
    while (!m_open.empty()) close();
    return out;
}

}  // namespace nsWriters
