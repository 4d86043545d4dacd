#pragma once
// String toolkit with which the table builders of the Word and presentation writers assemble their
// table XML: element and attribute texts, insertion before a marker, colour texts, border style
// names and questions about cells spanning several base cells. Every operation is a pure function of
// its arguments, so one helper may serve any number of tables on any thread.
//
// Composition pattern of the builders: an element with attributes is CreateSubNodeStr(name) with
// the attribute texts inserted before "/"; an element with children is CreateTableNodeStr(name)
// with the children inserted before "</".

#include <string>

class CTableHelper {
public:
    CTableHelper() = default;
    ~CTableHelper() = default;

    // "<name></name>".
    std::wstring CreateTableNodeStr(const std::wstring& name) const;
    // "<name />".
    std::wstring CreateSubNodeStr(const std::wstring& name) const;
    // name="value"; the name is used as given, a leading blank included.
    std::wstring CreateNodeAttribute(const std::wstring& name, const std::wstring& value) const;
    // name="value" with the value as a signed decimal integer.
    std::wstring CreateNodeAttribute(const std::wstring& name, int value) const;
    // text with insertion placed just before the first occurrence of marker; the empty string when
    // marker does not occur (callers rely on this to recognise a text that was never built).
    std::wstring SubNodeInsertNodeStr(const std::wstring& text, const std::wstring& insertion,
                                      const std::wstring& marker) const;
    // Replaces out with value in upper-case hexadecimal (a negative value as its 32-bit two's complement).
    void GetHexadecimal(int value, std::wstring& out) const;
    // Two upper-case hexadecimal digits of a colour component on 0..255, truncated toward zero.
    // Components outside 0..255 (or not numbers) are clamped, so a colour is always six digits.
    std::wstring GetHexColorWstring(float component) const;
    // Six upper-case hexadecimal digits, red first.
    std::wstring ConvertRGBColorToWstringForDocx(float red, float green, float blue) const;
    std::wstring ConvertRGBColorToWstring(float red, float green, float blue) const;
    // Border style name for a dash code: 1 dashSmallGap, 2 dotted, 3 dotDash, 4 dotDotDash, else single.
    std::wstring GetBorderTypeForDocx(int style) const;
    // Preset dash name for a dash code: 1 sysDash, 2 dot, 3 sysDashDot, 4 sysDashDotDot, else solid.
    std::wstring GetBorderTypeForPPTX(int style) const;
    // Sets rowsMerged when endRow > startRow and columnsMerged when endColumn > startColumn (a flag
    // is never cleared); returns whether either flag is set afterwards.
    bool IsMergeCell(bool& rowsMerged, bool& columnsMerged, int startRow, int endRow, int startColumn,
                     int endColumn) const;
    // Whether (row, column) is the top-left base cell of a cell starting at (startRow, startColumn).
    bool IsFirstCellInMerge(int startRow, int startColumn, int row, int column) const;
};
