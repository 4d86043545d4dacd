#pragma once
// The destination popup's titles and types, the availability rule of the two option buttons beside
// it, and which option panel each button opens.

#include <QString>
#include <QStringList>

class PDFFileInfo;

// The twelve popup titles in their order.
const QStringList& DestinationTitles();
// The type of a title; "Html" gives 7 (it has no item); any other text gives 1.
int getFileType(const QString& title);
// The title of a type ("Html" for 7); empty outside 1-13.
QString TitleForType(int type);

// What the rule sets for the shown destination.
struct OptionButtons {
    bool ocrButtonEnabled = false;
    bool formatButtonVisible = false;
    bool ocrMode = false;  // handed to the page view
    bool operator==(const OptionButtons&) const = default;
};

// The availability rule: the OCR options button serves the types that may be read with OCR while no
// run is active; the format options button shows for the types that have a format panel, but never
// with several files selected or during a run.
OptionButtons AvailabilityFor(int type, bool converting, int selectedCount, bool fileUsesOcr);

// Whether the page view may edit the file's table grids: not for spreadsheet destinations whose
// tables are rebuilt from text positions.
bool CanModifyTableGrid(const PDFFileInfo& file);

enum class OptionPanel { None, Ocr, Excel, Csv, Text, Epub, Image, Pages, Numbers };

// The panel of the format options button for a destination.
OptionPanel FormatPanelFor(int type);
// The panel of the OCR options button for a destination.
OptionPanel OcrButtonPanelFor(int type);
// The destination whose files an apply-to-all reaches from a format panel; 0 for every file (OCR).
int ApplyToAllDestination(OptionPanel panel, int selectedType);
