#pragma once
// Every registered window opened as the menus open it, at the program's own
// default font (the desktop's "Sans Serif", whose Hangul comes from
// NanumGothic as the setup script installs it), on a database holding the
// widest usual values: each window is looked at empty (its list queried), the
// document windows once more with a document shown, and every window another
// opens modally over itself on the way; and each child window once more as the
// main window's menus open it, at the size it opens at there.
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/WindowFactories.h"
#include "shell/MainHooks.h"

#include <QApplication>
#include <QDate>
#include <QFont>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace shelltest {

// Rows with the widest usual values a list shows: full codes (master codes of
// six digits, class codes of four, office codes of four, document codes of
// twelve), business numbers, telephone numbers and dates, beside the fresh
// database's own rows (the placeholder office name "벨란Soft(본사)").
void AddWidestRows(testsupport::TestDb& db, const QString& today);

// The path a report names a control by: its own name or its class.
QString ControlPath(const QWidget* w, const QWidget* top);
// Shown inside its window and of a size.
bool ShownIn(const QWidget* w, const QWidget* top);

// The database of the widest rows, the login of the administrator and every
// window of the program registered, at the platform's default font.
class RegisteredWindows : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens each window of the program in turn and hands it to `look` with
    // its name: "FrmSlip_sale", "FrmSlip_sale (document shown)", "(modal)
    // FrmCust_save". A window that cannot be made is added to `report`.
    // TEXTROOM_SHOTS=<folder> keeps a picture of each window to look at.
    void forEachWindow(const std::function<void(const QString& name, QWidget* w)>& look, QStringList& report);
    // Opens each child window of the main window's menus and toolbar as they
    // open it (the rights check passing), in the main window at the size the
    // program opens it (maximised), and hands it to `look` at the size it
    // opens at there, named "FrmProd_admin (in the main window)". A window
    // the command does not open is added to `report`; windows that open
    // another over themselves get it closed. TEXTROOM_SHOTS keeps a picture
    // of each, named with "_main".
    void forEachChildInMain(const std::function<void(const QString& name, QWidget* w)>& look, QStringList& report);
    testsupport::TestDb db{QString(), true};
    QStringList before;
    shell::MainHooks saved;
    QFont appFont;
};

} // namespace shelltest
