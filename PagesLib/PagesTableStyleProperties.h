#pragma once
// Which rule and cell styles of the default style sheet each property of a table style names: the
// fixed table style and the default tabular style it derives from use the same map.

namespace nsPagesTemplate {

enum class TableRefKind { Vector, Cell, Flag };

struct TableStyleProperty {
    const wchar_t* name;  // property element, without the "sf:" prefix
    TableRefKind kind;
    int number;  // SFTVectorStyle-n, SFTCellStyle-n, or the flag's value
};

// In the order the table style writes them, between its sf:fill and its sf:externalTextWrap.
inline constexpr TableStyleProperty kTableStyleProperties[] = {
    {L"SFTDefaultHeaderSeparatorVectorStyleProperty", TableRefKind::Vector, 11},
    {L"SFTDefaultGroupingLevel0VectorStyleProperty", TableRefKind::Vector, 4},
    {L"SFTDefaultBodyCellStyleProperty", TableRefKind::Cell, 2},
    {L"SFTDefaultHeaderBodyVectorStyleProperty", TableRefKind::Vector, 12},
    {L"SFTDefaultFooterBodyVectorStyleProperty", TableRefKind::Vector, 1},
    {L"SFTDefaultBodyVectorStyleProperty", TableRefKind::Vector, 6},
    {L"SFTDefaultGroupingLevel3VectorStyleProperty", TableRefKind::Vector, 0},
    {L"SFTAutoResizeProperty", TableRefKind::Flag, 0},
    {L"SFTDefaultHeaderRowCellStyleProperty", TableRefKind::Cell, 6},
    {L"SFTDefaultGroupingRow4CellStyleProperty", TableRefKind::Cell, 4},
    {L"SFTDefaultFooterSeparatorVectorStyleProperty", TableRefKind::Vector, 8},
    {L"SFTDefaultGroupingLevel1VectorStyleProperty", TableRefKind::Vector, 3},
    {L"SFTDefaultGroupingRow3CellStyleProperty", TableRefKind::Cell, 0},
    {L"SFTDefaultGroupingLevel4VectorStyleProperty", TableRefKind::Vector, 9},
    {L"SFTDefaultGroupingRow2CellStyleProperty", TableRefKind::Cell, 5},
    {L"SFTDefaultHeaderColumnCellStyleProperty", TableRefKind::Cell, 8},
    {L"SFTDefaultGroupingRow1CellStyleProperty", TableRefKind::Cell, 1},
    {L"SFTDefaultGroupingLevel2VectorStyleProperty", TableRefKind::Vector, 2},
    {L"SFTDefaultGroupingRow0CellStyleProperty", TableRefKind::Cell, 7},
    {L"SFTDefaultFooterBorderVectorStyleProperty", TableRefKind::Vector, 5},
    {L"SFTDefaultFooterRowCellStyleProperty", TableRefKind::Cell, 3},
    {L"SFTDefaultHeaderBorderVectorStyleProperty", TableRefKind::Vector, 7},
    {L"SFTDefaultBorderVectorStyleProperty", TableRefKind::Vector, 10},
};

}  // namespace nsPagesTemplate
