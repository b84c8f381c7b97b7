// The program's application object puts the command gate in place at its
// start (this binary's start installs none of its own): a command given over
// a date the box refuses, by its key, a click or a press and release of its
// button, does not run; the box tells why, once. Corrected, the command runs.
#include "CommandPress.h"
#include "RefusedDates.h"
#include "ScriptedPresenter.h"
#include "controls/WidgetTestUtil.h"

#include "controls/DatePeriod.h"
#include "controls/ZRDate.h"
#include "shell/ProgramApplication.h"

#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <string>

using testsupport::presenter;

TEST(ProgramApplicationGate, ACommandOverADateTheBoxRefusesDoesNotRun)
{
    ASSERT_NE(dynamic_cast<shell::ProgramApplication*>(qApp), nullptr);
    TodayOverride today(QDate(2024, 5, 20));
    for (const auto& [how, bad] : testsupport::waysAndRefusedDates(true)) {
        SCOPED_TRACE(std::string(how.name) + " / " + bad.shown);
        // A window of the program's kind: a date and its query, by F5 and by its button.
        QWidget window;
        auto* lay = new QVBoxLayout(&window);
        auto* date = new ZRDate(&window);
        auto* query = new QPushButton(QStringLiteral("조회 F5"), &window);
        lay->addWidget(date);
        lay->addWidget(query);
        QStringList reads;
        const auto run = [&] { reads << date->Text(); };
        QObject::connect(query, &QPushButton::clicked, &window, run);
        QObject::connect(new QShortcut(QKeySequence(Qt::Key_F5), &window), &QShortcut::activated, &window, run);
        date->SetText(QStringLiteral("2024-03-05"));
        showActive(&window);
        ASSERT_NO_FATAL_FAILURE(testsupport::typeDate(date->box(), bad.typed, bad.shown));

        presenter().reset();
        testsupport::giveCommand(how.way, Qt::Key_F5, query);
        settle();
        EXPECT_EQ(reads, QStringList());
        EXPECT_EQ(presenter().texts(), QStringList{dateperiod::InvalidDateMessage()});

        testsupport::typeOver(date->box(), QStringLiteral("20240306"));
        presenter().reset();
        testsupport::giveCommand(how.way, Qt::Key_F5, query);
        settle();
        EXPECT_EQ(reads, QStringList{QStringLiteral("2024-03-06")});
        EXPECT_EQ(presenter().texts(), QStringList());
    }
}
