#pragma once
// What the mail login window decides, without widgets: the remembered
// identifier and password, the account query (identifier and password
// compared exactly, hidden accounts refused), the three retries and the
// fourth failure. A service that cannot be reached is told by the database
// layer and is not a wrong try.
#include <QString>

namespace tools {

class EmailDB;

class EmailLoginLogic {
public:
    explicit EmailLoginLogic(EmailDB& db) : m_db(db) {}

    enum class Result { Success, Wrong, TooMany, Unavailable };

    struct Stored {
        QString userId;
        bool save = false;
        QString password;   // "" unless "저장" is on and one is remembered
    };
    // Form_Load: the stored identifier, "저장" and the remembered password; counter 1.
    Stored Load();
    // Form_Activate: the password box's text.
    QString ActivatePassword(bool bSave, const QString& sCurrent) const;
    // "저장" clicked while visible.
    void SaveClicked(bool bTicked);
    // "확인": stores the identifier, forgets the password when "저장" is off,
    // and asks the service. On success the account variables are filled and
    // the typed password is remembered when "저장" is on.
    Result Login(const QString& sUserID, const QString& sPassword, bool bSave);

    int counter() const { return m_counter; }

private:
    EmailDB& m_db;
    int m_counter = 1;
};

} // namespace tools
