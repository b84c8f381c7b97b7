#pragma once
// Runs a function right before each statement goes out on any connection of
// the program (the statement hook of cMySQL), while it lives.
#include "core/db/cMySQL.h"

#include <functional>

namespace testsupport {

class BeforeEachStatement {
public:
    explicit BeforeEachStatement(std::function<void(const QString&)> f)
    {
        m_previous = cMySQL::setStatementObserver([this, f = std::move(f)](const QString& sql) {
            if (m_previous) m_previous(sql);
            f(sql);
        });
    }
    ~BeforeEachStatement() { cMySQL::setStatementObserver(std::move(m_previous)); }
    BeforeEachStatement(const BeforeEachStatement&) = delete;
    BeforeEachStatement& operator=(const BeforeEachStatement&) = delete;

private:
    cMySQL::StatementObserver m_previous;
};

} // namespace testsupport
