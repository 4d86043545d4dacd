/*
 * Serves the user-visible texts from one table in memory, built on the first call and only read
 * afterwards. A key is matched exactly, including case and spaces, and the caller receives its own
 * copy of the text. An unknown key is not an error: it comes back as its own text, so a mistyped
 * key shows up in the result instead of failing.
 */
#include "DesktopApp/LocalizedStrings.h"

#include <map>

std::wstring LocalizedString(const std::string& key) {
    // Each key must appear once, since a map keeps a single entry per key and the standard does
    // not say which of two duplicates survives. Some texts quote the wording of other entries,
    // such as OK and Cancel in tipAllPagesOrReinput or Add in VelmoraDescription, so a change to
    // one of those words has to be carried into the sentences that mention it.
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
        {"tipConvertFailed", L"These files could not be converted:"},
        // The window.
        {"DamagedFiles", L"These files are damaged or are not PDF files and were not added:"},
        {"tipContactSupport", L"Contact support"},
        {"tipInvalidPageRange", L"The page range is not valid."},
        {"tipAllPagesOrReinput", L"Choose OK to convert all pages, or Cancel to enter the range again."},
        {"ResolutionNotSupported", L"Please enter a resolution from 36 to 3600 DPI."},
        {"Error", L"Error"},
        {"Folder Not Exist", L"The folder does not exist."},
        {"Save", L"Save"},
        {"Add", L"Add"},
        {"Remove", L"Remove"},
        // The page preview: its context menu, the detection sheet and the grid-editing notices.
        {"TableDetection", L"Table Detection"},
        {"EnableAuto", L"Detect Tables Automatically"},
        {"DisableAuto", L"Do Not Detect Tables Automatically"},
        {"ShowTableAreas", L"Show Table Areas"},
        {"CurrentPage", L"Current Page"},
        {"AllPages", L"All Pages"},
        {"AnalyzeByBorder", L"Analyze by Border"},
        {"AnalyzeByStructure", L"Analyze by Structure"},
        {"AnalyzeByData", L"Analyze by Data"},
        {"SelectedArea", L"Selected Area"},
        {"AllAreas", L"All Areas"},
        {"ApplyLayout", L"Apply This Layout to All Pages"},
        {"RemoveAreas", L"Remove Areas"},
        {"DetectingTable", L"Detecting tables on page"},
        {"AnalyzingTable", L"Analyzing tables on page"},
        {"Canceling", L"Canceling..."},
        {"csModifyTips",
         L"You changed the table's grid. The converted table follows the grid as you drew it, so check that its "
         L"lines still separate the cells you want."},
        {"DonotShowAgain", L"Do Not Show Again"},
        {"csCannotModifyTableGrid",
         L"Edited table grids are used only when tables are detected by their borders. Choose OK to switch the "
         L"Excel option to detection by borders."},
        {"Copy", L"Copy"},
        {"Page", L"Page"},
        // The side panel.
        {"ProductNameVelmoraWeb", L"Velmora"},
        {"VelmoraDescription", L"Turns PDF files into documents you can edit: add files with the Add button or drop "
                               L"them on the list."},
        {"SidePanelSupport", L"Support"},
        {"SidePanelContact", L"Contact us"},
        {"SidePanelOtherApps", L"Other applications"},
    };
    const auto it = texts.find(key);
    // The fallback widens the key byte by byte, which gives the right characters only for ASCII
    // keys; the keys in the table are all ASCII. For example, "Rotate" has no entry and returns
    // L"Rotate".
    return it != texts.end() ? it->second : std::wstring(key.begin(), key.end());
}
