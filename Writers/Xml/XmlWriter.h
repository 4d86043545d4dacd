#pragma once
// Builds XML text element by element for the parts whose exact bytes are free, on the shared
// serialisation (XmlMarkup.h): names are used as given, attribute values and text always take the
// escaped forms, so no text from a page can end an element or leave a character XML does not allow.
//
//   CXmlWriter x;  x.declaration();  x.open(L"Types");  x.attribute(L"xmlns", ns);
//   x.open(L"Default"); x.attribute(L"Extension", L"xml"); x.close();   // <Default Extension="xml"/>
//   x.close();  x.text() ...
// An element with neither children nor text is closed as "<name/>".

#include <string>
#include <vector>

namespace nsWriters {

class CXmlWriter {
public:
    // <?xml version="1.0" encoding="UTF-8" standalone="yes"?> and a line feed.
    void declaration();
    // Starts an element; its attributes may follow until the first child, text or close.
    void open(const std::wstring& name);
    void attribute(const std::wstring& name, const std::wstring& value);
    void attribute(const std::wstring& name, long value);
    // Escaped character content.
    void text(const std::wstring& content);
    // Markup already made elsewhere (a fixed fragment), written as it stands.
    void raw(const std::wstring& markup);
    // Closes the innermost open element.
    void close();
    // Closes every element still open and returns the text.
    const std::wstring& finish();

    std::wstring out;

private:
    void endStartTag();

    std::vector<std::wstring> m_open;  // names of the open elements, outermost first
    bool m_startTagOpen = false;       // "<name ..." written, ">" not yet
    std::wstring m_escaped;            // scratch for the sanitiser
};

}  // namespace nsWriters
