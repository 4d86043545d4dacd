#include "DesktopApp/Preview/TableDetectWndCtrl.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "DesktopApp/Preview/PreviewHelpers.h"
#include "DesktopApp/UiText.h"


TableDetectWndCtrl::TableDetectWndCtrl(QWidget* parent, IDetectTarget* target, int pageCount, bool recognise,
                                       bool byData, bool minimumDivide, std::function<void()> finished)
    : QDialog(parent),
      m_run(
          target, pageCount, recognise, byData, minimumDivide,
          [this](int page) {
              // Runs on the detection thread; the run waits until the line is written.
              QMetaObject::invokeMethod(this, [this, page] { showDetectProgress(page); }, Qt::QueuedConnection);
          },
          std::move(finished)) {
    setObjectName("DetectTable");
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    m_tfProgDetect = new QLabel(this);
    m_tfProgDetect->setMinimumWidth(260);
    m_btnCancelDetect = new QPushButton(L("Cancel"), this);
    layout->addWidget(m_tfProgDetect);
    layout->addWidget(m_btnCancelDetect, 0, Qt::AlignRight);
    connect(m_btnCancelDetect, &QPushButton::clicked, this, &TableDetectWndCtrl::clickBtnCancelDetect);
}

TableDetectWndCtrl::~TableDetectWndCtrl() {
    // A progress line still queued goes with this object: the thread must not wait for it.
    m_run.cancel();
    m_run.join();
}

void TableDetectWndCtrl::begin() {
    open();
    m_run.start();
}

QString TableDetectWndCtrl::progressText() const { return m_tfProgDetect->text(); }

void TableDetectWndCtrl::clickBtnCancelDetect() {
    m_run.cancel();
    m_tfProgDetect->setText(L("Canceling"));
}

void TableDetectWndCtrl::showDetectProgress(int page) {
    if (!m_run.cancelAsked()) {  // otherwise the line already says the run is stopping
        const QString what = L(m_run.recognise() ? "DetectingTable" : "AnalyzingTable");
        m_tfProgDetect->setText(QString("%1 %2 / %3").arg(what).arg(page).arg(m_run.pageCount()));
        m_tfProgDetect->repaint();
    }
    m_run.progressShown(page);
}
