#pragma once
// Writes of a document's rows that several users share. A row another user has
// deleted (or a line another user's delete has moved) must not take an edit
// silently: an UPDATE that finds no row is a failure of its own, which the
// window tells with one text and answers by reloading the document.
#include <QString>

// What became of a write of one document row.
enum class RowWrite {
    Done,      // written (an UPDATE that found its row, also with the same values)
    Gone,      // the row (or what it refers to) is no longer there: nothing written
    Refused,   // a value was refused before anything was sent (its message shown)
    Failed,    // the statement failed (the database layer has told)
};

// Runs an UPDATE on the write connection and tells by the rows it found, not
// by the rows it changed, whether its row was there: Done also when the row
// already held the values. *changed receives the rows the statement changed.
RowWrite UpdateFoundRows(const QString& sql, long* changed = nullptr);

// "Rows matched: n …" of the server's information line after an UPDATE; -1
// when the line does not say. Every connection has the server speak English
// (cMySQL), whatever the server's own language.
long MatchedRowsOf(const QString& info);

// The one text for an edit that met a document another user has changed or
// deleted meanwhile.
QString ChangedByOtherUserText();
// Shows it as a warning.
void ShowChangedByOtherUser();
