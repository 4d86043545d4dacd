#include "DesktopApp/LocalizedStrings.h"

#include <map>

std::wstring LocalizedString(const std::string& key) {
    static const std::map<std::string, std::wstring> texts = {
        {"Waiting", L"Waiting"},
        {"Skipped", L"Skipped"},
        {"Converting", L"Converting"},
        {"Failed", L"Failed"},
        {"Convert", L"Convert"},
        {"Cancel", L"Cancel"},
        {"OK", L"OK"},
        {"csNotice", L"Notice"},
        {"tipInvalidPath", L"The output folder cannot be written to. Please choose another folder."},
        {"tipCannotWrite", L"You cannot write to this folder. Please choose another folder."},
        {"tipConvertFinished", L"Conversion finished"},
        {"tipScannedDocument",
         L"No text was found in these documents. They may be scanned pages; turn on OCR to convert them:"},
    };
    const auto it = texts.find(key);
    return it != texts.end() ? it->second : std::wstring(key.begin(), key.end());
}
