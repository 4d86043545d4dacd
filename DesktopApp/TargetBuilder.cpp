#include "DesktopApp/TargetBuilder.h"

#include <filesystem>
#include <system_error>

#include "Common/BaseData/DestinationTypes.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/PathBytes.h"
#include "DesktopApp/PDFFileInfo.h"
#include "Driver/DestinationName.h"
#include "Platform/TempDir.h"

namespace {

// The source path without the extension of its last component.
std::wstring WithoutExtension(const std::wstring& path) {
    const size_t slash = path.rfind(L'/');
    const size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    const size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos || dot <= nameStart) return path;
    return path.substr(0, dot);
}

bool MakeFolderWithParents(const std::wstring& path) {
    std::string bytes;
    if (!PathToBytes(path, bytes)) return false;
    std::error_code error;
    std::filesystem::create_directories(bytes, error);
    return !error && std::filesystem::is_directory(bytes, error);
}

}  // namespace

bool BuildTarget(PDFFileInfo& file, const DestinationChoice& choice, ConvertModule::TargetObj& target) {
    const int type = file.destType();
    const std::wstring& source = file.filePathName();
    const std::wstring base = choice.customizedOutputPath
                                  ? nsPlatform::JoinPath(choice.outputFolder, NameWithoutExtension(source))
                                  : WithoutExtension(source);
    const std::wstring destination = FreeDestinationPath(base, DestinationExtension(type));
    file.setDestFilePathName(destination);

    target = ConvertModule::TargetObj();
    bool ok = true;
    switch (type) {
        case 1:
        case 9:
        case 10:
            target.m_wordOption = static_cast<nsPDFData::EWordOption>(file.wordOption);
            break;
        case 3:
        case 4:
            target.m_excelOption = file.excelOption;
            break;
        case 5:
            target.m_bShowPageNumber = file.showPageNumber;
            break;
        case 6:
            target.m_wstrTitle = NameWithoutExtension(destination);
            target.m_epubOption = file.epubOption;
            break;
        case 8:
            if (!fileExist(destination)) ok = MakeFolderWithParents(destination);
            target.m_imageDPI = file.imageDPI;
            target.m_imageFormat = file.imageFormat;
            target.m_imageQuality = file.imageQuality;
            break;
        case 11:
            target.m_bPagesUseTextbox = file.pagesUseTextbox;
            break;
        case 12:
            target.m_numbersOption = file.numbersOption;
            break;
        default:
            break;
    }

    target.m_wstrSrcFile = source;
    target.m_wstrDestFile = destination;
    target.m_wstrDestDir = ParentFolder(destination);
    file.getConvertPagesIndex(target.m_vecPages);
    target.m_strUserPassword = file.userPassword;
    target.m_strOwnerPassword = file.ownerPassword;
    target.m_fileType = static_cast<nsPDFData::EFileType>(type);
    target.m_fileIndex = file.index;
    if (nsPDFData::DestinationTypeOf(type).ocrAllowed) {
        target.m_bUseOCR = file.useOCR;
        // Set with OCR off too; the driver reads it only with OCR on.
        target.m_strOCRLanguage = file.ocrLanguageString();
    }
    target.m_bAutoDetect = file.m_bEnableAutoDetect;
    target.m_bBaseOnData = false;
    target.m_bMinimunDivide = false;
    return ok;
}
