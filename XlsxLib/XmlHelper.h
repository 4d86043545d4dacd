#pragma once
// The XML text builder of the spreadsheet writer from detected tables. It only concatenates: no
// indentation, no line breaks and no escaping. Text that may hold markup characters is escaped by the
// caller (ConvertSpecialChar) before it gets here. Stateless, so one instance serves any number of calls.

#include <string>

class CXmlHelper {
public:
    // The 55-character declaration, with nothing after it.
    std::wstring GetXmlHeadInfoWStr() const;
    // "<name></name>".
    std::wstring CreateNodeWStr(const std::wstring& name) const;
    // "<name/>".
    std::wstring CreateSubNodeWStr(const std::wstring& name) const;
    // ' name="value"', the value unchanged.
    std::wstring CreateAttriWStr(const std::wstring& name, const std::wstring& value) const;
    // "<name" attributes "/>" when selfClosing, else "<name" attributes "></name>".
    std::wstring GetNode(bool selfClosing, const std::wstring& name, const std::wstring& attributes) const;
    std::wstring GetNodeWithAttriWStr(bool selfClosing, const std::wstring& name, const std::wstring& a1,
                                      const std::wstring& v1) const;
    std::wstring GetNodeWithAttriWStr(bool selfClosing, const std::wstring& name, const std::wstring& a1,
                                      const std::wstring& v1, const std::wstring& a2, const std::wstring& v2) const;
    std::wstring GetNodeWithAttriWStr(bool selfClosing, const std::wstring& name, const std::wstring& a1,
                                      const std::wstring& v1, const std::wstring& a2, const std::wstring& v2,
                                      const std::wstring& a3, const std::wstring& v3) const;
    // count pairs from the two arrays, in index order; a count of 0 or less reads neither array.
    std::wstring GetNodeWithAttriWStr(bool selfClosing, int count, const std::wstring& name,
                                      const std::wstring* names, const std::wstring* values) const;
    // Start tag, content, end tag.
    std::wstring GetNodeWithContentWStr(const std::wstring& name, const std::wstring& content) const;
    // Inserts text just before the first marker in target; target stays as it is without a marker.
    void CombineWStr(std::wstring& target, const std::wstring& text, const std::wstring& marker) const;
    // Upper-case hexadecimal digits without prefix or leading zeros.
    void GetHexadecimal(int value, std::wstring& out) const;
    // Two upper-case digits of a colour component on 0..255, truncated; out-of-range components are
    // clamped (the colour rule every writer shares), so a colour is always six digits.
    std::wstring GetHexColorWstring(float component) const;
    // Six digits, red first, no alpha and no prefix.
    std::wstring ConvertRGBColorToWstring(float red, float green, float blue) const;
};
