/*
 * Turns one file and the destination choice into a conversion job. BuildTarget derives a base
 * path, obtains the destination from it, records that in the file, makes a folder where the type
 * needs one, and copies the file's options for BuildJob. The result tells only whether that folder
 * could be made; target is filled either way.
 */
#include "DesktopApp/TargetBuilder.h"

#include <filesystem>
#include <system_error>

#include "Common/BaseData/DestinationTypes.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/PathBytes.h"
#include "DesktopApp/PDFFileInfo.h"
#include "Driver/DestinationName.h"
#include "Driver/JobBuilder.h"
#include "Platform/TempDir.h"

namespace {

// The source path without the extension of its last component.
std::wstring WithoutExtension(const std::wstring& path) {
    const size_t slash = path.rfind(L'/');
    const size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    const size_t dot = path.rfind(L'.');
    // Only a dot after the name's first character starts an extension: "/a.b/report" and
    // "/a/.hidden" stay whole, while "/a/report.v2.pdf" becomes "/a/report.v2".
    if (dot == std::wstring::npos || dot <= nameStart) return path;
    return path.substr(0, dot);
}

bool MakeFolderWithParents(const std::wstring& path) {
    std::string bytes;
    if (!PathToBytes(path, bytes)) return false;
    std::error_code error;
    std::filesystem::create_directories(bytes, error);
    // create_directories also returns false when the folder already exists, so success is judged
    // by the error code and by what now stands at the path.
    return !error && std::filesystem::is_directory(bytes, error);
}

}  // namespace

bool BuildTarget(PDFFileInfo& file, const DestinationChoice& choice, ConvertModule::TargetObj& target) {
    const int type = file.destType();
    const std::wstring& source = file.filePathName();
    // For "/in/a.pdf" the base is "/out/a" with the chosen folder "/out", and "/in/a" without one.
    const std::wstring base = choice.customizedOutputPath
                                  ? nsPlatform::JoinPath(choice.outputFolder, NameWithoutExtension(source))
                                  : WithoutExtension(source);
    const std::wstring destination = FreeDestinationPath(base, DestinationExtension(type));
    file.setDestFilePathName(destination);

    const nsPDFData::SDestinationType& row = nsPDFData::DestinationTypeOf(type);
    bool ok = true;
    // For these types the destination path itself is made as a folder.
    if (row.savesPageImages && !fileExist(destination)) ok = MakeFolderWithParents(destination);

    SJobChoices choices;
    choices.source = source;
    choices.destination = destination;
    file.getConvertPagesIndex(choices.pages);
    choices.userPassword = file.userPassword;
    choices.ownerPassword = file.ownerPassword;
    choices.fileIndex = file.index;
    choices.wordOption = kWindowWordOption;
    choices.sheet = file.excelOption;
    choices.pageBanners = file.showPageNumber;
    choices.book = file.epubOption;
    choices.imageDPI = file.imageDPI;
    choices.imageFormat = file.imageFormat;
    choices.imageQuality = file.imageQuality;
    choices.textInTextBoxes = file.pagesUseTextbox;
    choices.numbers = file.numbersOption;
    choices.useOCR = file.useOCR;
    choices.ocrLanguage = file.ocrLanguageString();
    choices.autoDetect = file.m_bEnableAutoDetect;
    // The callback holds a reference to file and reads the page's state when it is called, so file
    // must stay alive as long as pageRecord can be used.
    choices.pageRecord = [&file](int32_t page) {
        return SnapshotPage(file.getGrids(page), file.autoDetectTable(page), file.pageImageRotation(page));
    };
    target = BuildJob(row, choices);
    return ok;
}
