#pragma once
// The administrator logged in as the program's start does it: "ADMIN" and the
// empty password through the login window, then the user's record and the
// options. Call it under ASSERT_NO_FATAL_FAILURE.
#include "core/AppState.h"
#include "core/db/StartupData.h"
#include "shell/FrmLogin.h"
#include "shell/LoginLogic.h"

#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

inline void LogInAdmin()
{
    {
        shell::FrmLogin login;
        login.show();
        QTest::keyClick(&login, Qt::Key_Return);
        ASSERT_EQ(login.result(), QDialog::Accepted);
        g_sLoginID = login.loginId();
    }
    ASSERT_TRUE(shell::GetLoginUserInfo());
    ASSERT_TRUE(ReadOptions());
}

} // namespace testsupport
