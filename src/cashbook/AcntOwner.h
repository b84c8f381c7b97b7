#pragma once
// The window an account edit window (FrmAcnt_save) tells about each save. Its
// opener passes itself as the owner and implements this next to its QWidget
// base; the edit window finds it with dynamic_cast. Unlike the master-data
// callbacks it hands the saved values over as arguments.
#include <QString>

namespace cashbook {

class AcntOwner {
public:
    virtual ~AcntOwner() = default;
    // code: the account's code (the new one after an insert); name as typed;
    // gubun: the section (0 income, 1 expense); eUpdateMode: 1 added, 2 edited.
    virtual void SyncUpdateACNT(long code, const QString& name, int gubun, int eUpdateMode) = 0;
};

} // namespace cashbook
