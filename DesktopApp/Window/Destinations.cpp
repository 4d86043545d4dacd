#include "DesktopApp/Window/Destinations.h"

#include "DesktopApp/PDFFileInfo.h"

namespace {

struct Destination {
    const char* title;
    int type;
};

constexpr Destination kDestinations[] = {
    {"Word Document (.docx)", 1},         {"Word 97-2004 Document (.doc)", 10}, {"PowerPoint Presentation (.pptx)", 2},
    {"Excel Workbook (.xlsx)", 3},        {"iWork Pages (.pages)", 11},         {"iWork Numbers (.numbers)", 12},
    {"iWork Keynote (.key)", 13},         {"EPUB(.epub)", 6},                   {"Rich Text Format (.rtf)", 9},
    {"Comma Separate Values (.csv)", 4}, {"Plain Text (.txt)", 5},             {"Image", 8},
};
constexpr const char* kHtmlTitle = "Html";

}  // namespace

const QStringList& DestinationTitles() {
    static const QStringList titles = [] {
        QStringList list;
        for (const Destination& d : kDestinations) list << QLatin1String(d.title);
        return list;
    }();
    return titles;
}

int getFileType(const QString& title) {
    if (title == QLatin1String(kHtmlTitle)) return 7;
    for (const Destination& d : kDestinations)
        if (title == QLatin1String(d.title)) return d.type;
    return 1;
}

QString TitleForType(int type) {
    if (type == 7) return QLatin1String(kHtmlTitle);
    for (const Destination& d : kDestinations)
        if (d.type == type) return QLatin1String(d.title);
    return QString();
}

OptionButtons AvailabilityFor(int type, bool converting, int selectedCount, bool fileUsesOcr) {
    OptionButtons buttons;
    switch (type) {
        case 1: case 2: case 9: case 10:
            buttons = {!converting, false, fileUsesOcr};
            break;
        case 3: case 4: case 5:
            buttons = {!converting, true, fileUsesOcr};
            break;
        case 6: case 8: case 11: case 12:
            buttons = {false, true, false};
            break;
        default:
            buttons = {false, false, false};
            break;
    }
    if (selectedCount > 1 || converting) buttons.formatButtonVisible = false;
    return buttons;
}

bool CanModifyTableGrid(const PDFFileInfo& file) {
    if (file.destType() == 3 || file.destType() == 4) return file.excelOption.m_detectMethod == 1;
    return true;
}

OptionPanel FormatPanelFor(int type) {
    switch (type) {
        case 3: return OptionPanel::Excel;
        case 4: return OptionPanel::Csv;
        case 5: return OptionPanel::Text;
        case 6: return OptionPanel::Epub;
        case 8: return OptionPanel::Image;
        case 11: return OptionPanel::Pages;
        case 12: return OptionPanel::Numbers;
        default: return OptionPanel::None;
    }
}

OptionPanel OcrButtonPanelFor(int type) {
    if ((type >= 1 && type <= 5) || (type >= 9 && type <= 13)) return OptionPanel::Ocr;
    if (type == 8) return OptionPanel::Image;
    return OptionPanel::None;
}

int ApplyToAllDestination(OptionPanel panel, int selectedType) {
    switch (panel) {
        case OptionPanel::Excel:
        case OptionPanel::Csv: return selectedType;
        case OptionPanel::Text: return 5;
        case OptionPanel::Epub: return 6;
        case OptionPanel::Image: return 8;
        case OptionPanel::Pages: return 11;
        case OptionPanel::Numbers: return 12;
        default: return 0;
    }
}
