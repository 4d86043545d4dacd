// The cell, vector, table, graphic, connection, sheet, chart and chart series styles of the default
// style sheet. The chart and series styles are long fixed lists, so they are held as tables of
// value codes read by one decoder:
//   "i:V", "f:V"        a number of that type         "s:TEXT"   a string
//   "null"              sf:null                       "rgb:R/G/B[/A]"  a colour (alpha 1 by default)
//   "stroke:W:CAP:PAT:C" a stroke; C is "black", "series", "trend" or R/G/B[/A]
//   "shadow:A:O:OP:R"   a black shadow                "vec:X:Y:Z" a 3D vector
//   "set"               an empty set                  "axis-format", "pie-format"  number formats
//   "null-shadow"       the sheet's one null shadow   "@IDENT"   a style of the sheet
//   "=PROPERTY"         the value object of an earlier property of the same style
//   "gradient", "texture-fill", "line-end", "value-label-paragraph-style"  per-series objects
#include "NumbersLib/DefaultStyles.h"

#include <cassert>
#include <sstream>

namespace nsNumbersWriter {
namespace nsTemplates {

using nsTemplate::Element;
using nsTemplate::Identified;

namespace {

// One row of a style table: the property to write and the code that CDecoder::Decode turns into
// its value. Both members point at string literals, so rows own nothing and stay valid for the
// whole run.
struct CPropertyCode {
    const char* name;
    const char* code;
};

// Rows are written in this order, and the order also binds the decoder: a "=" row may name only a
// property above it. SFCValueAxisMajorTickStrokeProperty, for example, reuses the stroke already
// decoded for SFCCategoryAxisMajorTickStrokeProperty. The "@" rows need the chart text styles and
// the six series styles registered beforehand. Codes that depend on a series, such as "gradient"
// or a "series" stroke, cannot be used here, because the chart's decoder is given no colours.
const CPropertyCode kChartStyle[] = {
    {"opacity", "f:1"},
    {"SFCNumberOfDefinedSeriesStylesProperty", "i:6"},
    {"SFCDefaultChartAngleProperty", "f:0"},
    {"SFCDefaultLegendAngleProperty", "f:0"},
    {"SFCShowPieLabelAsPercentageProperty", "i:1"},
    {"SFCValueAxisFormatTypeProperty", "i:255"},
    {"SFCValueAxisNumberFormatProperty", "axis-format"},
    {"SFCValueAxisDateTimeFormatProperty", "s:M/d/yy h:mm a"},
    {"SFCValueAxisDurationFormatProperty", "s:hhh mmm sss"},
    {"SFCValueAxisY2FormatTypeProperty", "i:255"},
    {"SFCValueAxisY2NumberFormatProperty", "axis-format"},
    {"SFCValueAxisY2DateTimeFormatProperty", "s:M/d/yy h:mm a"},
    {"SFCValueAxisY2DurationFormatProperty", "s:hhh mmm sss"},
    {"SFCValueAxisHorizontalFormatTypeProperty", "i:255"},
    {"SFCValueAxisHorizontalNumberFormatProperty", "axis-format"},
    {"SFCValueAxisHorizontalDateTimeFormatProperty", "s:M/d/yy h:mm a"},
    {"SFCValueAxisHorizontalDurationFormatProperty", "s:hhh mmm sss"},
    {"SFCCategoryAxisShowMajorTickMarksProperty", "i:0"},
    {"SFCCategoryAxisShowMinorTickMarksProperty", "i:0"},
    {"SFCCategoryAxisTickMarkLocationProperty", "i:1"},
    {"SFCCategoryAxisMajorTickStrokeProperty", "stroke:1:butt:solid:black"},
    {"SFCCategoryAxisMinorTickStrokeProperty", "stroke:1:butt:solid:0.6030890941619873/0.60307103395462036/0.60308128595352173"},
    {"SFCCategoryAxisMajorTickLengthProperty", "i:6"},
    {"SFCCategoryAxisMinorTickLengthProperty", "i:4"},
    {"SFCShowCategoryAxisLabelsProperty", "i:1"},
    {"SFCCategoryAxisLabelsOpacityProperty", "f:1"},
    {"SFCCategoryAxisLabelsDepthProperty", "f:1"},
    {"SFCCategoryAxisLabelsOrientationProperty", "f:0"},
    {"SFCShowCategoryAxisSeriesLabelsProperty", "i:0"},
    {"SFCCategoryHorizontalSpacingProperty", "i:0"},
    {"SFCCategoryVerticalSpacingProperty", "i:0"},
    {"SFCShowLastCategoryAxisLabelsProperty", "i:0"},
    {"SFCValueAxisShowMajorTickMarksProperty", "i:0"},
    {"SFCValueAxisShowMinorTickMarksProperty", "i:0"},
    {"SFCValueAxisTickMarkLocationProperty", "i:1"},
    {"SFCValueAxisMajorTickStrokeProperty", "=SFCCategoryAxisMajorTickStrokeProperty"},
    {"SFCValueAxisMinorTickStrokeProperty", "=SFCCategoryAxisMinorTickStrokeProperty"},
    {"SFCValueAxisMajorTickLengthProperty", "i:6"},
    {"SFCValueAxisMinorTickLengthProperty", "i:4"},
    {"SFCValueAxisLabelsPositionProperty", "i:3"},
    {"SFCValueAxisLabelsOpacityProperty", "f:1"},
    {"SFCValueAxisLabelsOrientationProperty", "f:0"},
    {"SFCValueAxisShowMinimumValueProperty", "i:1"},
    {"SFCValueAxisNumberOfStepsProperty", "i:4"},
    {"SFCValueAxisNumberOfDecadesProperty", "i:2"},
    {"SFCValueAxisLogarithmicProperty", "i:0"},
    {"SFCValueAxisPercentageProperty", "i:0"},
    {"SFCHorizontalAxisShowMinimumValueProperty", "i:1"},
    {"SFCHorizontalAxisNumberOfStepsProperty", "i:4"},
    {"SFCHorizontalAxisNumberOfDecadesProperty", "i:2"},
    {"SFCHorizontalAxisLogarithmicProperty", "i:0"},
    {"SFCValueY2AxisMajorTickStrokeProperty", "=SFCCategoryAxisMajorTickStrokeProperty"},
    {"SFCValueY2AxisMinorTickStrokeProperty", "=SFCCategoryAxisMinorTickStrokeProperty"},
    {"SFCValueY2AxisMajorTickLengthProperty", "i:6"},
    {"SFCValueY2AxisMinorTickLengthProperty", "i:4"},
    {"SFCValueY2AxisLabelsPositionProperty", "i:3"},
    {"SFCValueY2AxisLabelsOpacityProperty", "f:1"},
    {"SFCValueY2AxisNumberOfStepsProperty", "i:4"},
    {"SFCValueY2AxisNumberOfDecadesProperty", "i:2"},
    {"SFCValueY2AxisLogarithmicProperty", "i:0"},
    {"SFCValueY2AxisPercentageProperty", "i:0"},
    {"SFCInterBarGapProperty", "f:10"},
    {"SFCInterSetGapProperty", "f:40"},
    {"SFCPieSeriesStartAngleProperty", "f:0"},
    {"SFCLegendPositionProperty", "i:1"},
    {"SFCLegendFillProperty", "null"},
    {"SFCLegendStrokeProperty", "stroke:1:butt:empty:black"},
    {"SFCLegendOpacityProperty", "f:1"},
    {"SFCShowChartTitleProperty", "i:0"},
    {"SFCShowValueAxisTitleProperty", "i:0"},
    {"SFCShowCategoryAxisTitleProperty", "i:0"},
    {"SFCShowValueY2AxisTitleProperty", "i:0"},
    {"SFCShowHiddenDataProperty", "i:0"},
    {"SFC2DShowValueDirectionGridLinesProperty", "i:1"},
    {"SFC2DShowCategoryDirectionGridLinesProperty", "i:0"},
    {"SFC2DValueDirectionGridLineStrokeProperty", "stroke:0.25:butt:solid:0.66648441553115845/0.66659092903137207/0.66643816232681274"},
    {"SFC2DCategoryDirectionGridLineStrokeProperty", "stroke:1:butt:solid:0.66648441553115845/0.66659092903137207/0.66643816232681274"},
    {"SFC2DValueDirectionGridLineShadowProperty", "null-shadow"},
    {"SFC2DCategoryDirectionGridLineShadowProperty", "null-shadow"},
    {"SFC2DValueDirectionGridLineOpacityProperty", "f:1"},
    {"SFC2DCategoryDirectionGridLineOpacityProperty", "f:1"},
    {"SFC2DShowValueDirectionMinorGridLinesProperty", "i:0"},
    {"SFC2DShowCategoryDirectionMinorGridLinesProperty", "i:0"},
    {"SFC2DValueDirectionMinorGridLineStrokeProperty", "stroke:1:round:pattern:0.66648441553115845/0.66659092903137207/0.66643816232681274"},
    {"SFC2DCategoryDirectionMinorGridLineStrokeProperty", "stroke:1:round:pattern:0.66648441553115845/0.66659092903137207/0.66643816232681274"},
    {"SFC2DValueDirectionMinorGridLineShadowProperty", "null-shadow"},
    {"SFC2DCategoryDirectionMinorGridLineShadowProperty", "null-shadow"},
    {"SFC2DValueDirectionMinorGridLineOpacityProperty", "f:1"},
    {"SFC2DCategoryDirectionMinorGridLineOpacityProperty", "f:1"},
    {"SFC2DCategoryDirectionMinorGridLineIntervalProperty", "i:1"},
    {"SFC2DValueDirectionMinorGridLineIntervalProperty", "i:1"},
    {"SFC2DChartBackgroundFillProperty", "null"},
    {"SFC2DChartBackgroundOpacityProperty", "f:1"},
    {"SFC2DShowTopBorderProperty", "i:0"},
    {"SFC2DShowLeftBorderProperty", "i:0"},
    {"SFC2DShowBottomBorderProperty", "i:1"},
    {"SFC2DShowRightBorderProperty", "i:0"},
    {"SFC2DTopBorderStrokeProperty", "stroke:1:butt:solid:black"},
    {"SFC2DLeftBorderStrokeProperty", "stroke:1:butt:solid:black"},
    {"SFC2DBottomBorderStrokeProperty", "stroke:1:butt:solid:black"},
    {"SFC2DRightBorderStrokeProperty", "stroke:1:butt:solid:black"},
    {"SFC2DTopBorderShadowProperty", "null-shadow"},
    {"SFC2DLeftBorderShadowProperty", "null-shadow"},
    {"SFC2DBottomBorderShadowProperty", "null-shadow"},
    {"SFC2DRightBorderShadowProperty", "null-shadow"},
    {"SFC2DShowLeftTicksProperty", "i:0"},
    {"SFC2DShowBottomTicksProperty", "i:0"},
    {"SFC2DCombineLayersProperty", "i:0"},
    {"SFC2DAntialiasingModeProperty", "i:1"},
    {"SFC3DInterSetDepthGapProperty", "f:1"},
    {"SFC3DChartRotationProperty", "vec:18.5:-18.125:0"},
    {"SFC3DChartScaleProperty", "vec:1.471:1.337:1.3"},
    {"SFC3DPieChartScaleProperty", "vec:2.3022151:2.2120619:1.101159"},
    {"SFC3DLineChartScaleProperty", "vec:1.3528889:1.413767:1.33803"},
    {"SFC3DAreaChartScaleProperty", "vec:1.439471:1.561725:0.86662298"},
    {"SFC3DBarChartScaleProperty", "vec:0.63115501:2.9839711:1.303221"},
    {"SFC3DColumnChartScaleProperty", "vec:1.499513:1.727968:0.63551003"},
    {"SFC3DValueDirectionGridLineStrokeProperty", "stroke:1:butt:solid:0.66650140285491943/0.66659057140350342/0.66643816232681274"},
    {"SFC3DCategoryDirectionGridLineStrokeProperty", "stroke:1:butt:solid:0.66650140285491943/0.66659057140350342/0.66643816232681274"},
    {"SFC3DLightingPackageProperty", "s:Default"},
    {"SFC3DPieLightingPackageProperty", "s:Default"},
    {"SFC3DColumnLightingPackageProperty", "s:Soft Light"},
    {"SFC3DBarLightingPackageProperty", "s:Medium Left"},
    {"SFC3DLineLightingPackageProperty", "s:Default"},
    {"SFC3DAreaLightingPackageProperty", "s:Default"},
    {"SFC3DBevelEdgesProperty", "i:0"},
    {"SFC3DPieBevelEdgesProperty", "i:0"},
    {"SFC3DColumnBevelEdgesProperty", "i:0"},
    {"SFC3DBarShapeProperty", "i:0"},
    {"SFCChartTitleParagraphStyleProperty", "@SFCChartTitleParagraphStyleProperty"},
    {"SFCValueAxisTitleParagraphStyleProperty", "@SFCValueAxisTitleParagraphStyleProperty"},
    {"SFCValueAxisY2TitleParagraphStyleProperty", "@SFCValueAxisY2TitleParagraphStyleProperty"},
    {"SFCCategoryAxisTitleParagraphStyleProperty", "@SFCCategoryAxisTitleParagraphStyleProperty"},
    {"SFCValueAxisParagraphStyleProperty", "@SFCValueAxisParagraphStyleProperty"},
    {"SFCValueAxisY2ParagraphStyleProperty", "@SFCValueAxisY2ParagraphStyleProperty"},
    {"SFCCategoryAxisParagraphStyleProperty", "@SFCCategoryAxisParagraphStyleProperty"},
    {"SFCLegendParagraphStyleProperty", "@SFCLegendParagraphStyleProperty"},
    {"SFCTrendlineEquationParagraphStyleProperty", "@SFCTrendlineEquationParagraphStyleProperty"},
    {"SFCTrendlineRSquaredParagraphStyleProperty", "@SFCTrendlineRSquaredParagraphStyleProperty"},
    {"SFCTrendlineEquationOpacityProperty", "f:1"},
    {"SFCTrendlineRSquaredOpacityProperty", "f:1"},
    {"SFCLabelOpacityProperty", "f:1"},
    {"SFC3DLineShadowProperty", "shadow:130:3:0.5:5"},
    {"SFC3DBarShadowProperty", "shadow:130:0:0.5:10"},
    {"SFC3DPieShadowProperty", "shadow:45:1:0.80000001:6"},
    {"SFC3DAreaShadowProperty", "shadow:130:1:0.5:10"},
    {"SFCPieWedgeGroupingsProperty", "set"},
    {"Series_0", "@Series_0"},
    {"Series_1", "@Series_1"},
    {"Series_2", "@Series_2"},
    {"Series_3", "@Series_3"},
    {"Series_4", "@Series_4"},
    {"Series_5", "@Series_5"},
};

// Shared by all six series. What differs between them comes from three places: the colours passed
// to the decoder, the series index built into names, and the rows that SeriesCode replaces. Codes
// such as "gradient", "texture-fill" and "value-label-paragraph-style" therefore stay the same in
// the table but give a different object for each series.
const CPropertyCode kSeriesStyle[] = {
    {"SFCPieShowValueLabelProperty", "i:1"},
    {"SFCAreaShowValueLabelProperty", "i:0"},
    {"SFCLineShowValueLabelProperty", "i:0"},
    {"SFCBarShowValueLabelProperty", "i:0"},
    {"SFCMixedShowValueLabelProperty", "i:0"},
    {"SFCPieShowSeriesNameLabelProperty", "i:0"},
    {"SFCPieValueLabelPositionProperty", "i:13"},
    {"SFCPieValueLabelPosition2Property", "f:67"},
    {"SFCAreaValueLabelPositionProperty", "i:10"},
    {"SFCLineValueLabelPositionProperty", "i:4"},
    {"SFCBarValueLabelPositionProperty", "i:0"},
    {"SFCStackedAreaValueLabelPositionProperty", "i:10"},
    {"SFCStackedBarValueLabelPositionProperty", "i:0"},
    {"SFCScatterValueLabelPositionProperty", "i:10"},
    {"SFCMixedLineValueLabelPositionProperty", "i:4"},
    {"SFCMixedAreaValueLabelPositionProperty", "i:10"},
    {"SFCMixedColumnValueLabelPositionProperty", "i:0"},
    {"SFCPieSeriesValueParagraphStyleProperty", "value-label-paragraph-style"},
    {"SFCBarSeriesValueParagraphStyleProperty", "value-label-paragraph-style"},
    {"SFCAreaSeriesValueParagraphStyleProperty", "value-label-paragraph-style"},
    {"SFCLineSeriesValueParagraphStyleProperty", "value-label-paragraph-style"},
    {"SFCMixedSeriesValueParagraphStyleProperty", "value-label-paragraph-style"},
    {"SFCLabelOpacityProperty", "f:1"},
    {"SFCLabelShadowProperty", "null-shadow"},
    {"SFCSeriesValueLabelFormatTypeProperty", "i:255"},
    {"SFCSeriesValueLabelPieFormatTypeProperty", "i:258"},
    {"SFCSeriesValueLabelPieNumberFormatProperty", "pie-format"},
    {"SFCSeriesValueLabelDateTimeFormatProperty", "s:M/d/yy"},
    {"SFCSeriesValueLabelDurationFormatProperty", "s:hhh mmm sss"},
    {"SFC2DOpacityProperty", "f:1"},
    {"SFC2DBarFillProperty", "gradient"},
    {"SFC2DPieFillProperty", "gradient"},
    {"SFC2DColumnFillProperty", "gradient"},
    {"SFC2DAreaFillProperty", "gradient"},
    {"SFC2DMixedAreaFillProperty", "gradient"},
    {"SFC2DMixedColumnFillProperty", "gradient"},
    {"SFC3DBarFillProperty", "texture-fill"},
    {"SFC3DLineFillProperty", "texture-fill"},
    {"SFC3DPieFillProperty", "texture-fill"},
    {"SFC3DColumnFillProperty", "texture-fill"},
    {"SFC3DAreaFillProperty", "texture-fill"},
    {"SFC2DLineStrokeProperty", "stroke:4:butt:solid:series"},
    {"SFC2DBarStrokeProperty", "stroke:1:butt:empty:0.99989223480224609/0.99998199939727783/0.99983745813369751"},
    {"SFC2DPieStrokeProperty", "stroke:1:butt:empty:0.99989223480224609/0.99998199939727783/0.99983745813369751"},
    {"SFC2DAreaStrokeProperty", "stroke:1:butt:empty:0.15989552438259125/0.15989075601100922/0.15989343822002411"},
    {"SFC2DScatterStrokeProperty", "stroke:1:butt:solid:series"},
    {"SFC2DMixedLineStrokeProperty", "stroke:4:butt:solid:series"},
    {"SFC2DMixedAreaStrokeProperty", "stroke:1:butt:empty:0.15989552438259125/0.15989075601100922/0.15989343822002411"},
    {"SFC2DMixedColumnStrokeProperty", "stroke:1:butt:empty:0.99989223480224609/0.99998199939727783/0.99983745813369751"},
    {"SFC2DLineShadowProperty", "null-shadow"},
    {"SFC2DBarShadowProperty", "null-shadow"},
    {"SFC2DPieShadowProperty", "null-shadow"},
    {"SFC2DAreaShadowProperty", "null-shadow"},
    {"SFC2DScatterShadowProperty", "null-shadow"},
    {"SFC2DMixedLineShadowProperty", "null-shadow"},
    {"SFC2DMixedAreaShadowProperty", "null-shadow"},
    {"SFC2DMixedColumnShadowProperty", "null-shadow"},
    {"SFCErrorBarYAxisShadowProperty", "null-shadow"},
    {"SFCErrorBarYLineEndProperty", "line-end"},
    {"SFCErrorBarXLineEndProperty", "line-end"},
    {"SFCErrorBarXAxisStrokeProperty", "stroke:1:butt:solid:black"},
    {"SFCErrorBarYAxisStrokeProperty", "stroke:1:butt:solid:black"},
    {"SFCTrendLineStrokeProperty", "stroke:2:butt:solid:trend"},
    {"SFCTrendLineShadowProperty", "shadow:122:2:0.25:1"},
    {"SFC2DLineDataPointSymbolProperty", "i:1"},
    {"SFC2DScatterDataPointSymbolProperty", "i:1"},
    {"SFC2DMixedLineDataPointSymbolProperty", "i:1"},
    {"SFC2DMixedAreaDataPointSymbolProperty", "i:1"},
    {"SFC2DScatterDataPointSymbolSizeProperty", "f:10"},
    {"SFC2DScatterConnectedPointsProperty", "i:0"},
    {"SFC2DLineDataPointFillProperty", "rgb:1/0.99997437000274658/0.99999129772186279"},
    {"SFC2DAreaDataPointFillProperty", "rgb:0.99989223480224609/0.99998199939727783/0.99983745813369751"},
    {"SFC2DScatterDataPointFillProperty", "rgb:1/0.99997437000274658/0.99999129772186279"},
    {"SFC2DMixedLineDataPointFillProperty", "rgb:0.99989223480224609/0.99998199939727783/0.99983745813369751"},
    {"SFC2DMixedAreaDataPointFillProperty", "rgb:0.99989223480224609/0.99998199939727783/0.99983745813369751"},
    {"SFC2DLineDataPointStrokeProperty", "stroke:4:butt:solid:series"},
    {"SFC2DAreaDataPointStrokeProperty", "stroke:1:butt:solid:0.15989552438259125/0.15989075601100922/0.15989343822002411"},
    {"SFC2DScatterDataPointStrokeProperty", "stroke:2:butt:solid:series"},
    {"SFC2DMixedLineDataPointStrokeProperty", "stroke:4:butt:solid:series"},
    {"SFC2DMixedAreaDataPointStrokeProperty", "stroke:1:butt:solid:0.15989552438259125/0.15989075601100922/0.15989343822002411"},
    {"SFC2DLineUseStrokeColorForDataPointFillProperty", "i:0"},
    {"SFC2DAreaUseStrokeColorForDataPointFillProperty", "i:0"},
    {"SFC2DScatterUseStrokeColorForDataPointFillProperty", "i:0"},
    {"SFC2DMixedLineUseStrokeColorForDataPointFillProperty", "i:0"},
    {"SFC2DMixedAreaUseStrokeColorForDataPointFillProperty", "i:0"},
    {"SFC2DLineUseSeriesFillForDataPointFillProperty", "i:0"},
    {"SFC2DAreaUseSeriesFillForDataPointFillProperty", "i:1"},
    {"SFC2DMixedAreaUseSeriesFillForDataPointFillProperty", "i:1"},
    {"SFCPieWedgeExplosionProperty", "f:0"},
};

// The colours of one series, each as red, green and blue in text form. They are handed on as text
// and not converted here, so the digits stay as typed.
struct CSeriesColours {
    // Used for strokes coded "series" and for the gradient stop at fraction 0.
    const char* series[3];
    // Used for the gradient stop at fraction 1.
    const char* dark[3];
    // Used for strokes coded "trend", which in the table is the trend line.
    const char* trend[3];
};

// Row n belongs to "Series_n". Adding a series takes more than a row here: the loop in
// AddChartStyles, the series count and "@Series_n" rows in kChartStyle, the value label paragraph
// styles and the entry list of the sheet all have to follow.
const CSeriesColours kSeriesColours[6] = {
    {{"0.26194232702255249", "0.57936900854110718", "0.97082167863845825"},
     {"0.041535887867212296", "0.30631634593009949", "0.70056921243667603"},
     {"0.26874792575836182", "0.59550541639328003", "0.99862349033355713"}},
    {{"0.37529423832893372", "0.71423977613449097", "0.19628405570983887"},
     {"0.06177782267332077", "0.47138708829879761", "0.12690891325473785"},
     {"0.498850017786026", "0.96034389734268188", "0.25580897927284241"}},
    {{"0.97997671365737915", "0.86614638566970825", "0.13423044979572296"},
     {"0.68804067373275757", "0.54048824310302734", "0.085024215281009674"},
     {"0.99777144193649292", "0.88177913427352905", "0.13622190058231354"}},
    {{"0.91412395238876343", "0.50963497161865234", "0.085444629192352295"},
     {"0.83236551284790039", "0.33342772722244263", "0.061634745448827744"},
     {"0.99120134115219116", "0.55113339424133301", "0.090717695653438568"}},
    {{"0.96618127822875977", "0.19147142767906189", "0.068226806819438934"},
     {"0.7289850115776062", "0.069621145725250244", "0.037604380398988724"},
     {"0.98700183629989624", "0.19495365023612976", "0.069234013557434082"}},
    {{"0.45300370454788208", "0.26502186059951782", "0.63600260019302368"},
     {"0.38560310006141663", "0.16055946052074432", "0.53917843103408813"},
     {"0.61642992496490479", "0.35509219765663147", "0.87099772691726685"}},
};

// "stroke:1:butt:solid:black" split at ':' gives five parts, from "stroke" to "black". An empty
// field between two separators is kept, a trailing separator adds no part, and empty text gives no
// parts at all. The callers index the result without checking its size, so a code must carry all
// the fields its kind needs.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) parts.push_back(part);
    return parts;
}

// Turns value codes into nodes for one style. Use a new decoder for each style: it remembers the
// values decoded so far by property name, and a "=" code must not pick up a value that belongs to
// another style.
struct CDecoder {
    // The defaults suit styles without series codes. Decoding "series", "trend" or "gradient"
    // requires the colours, and "texture-fill" and the value label styles require the index.
    CDecoder(const StyleRegistry& registry, NodePtr shadow, const CSeriesColours* seriesColours = nullptr,
             int seriesIndex = -1)
        : styles(registry), nullShadow(std::move(shadow)), colours(seriesColours), series(seriesIndex)
    {
    }

    // A reference, so the registry must outlive the decoder. It is only read here; the callers
    // register the finished style.
    const StyleRegistry& styles;
    // May be null when no code of the style is "null-shadow", as for the sheet style.
    NodePtr nullShadow;
    // Points into kSeriesColours and is not owned; null for the chart and sheet styles.
    const CSeriesColours* colours;
    int series;
    // Filled at the end of each Decode and read by "=" codes.
    std::map<std::string, NodePtr> earlier;

    // The three words are tested first because they have no components to split. Otherwise the
    // text is cut at '/': three parts get alpha 1, while a fourth part is the alpha itself, as in
    // the bar stroke of series 0, which ends in 0.85000002384185791.
    NodePtr Colour(const std::string& code) const
    {
        if (code == "black") return Black();
        if (code == "series") return Rgb(colours->series[0], colours->series[1], colours->series[2]);
        if (code == "trend") return Rgb(colours->trend[0], colours->trend[1], colours->trend[2]);
        std::vector<std::string> c = Split(code, '/');
        return Rgb(c[0].c_str(), c[1].c_str(), c[2].c_str(), c.size() > 3 ? c[3].c_str() : "1");
    }

    // Runs from the series colour to its dark shade. Each call makes new nodes, so the six 2D fill
    // rows of a series get six separate gradients that are equal in content.
    NodePtr Gradient() const
    {
        // Taking the colour as a reference to an array of exactly three lets the compiler reject a
        // list of any other length.
        auto stop = [](const char* fraction, const char* const (&rgb)[3]) {
            return Identified("sf:gradient-stop", {{"sf:fraction", fraction}, {"sf:inflection", "0.5"}},
                              {Rgb(rgb[0], rgb[1], rgb[2])});
        };
        return Identified("sf:angle-gradient",
                          {{"sf:angle", "4.7123889923095703"}, {"sf:opacity", "1"}, {"sf:type", "linear"}},
                          {Identified("sf:stops", {}, {stop("0", colours->series), stop("1", colours->dark)})});
    }

    // Kinds with fields are recognised by the part before the first colon, kinds without fields by
    // the whole code. The property name is needed as well: it becomes part of texture fills and
    // value label idents, and it is the key under which the result is remembered.
    NodePtr Decode(const std::string& name, const std::string& code)
    {
        // Read only by the two codes that depend on the series index. With the default index it
        // would be "Series_-1", which names no style of the sheet.
        const std::string seriesIdent = "Series_" + std::to_string(series);
        std::vector<std::string> p = Split(code, ':');
        NodePtr value;
        if (p[0] == "i" || p[0] == "f") {
            // The type letter travels along as the second argument: "i:255" becomes Number("255",
            // "i").
            value = Number(p[1].c_str(), p[0].c_str());
        } else if (p[0] == "s") {
            // The text is cut from the whole code because it may contain colons itself. "s:M/d/yy
            // h:mm a" splits into three parts, and p[1] would be just "M/d/yy h"; dropping the
            // first two characters keeps "M/d/yy h:mm a" whole.
            value = String(code.substr(2));
        } else if (code == "null") {
            value = Null();
        } else if (p[0] == "rgb") {
            // Components are separated by '/', so the split at ':' leaves the complete colour in
            // p[1].
            value = Colour(p[1]);
        } else if (p[0] == "stroke") {
            // The colour field goes through Colour, so "stroke:4:butt:solid:series" is a stroke of
            // width 4 in the colour of the current series.
            value = Stroke(p[1].c_str(), p[2].c_str(), p[3].c_str(), Colour(p[4]));
        } else if (p[0] == "shadow") {
            // "shadow:130:3:0.5:5" gives angle 130, offset 3, opacity 0.5 and radius 5.
            value = Shadow(p[1].c_str(), p[2].c_str(), p[3].c_str(), p[4].c_str());
        } else if (p[0] == "vec") {
            value = Identified("sf:vector3d", {{"sf:x", p[1]}, {"sf:y", p[2]}, {"sf:z", p[3]}});
        } else if (code == "set") {
            value = Identified("sf:set");
        } else if (code == "axis-format") {
            value = NumberFormat("CNY", "65534", "false", "#,##0.###;-#,##0.###", "0");
        } else if (code == "pie-format") {
            value = NumberFormat("CNY", "0", "true", "#,##0%;-#,##0%", "2");
        } else if (code == "null-shadow") {
            // Hands out the node given to the constructor instead of making a new one, so all
            // users of this code refer to one object.
            value = nullShadow;
        } else if (code[0] == '@') {
            // "@Series_0" looks up "Series_0" and returns the registered node itself, which makes
            // that style a nested part of this one. The lookup fails if the style has not been
            // registered yet.
            value = styles.at(code.substr(1));
        } else if (code[0] == '=') {
            // Returns the same node as the earlier property, not an equal copy, so both properties
            // share one object. The named row must already have been decoded by this decoder.
            value = earlier.at(code.substr(1));
        } else if (code == "gradient") {
            value = Gradient();
        } else if (code == "texture-fill") {
            // The property doubles as the fill name. For series 2, SFC3DBarFillProperty gives the
            // fill name "SFC3DBarFillProperty" and the series name "Series_2".
            value = Identified("sf:texture-fill", {},
                               {Element("sf:fillname", {{"sfa:string", name}}),
                                Element("sf:seriesname", {{"sfa:string", seriesIdent}}),
                                Element("sf:texturesetid", {{"sfa:string", "Bright"}})});
        } else if (code == "line-end") {
            value = Identified("sf:line-end", {{"sf:filled", "false"}, {"sf:identifier", "line"}, {"sf:scale", "1"}},
                               {Identified("sf:path", {{"sfa:path", "M 0.000000 0.000000 L 6.000000 0.000000"}}),
                                Element("sf:end-point", {{"sfa:x", "3"}, {"sfa:y", "-0.80000001192092896"}})});
        } else if (code == "value-label-paragraph-style") {
            // Series index and property name together form the ident: series 3 with
            // SFCPieSeriesValueParagraphStyleProperty finds
            // "Series_3_SFCPieSeriesValueParagraphStyleProperty". The text styles must have
            // registered it.
            value = styles.at(seriesIdent + "_" + name);
        }
        // Catches a misspelt code, and also "null-shadow" in a decoder that was given no shadow.
        // The check is compiled out when NDEBUG is defined, so try new table rows in a build that
        // keeps asserts.
        assert(value && "unknown value code");
        // Every kind of value is recorded, shared ones included, so a "=" row may itself be the
        // target of a later "=" row.
        earlier[name] = value;
        return value;
    }
};

// The two chart series exceptions to the shared list.
const char* SeriesCode(int series, const CPropertyCode& property)
{
    // Made a std::string so that the comparisons below look at the text and not at the addresses
    // of two literals.
    const std::string name = property.name;
    if (series == 4 && name == "SFCMixedLineValueLabelPositionProperty") return "i:7";
    if (series == 0 && name == "SFC2DScatterDataPointSymbolProperty") return "i:7";
    // The fourth colour component makes this stroke partly transparent, unlike the shared row,
    // which has three components and so gets alpha 1.
    if (series == 0 && name == "SFC2DBarStrokeProperty")
        return "stroke:1:butt:empty:0.18416485190391541/0.22339172661304474/0.27435436844825745/0.85000002384185791";
    return property.code;
}

// Makes a filter list with one drop shadow. The descriptor is passed in so that several styles can
// share a single descriptor node, while the overrides are new for each style. For the shape style
// the arguments "90", "0.5", "2", "3" become inputAngle 90, inputOpacity 0.5, inputDistance 2 and
// inputRadius 3, with black as inputColor.
NodePtr DropShadowFilters(const NodePtr& descriptor, const char* angle, const char* opacity, const char* distance,
                          const char* radius)
{
    NodePtr overrides = Element("sf:overrides", {},
                                {Property("inputColor", Black()), Property("inputAngle", ClassNumber(angle, "f")),
                                 Property("inputOpacity", ClassNumber(opacity, "f")),
                                 Property("inputDistance", ClassNumber(distance, "f")),
                                 Property("inputRadius", ClassNumber(radius, "f"))});
    return Identified("sf:mutable-array", {},
                      {Identified("sf:core-image-filter-info", {{"filter_visibility", "false"}}, {descriptor, overrides})});
}

// A style without filters still needs a value for the property: "filters" is not among the names
// that Graphic lets fall back to null, so an empty array is given instead.
NodePtr EmptyFilters() { return Identified("sf:mutable-array"); }

// Makes a new node on each call, so the graphic styles do not share their wrap object. The table
// style has different wrap settings and builds its own.
NodePtr GraphicTextWrap() { return TextWrap("0", "directional", "0", "regular"); }

// The listed graphic properties in the graphic order; fill and layout style are null when unset.
NodePtr Graphic(const char* element, const std::string& ident, const std::vector<std::string>& listed,
                const std::map<std::string, NodePtr>& values)
{
    // Sets the output order for every graphic and connection style, whatever order a caller lists
    // its names in. A listed name that is missing here is dropped without notice, so a new
    // property has to be added to this list too.
    static const std::vector<std::string> vocabulary = {"padding", "columns",          "verticalAlignment",
                                                        "verticalText", "fill",        "stroke",
                                                        "opacity",  "externalTextWrap", "layoutStyle",
                                                        "filters",  "headOffset",      "tailOffset"};
    std::vector<std::string> order;
    // The vocabulary is the outer loop, which is what imposes its order. A caller that lists
    // "opacity" before "fill" still gets fill first; a name listed twice would be added twice.
    for (const std::string& name : vocabulary)
        for (const std::string& l : listed)
            if (l == name) order.push_back(name);
    return Style(element, {{"sf:ident", ident}}, PropertyList(order, {"fill", "layoutStyle"}, values));
}

// The fill of the header row and of all five "grl" levels. Each call gives a new node, so those
// cell styles hold equal but separate colours.
NodePtr HeaderGrey() { return Rgb("0.69019621610641479", "0.70196086168289185", "0.69803911447525024"); }

// The layout and paragraph arguments are registered text styles and are nested as they are. A null
// fill is allowed and is written as sf:null. All other properties are the same for every cell
// style made here, apart from the wrap flag.
NodePtr CellStyle(const std::string& ident, NodePtr fill, const char* wrap, const NodePtr& layout,
                  const NodePtr& paragraph)
{
    return Style("sf:cell-style", {{"sf:ident", ident}},
                 {Property("fill", fill ? fill : Null()), Property("opacity", Number("1", "f")),
                  Property("SFTCellTextWrapProperty", Number(wrap, "i")),
                  Property("SFTCellStylePropertyLayoutStyle", layout),
                  Property("SFTCellStylePropertyParagraphStyle", paragraph),
                  Property("SFTCellStylePropertyNumberFormat",
                           NumberFormat("CNY", "0", "true", "#,##0.###;-#,##0.###", "0")),
                  Property("SFTCellStylePropertyDateTimeFormat", Identified("sf:date-format", {{"sf:fmt", "MMM d, y h:mm a"}})),
                  Property("SFTCellStylePropertyDurationFormat", Identified("sf:duration-format", {{"sf:fmt", "hhh mmm sss"}})),
                  Property("SFTCellStylePropertyFormatType", Number("255", "i")),
                  Property("SFTCellStylePropertyImplicitFormatType", Number("255", "i"))});
}

// The border styles differ in ident and width alone; each gets its own stroke node.
NodePtr VectorStyle(const std::string& ident, const char* width)
{
    return Style("sf:vector-style", {{"sf:ident", ident}},
                 {Property("opacity", Number("1", "f")),
                  Property("SFTStrokeProperty", Stroke(width, "butt", "solid", Black()))});
}

// Tabular("body-cell-style-id") is "tabular-default-body-cell-style-id". With an empty part it
// gives the bare prefix, which the table style relies on.
std::string Tabular(const std::string& part) { return "tabular-default-" + part; }

// Works from the inside out: cell styles first, then border styles, then the table style that
// refers to them. The tabular layout and paragraph styles must already be in the registry.
void AddTableStyles(StyleRegistry& styles)
{
    // The layout and paragraph parts are separate arguments because their idents do not always
    // follow the cell's. The "footer-row" cell uses the "footer" text styles, and "header-column"
    // uses "header-col", so deriving one name from the other would look up styles that do not
    // exist.
    auto cell = [&styles](const std::string& part, NodePtr fill, const char* wrap, const std::string& layoutPart,
                          const std::string& paragraphPart) {
        styles[Tabular(part + "-cell-style-id")] =
            CellStyle(Tabular(part + "-cell-style-id"), std::move(fill), wrap,
                      styles.at(Tabular(layoutPart + "-cell-layout-style-id")),
                      styles.at(Tabular(paragraphPart + "-cell-paragraph-style-id")));
    };
    cell("header-row", HeaderGrey(), "1", "header-row", "header-row");
    // A null fill here and for the body leaves those cells with sf:null, in contrast to the header
    // cells.
    cell("footer-row", nullptr, "1", "footer", "footer");
    // The body is the one cell style with the wrap flag at 0.
    cell("body", nullptr, "0", "body", "body");
    cell("header-column", Rgb("0.83000355958938599", "0.82997870445251465", "0.82999277114868164"), "1", "header-col",
         "header-col");
    // The five levels share fill and wrap but each has its own layout and paragraph style, so
    // level 2 takes "tabular-default-grl-2-cell-layout-style-id" and the paragraph style of the
    // same number.
    for (int level = 0; level < 5; ++level) {
        const std::string part = "grl-" + std::to_string(level);
        cell(part, HeaderGrey(), "1", part, part);
    }

    // The six thin borders. "body" and "border" are complete parts of their own, giving
    // "tabular-default-body-vector-style-id" and "tabular-default-border-vector-style-id".
    for (const char* part : {"footer-border", "header-border", "header-body", "footer-body", "body", "border"})
        styles[Tabular(std::string(part) + "-vector-style-id")] =
            VectorStyle(Tabular(std::string(part) + "-vector-style-id"), "0.34999999");
    // The heavier lines: two separators and one for each "grl" level, seven styles in all.
    // Together with the six above they make up the thirteen vector styles of the sheet.
    std::vector<std::string> wide = {"header-separator", "footer-separator"};
    for (int level = 0; level < 5; ++level) wide.push_back("grl-" + std::to_string(level));
    for (const std::string& part : wide)
        styles[Tabular(part + "-vector-style-id")] = VectorStyle(Tabular(part + "-vector-style-id"), "0.75");

    // The table's properties are gathered in three blocks, and the order of the blocks is the
    // order in which they are written: general settings, cells and borders, then repeats, names
    // and defaults.
    Children properties = {
        Property("fill", Rgb("1", "1", "1")),
        Property("externalTextWrap", TextWrap("0", "neither", "12", "regular")),
        Property("SFTTableBandedRowsProperty", Number("1", "i")),
        Property("SFTTableBandedCellFillProperty", Rgb("0.950003981590271", "0.94997555017471313", "0.94999170303344727"))};
    // Takes the registry and the ident prefix, so the cell and border styles above have to be
    // registered before this call.
    const Children styleProperties = TableStyleCellAndBorderProperties(styles, Tabular(""));
    properties.insert(properties.end(), styleProperties.begin(), styleProperties.end());
    // One geometry node serves both the normal and the inline default below, so a change here
    // affects both.
    NodePtr geometry = Geometry("125", "288", false);
    // A new table starts with these values: five rows by five columns, of which one is a header
    // row, with no header column or footer row and with its name hidden.
    const Children tail = {
        Property("SFTHeaderRowRepeatsProperty", Number("0", "i")),
        Property("SFTHeaderColumnRepeatsProperty", Number("0", "i")),
        Property("SFTTableNameStylePropertyLayoutStyle", styles.at(Tabular("table-name-layout-style-id"))),
        Property("SFTTableNameStylePropertyParagraphStyle", styles.at(Tabular("table-name-paragraph-style-id"))),
        Property("SFTAutoResizeProperty", Number("1", "i")),
        Property("SFTDefaultGeometryProperty", geometry),
        Property("SFTDefaultInlineGeometryProperty", geometry),
        Property("SFTDefaultRowCountProperty", Number("5", "i")),
        Property("SFTDefaultColumnCountProperty", Number("5", "i")),
        Property("SFTDefaultHeaderRowCountProperty", Number("1", "i")),
        Property("SFTDefaultHeaderColumnCountProperty", Number("0", "i")),
        Property("SFTDefaultFooterRowCountProperty", Number("0", "i")),
        Property("SFTDefaultTableNameIsDisplayedProperty", Number("0", "i"))};
    properties.insert(properties.end(), tail.begin(), tail.end());
    // Registered last, when everything it nests exists. The ident is the plain
    // "tabular-default-style-id", without a part for cell or border.
    styles[Tabular("style-id")] = Style("sf:tabular-style",
                                        {{"sf:ident", Tabular("style-id")},
                                         {"sf:name", "Default"},
                                         {"sf:tabular-style-name-internal", "default"}},
                                        std::move(properties));
}

// Needs the graphic and cell comment layout styles in the registry. Values that several styles
// have in common are made anew for each one, except for the drop shadow descriptor, which two
// styles share.
void AddGraphicStyles(StyleRegistry& styles)
{
    // The full vocabulary of Graphic without the two offsets, which belong to the connection
    // style. The text box and shape styles list all of these; the others name a subset.
    const std::vector<std::string> all = {"padding", "columns", "verticalAlignment", "verticalText", "fill",
                                          "stroke",  "opacity", "externalTextWrap",  "layoutStyle",  "filters"};
    // Passed to both the shape and the cell comment style, so the sheet holds a single descriptor
    // for their drop shadows.
    NodePtr descriptor = Identified("sf:core-image-filter-descriptor", {{"sf:filterClassName", "SFIUDropShadow"}});
    // These are lambdas instead of ready nodes so that each style receives an object of its own. A
    // single node used in several places would be one shared object in the tree.
    auto emptyStroke = [] { return Stroke("1", "butt", "empty", Black()); };
    auto opacity = [] { return Number("1", "f"); };
    styles["graphic-textbox-style-default"] =
        Graphic("sf:graphic-style", "graphic-textbox-style-default", all,
                {{"padding", Padding("4")},
                 {"stroke", emptyStroke()},
                 {"opacity", opacity()},
                 {"externalTextWrap", GraphicTextWrap()},
                 {"layoutStyle", styles.at("graphic-textbox-layout-style-default")},
                 {"filters", EmptyFilters()}});
    // Lists one property, so neither fill nor layout style appears, not even as null.
    styles["graphic-movie-style-default"] =
        Graphic("sf:graphic-style", "graphic-movie-style-default", {"opacity"}, {{"opacity", opacity()}});
    // Differs from the text box in three values: a vertical alignment, its own layout style and a
    // drop shadow in place of the empty filter list.
    styles["graphic-shape-style-default"] =
        Graphic("sf:graphic-style", "graphic-shape-style-default", all,
                {{"padding", Padding("4")},
                 {"verticalAlignment", Number("1", "i")},
                 {"stroke", emptyStroke()},
                 {"opacity", opacity()},
                 {"externalTextWrap", GraphicTextWrap()},
                 {"layoutStyle", styles.at("graphic-shape-layout-style-default")},
                 {"filters", DropShadowFilters(descriptor, "90", "0.5", "2", "3")}});
    // Fill and layout style are listed but given no value, so both come out as null. Leaving them
    // off the list instead would remove the properties altogether.
    styles["graphic-image-style-default"] =
        Graphic("sf:graphic-style", "graphic-image-style-default",
                {"fill", "stroke", "opacity", "externalTextWrap", "layoutStyle", "filters"},
                {{"stroke", emptyStroke()},
                 {"opacity", opacity()},
                 {"externalTextWrap", GraphicTextWrap()},
                 {"filters", EmptyFilters()}});
    // Written as sf:connection-style, not as sf:graphic-style, and the only style with head and
    // tail offsets. Its layout style has no value here and so becomes null.
    styles["graphic-connection-line-style-default"] =
        Graphic("sf:connection-style", "graphic-connection-line-style-default",
                {"padding", "verticalAlignment", "fill", "stroke", "opacity", "externalTextWrap", "layoutStyle",
                 "filters", "headOffset", "tailOffset"},
                {{"padding", Padding("4")},
                 {"verticalAlignment", Number("1", "i")},
                 {"stroke", Stroke("0.5", "butt", "solid", Black())},
                 {"opacity", opacity()},
                 {"externalTextWrap", GraphicTextWrap()},
                 {"filters", EmptyFilters()},
                 {"headOffset", Number("0", "f")},
                 {"tailOffset", Number("0", "f")}});
    // Has the same padding, alignment, stroke and wrap as the connection line, but names a layout
    // style and has no offsets.
    styles["graphic-line-style-default"] =
        Graphic("sf:graphic-style", "graphic-line-style-default",
                {"padding", "verticalAlignment", "fill", "stroke", "opacity", "externalTextWrap", "layoutStyle",
                 "filters"},
                {{"padding", Padding("4")},
                 {"verticalAlignment", Number("1", "i")},
                 {"stroke", Stroke("0.5", "butt", "solid", Black())},
                 {"opacity", opacity()},
                 {"externalTextWrap", GraphicTextWrap()},
                 {"layoutStyle", styles.at("graphic-line-layout-style-default")},
                 {"filters", EmptyFilters()}});
    // Built by hand because CDecoder::Gradient takes its colours from a chart series and gives its
    // stops alpha 1, while both stops here have an alpha of 0.96.
    NodePtr gradient = Identified(
        "sf:angle-gradient", {{"sf:angle", "1.5707963705062866"}, {"sf:opacity", "1"}, {"sf:type", "linear"}},
        {Identified("sf:stops", {},
                    {Identified("sf:gradient-stop", {{"sf:fraction", "0"}, {"sf:inflection", "0.5"}},
                                {Rgb("0.98418563604354858", "0.92395651340484619", "0.3821711540222168",
                                     "0.95999999999999996")}),
                     Identified("sf:gradient-stop", {{"sf:fraction", "1"}, {"sf:inflection", "0.5"}},
                                {Rgb("0.98508149385452271", "0.96862077713012695", "0.6747133731842041",
                                     "0.95999999999999996")})})});
    // Of the graphic styles this is the one with a real fill; the others that list a fill leave it
    // null. Its shadow is fainter and tighter than the shape's: opacity 0.3 against 0.5, radius 2
    // against 3.
    styles["kSFTCellCommentStyleID"] =
        Graphic("sf:graphic-style", "kSFTCellCommentStyleID", {"fill", "opacity", "layoutStyle", "filters"},
                {{"fill", gradient},
                 {"opacity", opacity()},
                 {"layoutStyle", styles.at("kSFTCellCommentLayoutStyleID")},
                 {"filters", DropShadowFilters(descriptor, "90", "0.3", "2", "2")}});
}

// Uses the same codes and decoder as the chart styles, though its list is short. It looks up no
// other style, so it does not depend on what has been registered.
void AddSheetStyle(StyleRegistry& styles)
{
    const CPropertyCode properties[] = {{"LSWorkspaceCanvasScaleProperty", "f:1"},
                                        {"LSWorkspaceContentScaleProperty", "f:0.80214721"},
                                        {"LSWorkspacePaginagedProperty", "i:0"},
                                        {"LSWorkspacePageOrientationProperty", "i:0"},
                                        {"LSWorkspaceTopMarginProperty", "f:54"},
                                        {"LSWorkspaceLeftMarginProperty", "f:36"},
                                        {"LSWorkspaceRightMarginProperty", "f:36"},
                                        {"LSWorkspaceBottomMarginProperty", "f:54"},
                                        {"LSWorkspacePageNumberOrientationProperty", "i:0"},
                                        {"LSWorkspaceHeaderInsetProperty", "f:20"},
                                        {"LSWorkspaceFooterInsetProperty", "f:20"},
                                        {"LSWorkspaceUsePrinterMarginsProperty", "i:0"},
                                        {"LSWorkspaceStartPageNumberProperty", "i:1"},
                                        {"LSWorkspaceUseStartPageNumberProperty", "i:0"}};
    // No shadow and no colours are needed, as every code above is a plain "i:" or "f:" number.
    // Adding another kind of code may mean passing more here.
    CDecoder decoder(styles, nullptr);
    Children list;
    for (const CPropertyCode& p : properties) list.push_back(Property(p.name, decoder.Decode(p.name, p.code)));
    styles["workspace-style"] =
        Style("ls:workspace-style", {{"sf:ident", "workspace-style"}, {"sf:name", "workspace-style"}}, std::move(list));
}

// The series styles come first because the chart style nests them through its "@Series_0" to
// "@Series_5" rows. The chart paragraph styles have to be registered before either.
void AddChartStyles(StyleRegistry& styles)
{
    // Made once and passed to all seven decoders, so the series and the chart refer to one null
    // shadow.
    NodePtr nullShadow = NullShadow();
    // The bound matches the rows of kSeriesColours; a higher one would read past the table.
    for (int n = 0; n < 6; ++n) {
        // A new decoder for each series gives it that series' colours and index, and an empty
        // memory for "=" codes.
        CDecoder decoder(styles, nullShadow, &kSeriesColours[n], n);
        Children list;
        // SeriesCode picks the code before it is decoded, so a replaced row takes the same path as
        // a shared one. For n = 4, SFCMixedLineValueLabelPositionProperty is decoded from "i:7",
        // for the other series from "i:4".
        for (const CPropertyCode& p : kSeriesStyle)
            list.push_back(Property(p.name, decoder.Decode(p.name, SeriesCode(n, p))));
        const std::string ident = "Series_" + std::to_string(n);
        // The index appears both in the ident and as an attribute: n = 2 gives "Series_2" with
        // sf:seriesIndex "2". Texture fills refer to the series by that same name.
        styles[ident] = Style("sf:chart-series-style",
                              {{"sf:ident", ident}, {"sf:name", ident}, {"sf:seriesIndex", std::to_string(n)}},
                              std::move(list));
    }
    // Has no colours or index, since the chart table contains no code that asks for them. By now
    // all six series are in the registry for it to find.
    CDecoder decoder(styles, nullShadow);
    Children list;
    for (const CPropertyCode& p : kChartStyle) list.push_back(Property(p.name, decoder.Decode(p.name, p.code)));
    styles["chart-style-default"] = Style("sf:chart-style", {{"sf:ident", "chart-style-default"}}, std::move(list));
}

}  // namespace

// Each group looks up just the text styles and styles it has registered itself, so the four calls
// do not depend on one another. Within a group the order does matter. Registering an ident twice
// would replace the first style without warning.
void AddDefaultTableStyles(StyleRegistry& styles)
{
    AddTableStyles(styles);
    AddGraphicStyles(styles);
    AddSheetStyle(styles);
    AddChartStyles(styles);
}

}  // namespace nsTemplates
}  // namespace nsNumbersWriter
