#pragma once
// The postal-code window ("우편번호 검색"): finds a postal code or a town in
// the postal-code database (PostalCodes.h) for FindZipcode, which makes one
// for every look-up through the factory installed by the masterdata
// registration. One match is taken without showing the window; several are
// listed for the user to pick. "최신 우편번호 업그레이드" replaces the database
// with the newest one from the download address.
#include "controls/FormHelpers.h"
#include "core/db/modAdoDB.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
namespace spread { class SpreadView; class Spread; }

namespace masterdata {

class frmZipcode : public QDialog, public ZipcodeWindow {
    Q_OBJECT
public:
    // Opens the database (its messages when it is missing or unreadable).
    explicit frmZipcode(QWidget* parent = nullptr);
    ~frmZipcode() override;

    // 0 nothing found (or the one row cannot be taken), 1 the one row taken, 2
    // several rows or an empty text: the caller shows the window.
    int InitForm(const QString& sData) override;
    void ShowModal(QWidget* owner) override;
    QString Post() const override { return m_post; }
    QString Addr() const override { return m_addr; }

    // Lists the rows matching the search box; the row count.
    int RefreshSheet();
    bool isDbOpen() const { return m_conn != nullptr; }
    spread::Spread& list();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void SearchPost();
    bool SelectPostRow(int row);
    void takeActiveRow();
    void updateDb();

    LocalConnectionPtr m_conn;
    QString m_post;
    QString m_addr;
    QLineEdit* txtInput = nullptr;
    QPushButton* btnSel = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnDBUpdate = nullptr;
    spread::SpreadView* spList = nullptr;
};

} // namespace masterdata
