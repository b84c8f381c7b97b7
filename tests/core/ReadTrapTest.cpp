// The trap of a window path's reads: what a read raises is told once, with
// what the command did not do; a fault of another kind is the program's own
// and goes on to the application's last guard, told as nothing else.
#include "ScriptedPresenter.h"

#include "core/AppError.h"
#include "core/db/ReadTrap.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

using testsupport::presenter;

namespace {

bool trapped(const std::function<void()>& step)
{
    return TrapReads(QStringLiteral("btnSave_Click"), UnitKind::Form, QStringLiteral("FrmCust_save"), step, NotSavedText());
}

} // namespace

TEST(ReadTrap, AFailedReadIsToldOnceWithWhatWasNotDone)
{
    bool trappedWhileRunning = false;
    EXPECT_FALSE(trapped([&] {
        trappedWhileRunning = LostReadsTold::active();
        throw AppError(2013, QStringLiteral("Lost connection to server during query"), QStringLiteral("GetSQLResult"));
    }));
    EXPECT_TRUE(trappedWhileRunning);
    EXPECT_FALSE(LostReadsTold::active());
    EXPECT_EQ(presenter().texts(),
              QStringList{QString::fromUtf8("Error 2013 (Lost connection to server during query) in procedure btnSave_Click "
                                            "of Form FrmCust_save\r\n\r\n자료를 저장하지 않았습니다.")});
}

TEST(ReadTrap, AFaultOfAnotherKindIsNotToldAsAReadFailure)
{
    const struct {
        const char* what;
        std::function<void()> step;
    } faults[] = {
        {"a broken assumption", [] { throw std::logic_error("a fault of the program"); }},
        {"a library that cannot start", [] { throw std::runtime_error("libsodium could not be initialised"); }},
        {"a container past its limit", [] { throw std::length_error("too many texts in a column"); }},
        {"memory exhausted", [] { throw std::bad_alloc(); }},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.what);
        presenter().reset();
        EXPECT_THROW(trapped(f.step), std::exception);
        EXPECT_TRUE(presenter().texts().isEmpty()) << presenter().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(LostReadsTold::active());
    }
}
