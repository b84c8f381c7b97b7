#pragma once
// The mail of a previewed page as an Internet message: UTF-8 text, names and
// subject as encoded words, the text and the page picture (image/jpeg) as
// base64 parts of a multipart/mixed body, every line ended by CR LF.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tools {

struct MailContent {
    QString fromName, fromAddress;
    QString toName, toAddress;
    QString subject;
    QString body;               // line breaks as typed (LF or CR LF)
    QByteArray attachment;      // the JPEG bytes
    QString attachmentName;     // e.g. "prtimg.jpg"
};

// An RFC 2047 "B" encoded text (several encoded words folded when long).
QByteArray EncodeHeaderText(const QString& text);
// The message bytes; date and id make the Date and Message-ID headers.
QByteArray BuildMailMessage(const MailContent& m, const QDateTime& date, const QByteArray& messageId);
// Whether a header text holds a line break or another control character.
bool HasControlChars(const QString& text);

} // namespace tools
