#pragma once
// The e-invoice database object that start-up creates once and shut-down
// releases. A stand-in with what start-up and shut-down need of it until the
// e-invoice subsystem provides the real object (which replaces this file).
#include "core/db/cMySQL.h"

#include <QStringList>
#include <memory>

class ETaxDB {
public:
    // An empty list of verified business numbers and no connection: the
    // connection is opened on first use.
    ETaxDB() = default;
    ~ETaxDB() { ETaxDBClose(); }
    ETaxDB(const ETaxDB&) = delete;
    ETaxDB& operator=(const ETaxDB&) = delete;

    // Closes the connection when one is open; otherwise does nothing.
    void ETaxDBClose()
    {
        m_db.reset();
        m_bDBOpened = false;
    }
    bool isOpen() const { return m_bDBOpened; }
    const QStringList& verifiedBizNos() const { return m_verified; }

    // Whether the connection is open (window tests set it to see a close).
    bool m_bDBOpened = false;

private:
    std::unique_ptr<cMySQL> m_db;
    QStringList m_verified;
};
