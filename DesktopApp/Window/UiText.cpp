/*
 * Looks a key up in the window's own small table and falls back to LocalizedString, so an entry
 * here hides one with the same key there.
 */
#include "DesktopApp/Window/UiText.h"

#include <map>

#include "DesktopApp/LocalizedStrings.h"

QString L(const std::string& key) {
    // Built once, at the first call, and shared by later ones.
    static const std::map<std::string, const char*> texts = {
        {"DamagedFiles", "These files are damaged or are not PDF files and were not added:"},
        {"tipContactSupport", "Contact support"},
        {"tipInvalidPageRange", "The page range is not valid."},
        {"tipAllPagesOrReinput", "Choose OK to convert all pages, or Cancel to enter the range again."},
        {"ResolutionNotSupported", "Please enter a resolution from 36 to 3600 DPI."},
        {"Error", "Error"},
        {"Folder Not Exist", "The folder does not exist."},
        {"Save", "Save"},
        {"Add", "Add"},
        {"Remove", "Remove"},
    };
    const auto it = texts.find(key);
    if (it != texts.end()) return QString::fromUtf8(it->second);
    return QString::fromStdWString(LocalizedString(key));
}
