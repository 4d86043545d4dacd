#pragma once
// The string builders of the iWork '09 XML writers (Pages, Numbers, Keynote). Documents are built
// as wide strings, each element with its content in one call (nsWriters::Element, or
// GetNodeWithContentWStr here) once that content is made. The builders are a layer over the writer
// core's serialisation (Writers/Xml/XmlMarkup.h) and escape nothing: every caller passes page text
// through ConvertSpecialChar (or nsWriters::EscapedText) before it gets here.
//
//   CXmlBuilder x;
//   x.GetNodeWithAttriWStr(true, L"sf:tabstop", L"sf:pos", L"36");  // <sf:tabstop sf:pos="36"/>
//   x.GetNodeWithContentWStr(L"sf:p", L"text");                     // <sf:p>text</sf:p>
// CombineWStr, the older insertion into an element made empty, puts text before the first marker.

#include <cstdint>
#include <random>
#include <string>

namespace nsIWork {

// "%g" with six significant digits, whatever the process locale: "." as the decimal point, no
// grouping, the exponent form with at least two digits below 1e-4 and from 1e6 on ("1e+06",
// "1e-05"), "-0" for negative zero. A value that is not finite is written "0", so no reader
// meets "nan" or "inf".
std::wstring FormatFloat(double value);

class CXmlBuilder {
public:
    // <?xml version="1.0" ?>, with no encoding and no line feed.
    std::wstring GetXmlHeadInfoWStr() const;
    // <name></name>
    std::wstring CreateNodeWStr(const std::wstring& name) const;
    // <name/>
    std::wstring CreateSubNodeWStr(const std::wstring& name) const;
    // ' name="value"' (one leading blank).
    std::wstring CreateAttriWStr(const std::wstring& name, const std::wstring& value) const;
    // "<" name attributes, then "/>" when empty, else "></" name ">".
    std::wstring GetNode(bool empty, const std::wstring& name, const std::wstring& attributes) const;
    std::wstring GetNodeWithAttriWStr(bool empty, const std::wstring& name, const std::wstring& attr,
                                      const std::wstring& value) const;
    std::wstring GetNodeWithAttriWStr(bool empty, const std::wstring& name, const std::wstring& attr1,
                                      const std::wstring& value1, const std::wstring& attr2,
                                      const std::wstring& value2) const;
    std::wstring GetNodeWithAttriWStr(bool empty, const std::wstring& name, const std::wstring& attr1,
                                      const std::wstring& value1, const std::wstring& attr2,
                                      const std::wstring& value2, const std::wstring& attr3,
                                      const std::wstring& value3) const;
    // The first count pairs of the two arrays, in order; none for a count of 0 or less.
    std::wstring GetNodeWithAttriWStr(bool empty, int count, const std::wstring& name, const std::wstring* attrs,
                                      const std::wstring* values) const;
    // <name>content</name>
    std::wstring GetNodeWithContentWStr(const std::wstring& name, const std::wstring& content) const;
    // Whether the marker occurs; position receives its first index (std::wstring::npos when not).
    bool CanCombineWStr(const std::wstring& text, const std::wstring& marker, unsigned long& position) const;
    // Inserts before the first occurrence of the marker; leaves the text alone when there is none.
    // Callers insert into an element that holds nothing yet, whose only "</" is its own end tag.
    void CombineWStr(std::wstring& text, const std::wstring& insertion, const std::wstring& marker) const;
    std::wstring ConvertValueToWStrByWStream(float value) const;
    std::wstring ConvertValueToWStrByWStream(int value) const;

    // Text markup every writer family writes alike; the content is already markup.
    // <sf:span sf:style="style">content</sf:span>
    std::wstring GetTextSpanElement(const std::wstring& style, const std::wstring& content) const;
    // <sf:p sf:style="style">content</sf:p>
    std::wstring GetParagraphElement(const std::wstring& style, const std::wstring& content) const;
    // <sf:br/>
    std::wstring GetBrElements() const;
};

// Identifiers of 32 upper-case hexadecimal digits, each digit equally likely. Each writer family
// owns one source, seeded once, on first use, from the clock and the system's random device, so no
// other code in the process (a call of srand, another family) changes its sequence.
class CIdentifierSource {
public:
    std::wstring Next();
    // Restarts the sequence from a fixed seed, for repeatable tests.
    void Seed(uint64_t seed);

private:
    std::mt19937_64 m_engine;
    bool m_seeded = false;
};

}  // namespace nsIWork

namespace nsIWork {

// A writer family's builder: the shared operations plus identifiers from the family's own source.
// Each family declares its helper as `class CXmlHelper : public CFamilyXmlHelper<CXmlHelper> {};`,
// which gives it a source of its own (one static per instantiation).
template <class Family>
class CFamilyXmlHelper : public CXmlBuilder {
public:
    std::wstring GetRandNumWString() { return Identifiers().Next(); }
    // Fixes the family's sequence, for repeatable tests.
    static void SeedIdentifiers(uint64_t seed) { Identifiers().Seed(seed); }

private:
    // Drawn on the conversion worker thread only.
    static CIdentifierSource& Identifiers()
    {
        static CIdentifierSource source;
        return source;
    }
};

}  // namespace nsIWork
