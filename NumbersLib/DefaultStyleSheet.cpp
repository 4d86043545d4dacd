// The default style sheet block: the 115 entries of sf:styles in their fixed order. An entry whose
// style already stood nested inside an earlier entry is written as a reference by the emitter.
#include "NumbersLib/DefaultStyleSheet.h"

#include "NumbersLib/DefaultStyles.h"
#include "NumbersLib/TemplateEmitter.h"

namespace nsNumbersWriter {
namespace nsTemplates {

namespace {

// The sequence is the output order and also decides where a style is written in full. For example,
// Series_1 comes before Series_1_SFCLineSeriesValueParagraphStyleProperty, which it nests, so the
// full style stands inside Series_1 and its own entry becomes a reference; the bar and pie label
// styles of that series come before Series_1, so there it is the other way round. Moving a line
// therefore changes more than its own position. Each string must match, letter for letter, the
// ident under which the style was registered.
const char* const kEntries[] = {
    "tabular-default-footer-cell-paragraph-style-id",
    "SFCTrendlineEquationParagraphStyleProperty",
    "graphic-line-paragraph-style-default",
    "Series_4_SFCBarSeriesValueParagraphStyleProperty",
    "Series_4_SFCPieSeriesValueParagraphStyleProperty",
    "Series_4_SFCMixedSeriesValueParagraphStyleProperty",
    "Series_2_SFCMixedSeriesValueParagraphStyleProperty",
    "SFCLegendParagraphStyleProperty",
    "Series_0_SFCMixedSeriesValueParagraphStyleProperty",
    "Series_0_SFCBarSeriesValueParagraphStyleProperty",
    "Series_0_SFCPieSeriesValueParagraphStyleProperty",
    "tabular-default-header-row-cell-paragraph-style-id",
    "tabular-default-header-col-cell-paragraph-style-id",
    "Series_1_SFCBarSeriesValueParagraphStyleProperty",
    "Series_1_SFCPieSeriesValueParagraphStyleProperty",
    "kSFTCellCommentListStyleID",
    "graphic-line-layout-style-default",
    "tabular-default-body-cell-layout-style-id",
    "character-style-null",
    "tabular-default-header-row-cell-style-id",
    "tabular-default-footer-row-cell-style-id",
    "workspace-style",
    "SFCChartTitleParagraphStyleProperty",
    "graphic-textbox-style-default",
    "Series_5_SFCBarSeriesValueParagraphStyleProperty",
    "Series_5_SFCPieSeriesValueParagraphStyleProperty",
    "SFCCategoryAxisTitleParagraphStyleProperty",
    "Series_5_SFCLineSeriesValueParagraphStyleProperty",
    "Series_5_SFCAreaSeriesValueParagraphStyleProperty",
    "paragraph-style-default",
    "tabular-default-grl-0-cell-paragraph-style-id",
    "tabular-default-grl-1-cell-paragraph-style-id",
    "tabular-default-grl-2-cell-paragraph-style-id",
    "tabular-default-grl-3-cell-paragraph-style-id",
    "tabular-default-footer-border-vector-style-id",
    "Series_1",
    "Series_4",
    "tabular-default-header-border-vector-style-id",
    "list-style-default",
    "graphic-textbox-list-style-default",
    "graphic-shape-layout-style-default",
    "graphic-textbox-paragraph-style-default",
    "kSFTCellCommentParagraphStyleID",
    "tabular-default-style-id",
    "tabular-default-grl-2-cell-layout-style-id",
    "tabular-default-grl-3-cell-layout-style-id",
    "tabular-default-grl-4-cell-layout-style-id",
    "tabular-default-table-name-layout-style-id",
    "Series_3",
    "tabular-default-grl-0-cell-layout-style-id",
    "tabular-default-grl-1-cell-layout-style-id",
    "graphic-textbox-layout-style-default",
    "SFCTrendlineRSquaredParagraphStyleProperty",
    "SFCValueAxisY2TitleParagraphStyleProperty",
    "Series_0",
    "tabular-default-grl-3-vector-style-id",
    "tabular-default-grl-4-vector-style-id",
    "tabular-default-header-body-vector-style-id",
    "tabular-default-footer-body-vector-style-id",
    "tabular-default-grl-1-vector-style-id",
    "tabular-default-grl-2-vector-style-id",
    "Series_0_SFCLineSeriesValueParagraphStyleProperty",
    "Series_0_SFCAreaSeriesValueParagraphStyleProperty",
    "SFCValueAxisParagraphStyleProperty",
    "chart-paragraph-style-default",
    "Series_2_SFCBarSeriesValueParagraphStyleProperty",
    "Series_2_SFCPieSeriesValueParagraphStyleProperty",
    "graphic-shape-paragraph-style-default",
    "Series_1_SFCMixedSeriesValueParagraphStyleProperty",
    "tabular-default-body-cell-paragraph-style-id",
    "SFCValueAxisY2ParagraphStyleProperty",
    "Series_3_SFCBarSeriesValueParagraphStyleProperty",
    "Series_3_SFCPieSeriesValueParagraphStyleProperty",
    "SFCValueAxisTitleParagraphStyleProperty",
    "tabular-default-body-vector-style-id",
    "tabular-default-grl-0-vector-style-id",
    "graphic-movie-style-default",
    "graphic-shape-style-default",
    "graphic-image-style-default",
    "tabular-default-grl-0-cell-style-id",
    "tabular-default-grl-1-cell-style-id",
    "tabular-default-grl-3-cell-style-id",
    "tabular-default-grl-4-cell-style-id",
    "tabular-default-body-cell-style-id",
    "layout-style-default",
    "tabular-default-border-vector-style-id",
    "Series_5",
    "graphic-connection-line-style-default",
    "Series_2_SFCLineSeriesValueParagraphStyleProperty",
    "Series_2_SFCAreaSeriesValueParagraphStyleProperty",
    "tabular-default-grl-4-cell-paragraph-style-id",
    "Series_4_SFCLineSeriesValueParagraphStyleProperty",
    "Series_4_SFCAreaSeriesValueParagraphStyleProperty",
    "Series_5_SFCMixedSeriesValueParagraphStyleProperty",
    "Series_3_SFCLineSeriesValueParagraphStyleProperty",
    "Series_3_SFCAreaSeriesValueParagraphStyleProperty",
    "SFCCategoryAxisParagraphStyleProperty",
    "kSFTCellCommentLayoutStyleID",
    "graphic-shape-list-style-default",
    "Series_2",
    "tabular-default-footer-cell-layout-style-id",
    "tabular-default-header-column-cell-style-id",
    "chart-style-default",
    "tabular-default-grl-2-cell-style-id",
    "tabular-default-header-separator-vector-style-id",
    "tabular-default-footer-separator-vector-style-id",
    "Series_1_SFCLineSeriesValueParagraphStyleProperty",
    "Series_1_SFCAreaSeriesValueParagraphStyleProperty",
    "Series_3_SFCMixedSeriesValueParagraphStyleProperty",
    "tabular-default-header-row-cell-layout-style-id",
    "tabular-default-header-col-cell-layout-style-id",
    "graphic-line-list-style-default",
    "graphic-line-style-default",
    "kSFTCellCommentStyleID",
    "tabular-default-table-name-paragraph-style-id",
};

}  // namespace

// Builds every style into a local registry, then picks them out in the listed order. Text styles
// must be added first, because the table, graphic and chart styles look them up while they are
// being built. The entries are handles to the registered nodes, not copies, so one style can stand
// under several parents and still be the same node when the emitter meets it again. The nodes live
// on in the returned tree after the registry is gone.
nsTemplate::NodePtr DefaultStyleSheetTree()
{
    StyleRegistry styles;
    AddDefaultTextStyles(styles);
    AddDefaultTableStyles(styles);
    Children entries;
    // Looking up with at() makes a misspelt or unregistered ident fail here instead of quietly
    // adding an empty entry. A style that is registered but not listed gets no entry of its own
    // and shows up only where another style nests it.
    for (const char* ident : kEntries) entries.push_back(styles.at(ident));
    return nsTemplate::Element("sf:styles", {}, std::move(entries));
}

// Call this on an emitter before its first Write, as DefaultStyleSheetText does, or the paths are
// numbered under their own family. In this sheet it concerns the sf:path inside the line ends of
// the chart series.
void ConfigureEmitter(nsTemplate::CTemplateEmitter& emitter) { emitter.RenameFamily("sf:path", "NSBezierPath"); }

// Each call uses a new tree and a new emitter, so numbering starts over and no state is carried
// from one call to the next. A caller that needs this block numbered together with others should
// write DefaultStyleSheetTree through its own configured emitter.
std::string DefaultStyleSheetText()
{
    nsTemplate::CTemplateEmitter emitter;
    ConfigureEmitter(emitter);
    std::string text;
    // Sized ahead so the string need not grow again and again while the tree is written. It is no
    // limit: longer text still fits, at the cost of a reallocation.
    text.reserve(310000);
    emitter.Write(DefaultStyleSheetTree(), text);
    return text;
}

}  // namespace nsTemplates
}  // namespace nsNumbersWriter
