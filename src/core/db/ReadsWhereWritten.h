#pragma once
// While one lives, the thread's reads go where its writes go (the write
// connection) and, on a cluster node, wait until the node has caught up
// (CaughtUpReads): a window that has just learnt that an earlier save of its
// own is stored (PendingWrite) reads that record as the server holds it,
// also when its reads otherwise go to a read host that may lag behind.
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"

class ReadsWhereWritten {
public:
    ReadsWhereWritten() : ReadsWhereWritten(WriteDB()) {}
    ReadsWhereWritten(const ReadsWhereWritten&) = delete;
    ReadsWhereWritten& operator=(const ReadsWhereWritten&) = delete;

private:
    explicit ReadsWhereWritten(cMySQL& db) : m_use(db), m_caughtUp(db) {}

    UseConnection m_use;
    CaughtUpReads m_caughtUp;
};
