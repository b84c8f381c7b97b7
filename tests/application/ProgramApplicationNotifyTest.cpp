// The program's application object delivering events as the program runs
// them: through its own notify, from the event loop and sent directly. A
// failure a read raises in an event handler ends that event with one box and
// the program goes on; every other event reaches its receiver as delivered;
// a fault of another kind goes on as raised.
#include "ScriptedPresenter.h"

#include "core/AppError.h"
#include "shell/ProgramApplication.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

using testsupport::presenter;

namespace {

const QEvent::Type kWork = QEvent::Type(QEvent::User + 1);
const QEvent::Type kOther = QEvent::Type(QEvent::User + 2);

QString lostRead(const QString& procedure, const QString& unit)
{
    return QStringLiteral("Error 2013 (Lost connection to server during query) in procedure %1 of Form %2").arg(procedure, unit);
}

AppError lostConnection()
{
    return AppError(2013, QStringLiteral("Lost connection to server during query"), QStringLiteral("GetSQLResult"));
}

// A control of a window whose work, run by an event of its own, reads from
// the server; it takes its work (and no other event) as handled.
class Reader : public QWidget {
public:
    explicit Reader(QWidget* parent) : QWidget(parent) {}
    bool serverGone = true;
    bool faulty = false;   // the work meets a fault of the program itself
    int runs = 0;
    int others = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == kOther) {
            ++others;
            return false;
        }
        if (e->type() != kWork) return QWidget::event(e);
        if (faulty) throw std::logic_error("a fault of the program");
        if (serverGone) throw lostConnection();
        ++runs;
        return true;
    }
};

class ProgramApplicationNotify : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The binary runs its tests in the program's application object.
        ASSERT_NE(dynamic_cast<shell::ProgramApplication*>(qApp), nullptr);
        window.setObjectName(QStringLiteral("FrmSlip_tax"));
        reader.setObjectName(QStringLiteral("spList"));
        button.setObjectName(QStringLiteral("btnPrint"));
        button.setGeometry(0, 40, 80, 24);
        window.resize(200, 100);
        window.show();
        QApplication::processEvents();
    }

    QWidget window;
    Reader reader{&window};
    QPushButton button{QStringLiteral("발행"), &window};
};

TEST_F(ProgramApplicationNotify, AFailedReadInAnEventHandlerIsToldOnceAndTheProgramGoesOn)
{
    // Posted, and run by the event loop.
    QCoreApplication::postEvent(&reader, new QEvent(kWork));
    QApplication::processEvents();
    EXPECT_EQ(presenter().texts(), QStringList{lostRead(QStringLiteral("spList"), QStringLiteral("FrmSlip_tax"))});
    EXPECT_EQ(reader.runs, 0);

    // Sent: the event counts as handled, the sender goes on.
    presenter().reset();
    QEvent sent(kWork);
    EXPECT_TRUE(QCoreApplication::sendEvent(&reader, &sent));
    EXPECT_EQ(presenter().texts(), QStringList{lostRead(QStringLiteral("spList"), QStringLiteral("FrmSlip_tax"))});

    // A click whose handler reads: the button is released, told once.
    int clicks = 0;
    bool serverGone = true;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        if (serverGone) throw lostConnection();
        ++clicks;
    });
    presenter().reset();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(presenter().texts(), QStringList{lostRead(QStringLiteral("btnPrint"), QStringLiteral("FrmSlip_tax"))});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.isDown());

    // The server is back: the same controls do their work, nothing more told.
    presenter().reset();
    reader.serverGone = false;
    serverGone = false;
    QCoreApplication::postEvent(&reader, new QEvent(kWork));
    QApplication::processEvents();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(reader.runs, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(presenter().texts().isEmpty()) << presenter().texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ProgramApplicationNotify, AnOrdinaryEventReachesItsReceiverAsDelivered)
{
    reader.serverGone = false;
    // Sent: the receiver's answer is the sender's.
    QEvent handled(kWork);
    EXPECT_TRUE(QCoreApplication::sendEvent(&reader, &handled));
    QEvent ignored(kOther);
    EXPECT_FALSE(QCoreApplication::sendEvent(&reader, &ignored));
    EXPECT_EQ(reader.runs, 1);
    EXPECT_EQ(reader.others, 1);

    // Posted, each once.
    QCoreApplication::postEvent(&reader, new QEvent(kWork));
    QCoreApplication::postEvent(&reader, new QEvent(kOther));
    QApplication::processEvents();
    EXPECT_EQ(reader.runs, 2);
    EXPECT_EQ(reader.others, 2);

    // A click reaches its button.
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(presenter().texts().isEmpty()) << presenter().texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ProgramApplicationNotify, AFaultOfAnotherKindIsNotSwallowed)
{
    reader.faulty = true;
    QEvent sent(kWork);
    EXPECT_THROW(QCoreApplication::sendEvent(&reader, &sent), std::logic_error);
    EXPECT_TRUE(presenter().texts().isEmpty()) << presenter().texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
