#pragma once
// A page preview wired to a queued file the way the window wires it, on Qt's offscreen platform,
// with helpers that send mouse events at engine points.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <clocale>
#include <cstdlib>
#include <memory>

#include "Common/BaseData/Tables.h"
#include "DesktopApp/PDFFileInfo.h"
#include "DesktopApp/Preview/PreviewCommands.h"
#include "DesktopApp/Preview/WexelPDFView.h"
#include "area_dump.h"
#include "desktop_fakes.h"

namespace preview_test {

using desktop_test::FakeAlerts;
using desktop_test::FakeSettings;
using desktop_test::Fixture;
using desktop_test::Narrow;

// One application object per suite, on the offscreen platform. Widgets start Qt's own threads, and
// Qt is not built for ThreadSanitizer, which then reports races inside Qt itself: these suites run
// in the other builds, and the threaded detection loop runs under ThreadSanitizer without Qt.
class PreviewSuite : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "Qt is not instrumented for ThreadSanitizer";
#endif
    }
    static void SetUpTestSuite() {
#if defined(__SANITIZE_THREAD__)
        return;
#endif
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (QApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "unit_app";
            static char* argv[] = {name, nullptr};
            s_app = new QApplication(argc, argv);
            setlocale(LC_NUMERIC, "C");
        }
    }
    static void TearDownTestSuite() {
        delete s_app;
        s_app = nullptr;
    }
    static inline QApplication* s_app = nullptr;
};

// A queued file shown in a preview, with the window's side of the commands in between.
struct Preview {
    explicit Preview(const char* fixture, int pages, int width = 700, int height = 600) {
        file.setFilePathName(Fixture(fixture));
        file.setPageCount(pages);
        file.index = 1;
        commands = std::make_unique<PreviewCommands>([this] { return selected ? target : nullptr; },
                                                     [this] { return selected && !locked ? target : nullptr; },
                                                     &settings);
        view.setDelegateObject(commands.get());
        view.setAlerts(&alerts);
        view.setSettings(&settings);
        commands->setPdfView(&view);
        view.resize(width, height);
        view.show();
    }
    int open(const std::string& password = "") {
        const int code = view.setDocument(Narrow(target->filePathName()), password);
        view.setScaleFactor(1.0);
        QApplication::processEvents();
        return code;
    }
    // The viewport point of an engine point on a 1-based page.
    QPointF at(float x, float y, int page = 1) {
        return view.convertPointFromPage(view.transformPointToView(nsPDFData::CPoint(x, y), page), page - 1);
    }
    void send(QEvent::Type type, const QPointF& p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, p, view.viewport()->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
    void press(const QPointF& p) { send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
    void drag(const QPointF& p) { send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void release(const QPointF& p) { send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
    void hover(const QPointF& p) { send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
    void dragFromTo(const QPointF& from, const QPointF& to) {
        press(from);
        const QPointF mid = (from + to) / 2;
        drag(mid);
        drag(to);
        release(to);
    }
    void click(const QPointF& p) {
        press(p);
        release(p);
    }
    // Adds an area directly to the file.
    nsPDFData::CGrid* addArea(int page, int kind, float x, float y, float w, float h) {
        nsPDFData::CGrid* grid = target->allocGrid();
        grid->m_pageNum = page;
        grid->m_gridType = kind;
        grid->m_layout = nsPDFData::CLayout(x, y, w, h);
        target->addGrid(grid);
        return grid;
    }
    QImage shot() {
        view.viewport()->repaint();
        return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB888);
    }

    bool selected = true;
    bool locked = false;
    PDFFileInfo file;
    PDFFileInfo* target = &file;  // the file the preview shows and edits; another one may stand in
    FakeSettings settings;
    FakeAlerts alerts;
    std::unique_ptr<PreviewCommands> commands;
    WexelPDFView view;
};

using area_dump::Cells;

}  // namespace preview_test
