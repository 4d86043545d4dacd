#pragma once
// The table-detection sheet: a progress line and a Cancel button over a detection run on its own
// thread. The thread hands each page's progress to the main thread and waits until the line is
// written (without the run's lock held), and announces its end through `finished`, which must not
// wait for the main thread. The sheet's owner joins the run (join()) before it deletes the sheet;
// deleting it earlier cancels the run and waits for the page in progress.

#include <QDialog>

#include <functional>

#include "DesktopApp/Preview/TableDetectRun.h"

class QLabel;
class QPushButton;

class TableDetectWndCtrl : public QDialog {
    Q_OBJECT
public:
    TableDetectWndCtrl(QWidget* parent, IDetectTarget* target, int pageCount, bool recognise, bool byData,
                       bool minimumDivide, std::function<void()> finished);
    ~TableDetectWndCtrl() override;

    // Opens the sheet (window-modal on its parent) and starts the thread.
    void begin();
    // Waits for the thread to end.
    void join() { m_run.join(); }
    QString progressText() const;
    QPushButton* cancelButton() const { return m_btnCancelDetect; }

public slots:
    void clickBtnCancelDetect();
    // Writes "<DetectingTable> p / n" (or "<AnalyzingTable> ..."); main thread.
    void showDetectProgress(int page);

private:
    QLabel* m_tfProgDetect = nullptr;
    QPushButton* m_btnCancelDetect = nullptr;
    TableDetectRun m_run;
};
