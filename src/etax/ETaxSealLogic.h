#pragma once
// What the e-invoice seal window does, without widgets: its help text and the
// upload of one office's seal picture to the service's file server.
#include <QString>

class CommonDialog;

namespace etax {

// The help text, every line ending with CR LF; the last line names the
// telephone number for seal questions and is left out without one.
QString SealHelpText(const QString& sTel);
// The telephone number for seal questions: "Config" / "ETaxSealTel".
QString SealHelpTel();

enum class SealUpload {
    Stopped,     // not verified (login refused, sign-up declined or not finished)
    Cancelled,   // no picture chosen
    Refused,     // SealUpLoad refused or failed, and said why
    Sent,        // the picture is on the server; the user has been told
};

// The upload for the list entry "number name". With the list enabled (opened
// from the seal menu) an unverified number goes through the login, or for a
// business without a member row the question and the sign-up. With the list
// disabled (opened from the sign-up window) the picture goes without a
// password for a business without a member row, while a member still logs in.
// Throws AppError for anything unforeseen (the window reports it).
SealUpload UploadSeal(const QString& sEntry, bool bListEnabled, CommonDialog& dlg);

} // namespace etax
