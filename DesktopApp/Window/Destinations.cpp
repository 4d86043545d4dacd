/*
 * Answers the window's questions about a destination type from the driver's table of destination
 * types. Titles and type numbers are converted through the table, and the format panel is chosen
 * from a row's flags. Button availability and apply-to-all both go through that same choice, so
 * they agree with the panel that opens.
 */
#include "DesktopApp/Window/Destinations.h"

#include "Common/BaseData/DestinationTypes.h"
#include "DesktopApp/PDFFileInfo.h"

namespace {

using nsPDFData::DestinationTypeOf;
using nsPDFData::SDestinationType;

// Types the window does not know have an empty row: no title, no buttons, no panel.
const SDestinationType& RowOf(int type) { return DestinationTypeOf(type); }

// The file-type numbers, one each row.
constexpr int kFirstType = nsPDFData::emDocx;
// ApplyToAllDestination searches up to this type; one numbered beyond it is not found until the
// bound moves.
constexpr int kLastType = nsPDFData::emKeynote;

}  // namespace

const QStringList& DestinationTitles() {
    // Built once, at the first call. The walk stops at the first position without a row, so a gap
    // in the positions would cut the list short.
    static const QStringList titles = [] {
        QStringList list;
        for (int position = 1;; ++position) {
            const SDestinationType* row = nsPDFData::FindDestinationTypeAtPosition(position);
            if (row == nullptr) break;
            list << QLatin1String(row->windowTitle);
        }
        return list;
    }();
    return titles;
}

int getFileType(const QString& title) {
    const SDestinationType* row = nsPDFData::FindDestinationTypeByTitle(title.toStdString());
    return row != nullptr ? static_cast<int>(row->type) : static_cast<int>(nsPDFData::emDocx);
}

QString TitleForType(int type) { return QLatin1String(RowOf(type).windowTitle); }

OptionButtons AvailabilityFor(int type, bool converting, int selectedCount, bool fileUsesOcr) {
    const SDestinationType& row = RowOf(type);
    OptionButtons buttons;
    buttons.ocrButtonEnabled = row.windowOcrOptions && !converting;
    buttons.formatButtonVisible = FormatPanelFor(type) != OptionPanel::None;
    // Independent of converting, so the page view keeps its OCR mode during a run.
    buttons.ocrMode = row.windowOcrOptions && fileUsesOcr;
    if (selectedCount > 1 || converting) buttons.formatButtonVisible = false;
    return buttons;
}

bool CanModifyTableGrid(const PDFFileInfo& file) {
    // m_detectMethod is consulted for sheet rows only; for other types its value has no effect.
    if (RowOf(file.destType()).sheet) return file.excelOption.m_detectMethod == 1;
    return true;
}

OptionPanel FormatPanelFor(int type) {
    // The first matching flag wins, so the order matters for a row with several set. A sheet type
    // gives Csv when its destination is a folder and Excel otherwise; an empty row falls through
    // to None.
    const SDestinationType& row = RowOf(type);
    if (row.sheet) return row.destinationIsFolder ? OptionPanel::Csv : OptionPanel::Excel;
    if (row.takesPageBanners) return OptionPanel::Text;
    if (row.book) return OptionPanel::Epub;
    if (row.savesPageImages) return OptionPanel::Image;
    if (row.textInTextBoxes) return OptionPanel::Pages;
    if (row.takesNumbersOptions) return OptionPanel::Numbers;
    return OptionPanel::None;
}

OptionPanel OcrButtonPanelFor(int type) {
    switch (RowOf(type).ocrButton) {
        case nsPDFData::EOcrButton::Ocr: return OptionPanel::Ocr;
        case nsPDFData::EOcrButton::Image: return OptionPanel::Image;
        case nsPDFData::EOcrButton::None: break;
    }
    return OptionPanel::None;
}

int ApplyToAllDestination(OptionPanel panel, int selectedType) {
    if (panel == OptionPanel::None || panel == OptionPanel::Ocr) return 0;
    // The spreadsheet panel serves two types: it reaches the files of the one selected.
    if (panel == OptionPanel::Excel || panel == OptionPanel::Csv) return selectedType;
    // Gives the lowest type number with this panel; were several types to share it, the others
    // would not be reached.
    for (int type = kFirstType; type <= kLastType; ++type)
        if (FormatPanelFor(type) == panel) return type;
    return 0;
}
