#pragma once
// A stand-in for the grid print preview's modal show: it keeps what each
// preview showed (page count, zoom index, the page label) and then closes it
// with Close, or prints through the print dialog ("인쇄") as scripted (Close
// when nothing is queued). `onShow` may act on the preview first; `onDialog`
// on the print dialog before it prints.
#include "printing/FrmSPPrint_Preview.h"
#include "printing/FrmSPPrint_PrintDlg.h"
#include "printing/PreviewSeam.h"

#include <QLabel>
#include <QPushButton>
#include <QList>
#include <functional>

namespace testsupport {

class GridPreviewStandIn : public printing::GridPreviewPresenter {
public:
    enum Answer { Print, Close };
    struct Shown {
        int pages = 0;
        int zoom = 0;
        QString label;
        bool printedOK = false;
    };

    GridPreviewStandIn() { printing::setGridPreviewPresenter(this); }
    ~GridPreviewStandIn() override { printing::setGridPreviewPresenter(nullptr); }
    GridPreviewStandIn(const GridPreviewStandIn&) = delete;
    GridPreviewStandIn& operator=(const GridPreviewStandIn&) = delete;

    void answer(std::initializer_list<Answer> answers) { for (Answer a : answers) m_answers.append(a); }
    std::function<void(printing::FrmSPPrint_Preview&)> onShow;
    std::function<void(printing::FrmSPPrint_PrintDlg&)> onDialog;

    void ShowModal(printing::FrmSPPrint_Preview& w) override
    {
        w.Refresh();
        Shown s;
        s.pages = w.fpSpreadPreview1->pageCount();
        s.zoom = w.fpSpreadPreview1->zoomIndex();
        s.label = w.lblPage->text();
        if (onShow) onShow(w);
        const Answer a = m_answers.isEmpty() ? Close : m_answers.takeFirst();
        if (a == Print) {
            printing::FrmSPPrint_PrintDlg dlg(&w);
            dlg.show();
            if (onDialog) onDialog(dlg);
            dlg.Command2->click();
        }
        s.printedOK = w.m_bPrintedOK;
        m_shown.append(s);
    }

    const QList<Shown>& shown() const { return m_shown; }

private:
    QList<Answer> m_answers;
    QList<Shown> m_shown;
};

} // namespace testsupport
