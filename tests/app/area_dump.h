#pragma once
// A user area's table as the record builds it, compared with what the command-line dump prints for
// the same area (light capture, then the area's table): the reference for area marking and analysis.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <vector>

#include "Common/BaseData/Tables.h"

namespace area_dump {

// Start row, start column, end row, end column of each cell, in the table's order.
inline std::vector<int> Cells(const nsPDFData::CLogicTable& table) {
    std::vector<int> cells;
    for (const auto* cell : table.m_vecCells)
        cells.insert(cells.end(), {cell->m_startCell.m_iRowNum, cell->m_startCell.m_iColNum,
                                   cell->m_endCell.m_iRowNum, cell->m_endCell.m_iColNum});
    return cells;
}

inline void ExpectBounds(const std::vector<float>& actual, const std::vector<float>& expected, float tolerance,
                         const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " " << i;
}

// The first area the dump prints for the area (47, 47, 206, 81) of ruled_table.pdf with the
// method's flags ("--by-data", "--min-divide" or none for analysis by border).
inline QJsonObject DumpArea(const QStringList& methodFlags) {
    QProcess dump;
    QStringList arguments{"--area", "1:47,47,206,81"};
    arguments << methodFlags << QString::fromStdString(VELMORA_FIXTURES_DIR "/ruled_table.pdf");
    dump.start(VELMORA_DUMP_TOOL, arguments);
    if (!dump.waitForFinished(60000) || dump.exitCode() != 0) return {};
    const QJsonObject root = QJsonDocument::fromJson(dump.readAllStandardOutput()).object();
    const QJsonArray areas = root["pages"].toArray()[0].toObject()["areas"].toArray();
    return areas.isEmpty() ? QJsonObject() : areas[0].toObject();
}

// The same rows, columns, boundaries (within 0.01) and cells as the printed area's table.
inline void ExpectSameTable(const nsPDFData::CLogicTable& table, const QJsonObject& printed, const char* method) {
    const QJsonObject expected = printed["table"].toObject();
    ASSERT_FALSE(expected.isEmpty()) << method;
    EXPECT_EQ(static_cast<int>(table.m_vecRowBounds.size()) - 1, expected["rows"].toInt()) << method;
    EXPECT_EQ(static_cast<int>(table.m_vecColBounds.size()) - 1, expected["cols"].toInt()) << method;
    std::vector<float> rows, cols;
    for (const auto value : expected["rowBounds"].toArray()) rows.push_back(static_cast<float>(value.toDouble()));
    for (const auto value : expected["colBounds"].toArray()) cols.push_back(static_cast<float>(value.toDouble()));
    ExpectBounds(table.m_vecRowBounds, rows, 0.01f, method);
    ExpectBounds(table.m_vecColBounds, cols, 0.01f, method);
    std::vector<int> cells;
    for (const auto value : expected["cells"].toArray()) {
        const QJsonObject cell = value.toObject();
        for (const char* key : {"start", "end"})
            for (const auto n : cell[key].toArray()) cells.push_back(n.toInt());
    }
    EXPECT_EQ(Cells(table), cells) << method;
}

}  // namespace area_dump
