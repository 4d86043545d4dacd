#pragma once
// The workbook-level parts both spreadsheet writers put into a package folder: content types,
// application properties, workbook relationships, workbook, the styles frame and the shared-string
// table. The writers differ in whitespace (one writes a line and tabs per element, the other none)
// and in what they put into the styles and the shared strings; everything else is this one form.

#include <cstdint>
#include <string>
#include <vector>

namespace nsXlsxPackage {

// The declaration every part starts with.
extern const wchar_t kXmlDeclaration[];

std::wstring ContentTypesXml(size_t sheetCount, bool indent);
std::wstring AppPropertiesXml(const std::vector<std::wstring>& sheetNames, bool indent);
// Worksheets rId N down to rId1, then shared strings rId N+3, styles rId N+2, theme rId N+1.
std::wstring WorkbookRelsXml(size_t sheetCount, bool indent);
std::wstring WorkbookXml(const std::vector<std::wstring>& sheetNames, bool indent);
// styleTables: fonts to cellXfs, written by the caller; dxfs and tableStyles follow.
std::wstring StylesXml(const std::wstring& styleTables, bool indent);
// items: the si elements; count is their number. The part is the head, the items and the tail.
std::wstring SharedStringsXml(const std::wstring& items, int64_t count, bool indent);
std::wstring SharedStringsHead(int64_t count);
std::wstring SharedStringsTail(bool indent);

class CSharedStringsSpill;

// The six parts above into the package folder, the shared strings streamed from their spill. Every part
// is tried; false when one could not be written.
bool WriteWorkbookParts(const std::wstring& packageDir, const std::vector<std::wstring>& sheetNames,
                        const std::wstring& styleTables, const CSharedStringsSpill& sharedStrings,
                        int64_t sharedCount, bool indent);
// The same with the shared-string items held in memory.
bool WriteWorkbookParts(const std::wstring& packageDir, const std::vector<std::wstring>& sheetNames,
                        const std::wstring& styleTables, const std::wstring& sharedStrings, int64_t sharedCount,
                        bool indent);

}  // namespace nsXlsxPackage
