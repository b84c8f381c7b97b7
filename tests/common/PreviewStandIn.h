#pragma once
// A stand-in for the print preview's modal show: it keeps what each preview
// showed (the page picture, the notices, the mail button and texts) and
// closes it with Print or Close as scripted (Close when nothing is queued).
// `onShow` may act on the window first (keys, the mail button …).
#include "printing/FrmPrintPreview.h"
#include "printing/PreviewSeam.h"

#include <QImage>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <functional>

namespace testsupport {

class PreviewStandIn : public printing::PreviewPresenter {
public:
    enum Answer { Print, Close };
    struct Shown {
        QImage page;
        QString label1;
        bool mailButton = false;
        bool printOK = false;
    };

    PreviewStandIn() { printing::setPreviewPresenter(this); }
    ~PreviewStandIn() override { printing::setPreviewPresenter(nullptr); }
    PreviewStandIn(const PreviewStandIn&) = delete;
    PreviewStandIn& operator=(const PreviewStandIn&) = delete;

    void answer(std::initializer_list<Answer> answers) { for (Answer a : answers) m_answers.append(a); }
    std::function<void(printing::FrmPrintPreview&)> onShow;

    void ShowModal(printing::FrmPrintPreview& w) override
    {
        Shown s;
        s.page = w.pageImage();
        s.label1 = w.Label1->text();
        s.mailButton = !w.btnSendMail->isHidden();
        bool finished = false;
        const auto c = QObject::connect(&w, &QDialog::finished, [&finished] { finished = true; });
        if (onShow) onShow(w);
        QObject::disconnect(c);
        if (!finished) {
            const Answer a = m_answers.isEmpty() ? Close : m_answers.takeFirst();
            (a == Print ? w.btnPrint : w.btnClose)->click();
        }
        s.printOK = w.PrnOK();
        m_shown.append(s);
    }

    const QList<Shown>& shown() const { return m_shown; }

private:
    QList<Answer> m_answers;
    QList<Shown> m_shown;
};

} // namespace testsupport
