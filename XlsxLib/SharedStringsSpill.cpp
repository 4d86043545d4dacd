/*
 * Passes the items' page spill its folder, target path, head and tail; the spill files live in the
 * package folder, so page calls and final write must name the same one.
 */
#include "XlsxLib/SharedStringsSpill.h"

#include "Writers/Package/PackageTree.h"
#include "XlsxLib/WorkbookParts.h"

namespace nsXlsxPackage {

void CSharedStringsSpill::Reset() { m_spill.clearPages(); }

void CSharedStringsSpill::AfterPage(const std::wstring& packageDir, int position)
{
    m_spill.spillAfterPage(packageDir, position);
}

bool CSharedStringsSpill::WritePart(const std::wstring& packageDir, int64_t count, bool indent) const
{
    const std::wstring path = nsWriters::JoinPackagePath(packageDir, L"xl/sharedStrings.xml");
    // The head takes count as given, without checking it against the items.
    return !path.empty() &&
           m_spill.writePart(packageDir, path, SharedStringsHead(count), SharedStringsTail(indent));
}

}  // namespace nsXlsxPackage
