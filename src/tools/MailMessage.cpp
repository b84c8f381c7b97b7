/*
 * Builds the bytes of one mail by appending headers, a text part and a JPEG part in their fixed
 * order. BuildMailMessage drives the helpers: mailbox and EncodeHeaderText make header values,
 * rfc2822Date the date, normaliseLines and base64Lines the part bodies. Addresses, the message id
 * and the attachment name go in unencoded, so the caller must pass them without line breaks or
 * quotes; HasControlChars exists for such a check.
 */
#include "tools/MailMessage.h"

#include <QLocale>
#include <QRandomGenerator>

namespace tools {

namespace {

const QByteArray kCrLf = "\r\n";

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray b = data.toBase64();
    QByteArray out;
    // Room for the line ends too: 100 bytes give 136 base64 characters, cut into lines of 76 and
    // 60, and 136 + 2 + 2 = 140 is exactly what is written.
    out.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76) out += b.mid(i, 76) + kCrLf;
    return out;
}

QByteArray mailbox(const QString& name, const QString& address)
{
    const QByteArray addr = "<" + address.trimmed().toUtf8() + ">";
    if (name.trimmed().isEmpty()) return addr;
    return EncodeHeaderText(name.trimmed()) + " " + addr;
}

QByteArray rfc2822Date(const QDateTime& date)
{
    const QLocale c = QLocale::c();
    // Minutes east of UTC; the sign is split off before dividing, so -210 becomes "-0330".
    const int offset = date.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return (c.toString(date, QStringLiteral("ddd, d MMM yyyy HH:mm:ss ")) + zone).toLatin1();
}

QByteArray normaliseLines(const QString& text)
{
    QString t = text;
    // CR LF has to go before the lone CR, or each pair would turn into two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t.toUtf8();
}

} // namespace

bool HasControlChars(const QString& text)
{
    for (const QChar ch : text)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) return true;
    return false;
}

QByteArray EncodeHeaderText(const QString& text)
{
    // Encoded words of at most 75 characters: 15 UTF-16 units make at most 45
    // bytes, 60 in base64; a surrogate pair is never split.
    QByteArray out;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype n = std::min<qsizetype>(15, text.size() - i);
        if (i + n < text.size() && text.at(i + n - 1).isHighSurrogate()) --n;
        // Folds between encoded words; a reader drops the white space between adjacent ones, so
        // the text joins up again.
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + text.mid(i, n).toUtf8().toBase64() + "?=";
        i += n;
    }
    return out;
}

QByteArray BuildMailMessage(const MailContent& m, const QDateTime& date, const QByteArray& messageId)
{
    // The underscore is not in the base64 alphabet, so no line of a part can look like the
    // boundary.
    const QByteArray boundary = "=_mail_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QByteArray out;
    out += "From: " + mailbox(m.fromName, m.fromAddress) + kCrLf;
    out += "To: " + mailbox(m.toName, m.toAddress) + kCrLf;
    out += "Subject: " + EncodeHeaderText(m.subject) + kCrLf;
    out += "Date: " + rfc2822Date(date) + kCrLf;
    out += "Message-ID: <" + messageId + ">" + kCrLf;
    out += "MIME-Version: 1.0" + kCrLf;
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"" + kCrLf;
    out += kCrLf;
    out += "--" + boundary + kCrLf;
    out += "Content-Type: text/plain; charset=UTF-8" + kCrLf;
    out += "Content-Transfer-Encoding: base64" + kCrLf + kCrLf;
    out += base64Lines(normaliseLines(m.body));
    out += "--" + boundary + kCrLf;
    const QByteArray file = m.attachmentName.toUtf8();
    out += "Content-Type: image/jpeg; name=\"" + file + "\"" + kCrLf;
    out += "Content-Transfer-Encoding: base64" + kCrLf;
    out += "Content-Disposition: attachment; filename=\"" + file + "\"" + kCrLf + kCrLf;
    out += base64Lines(m.attachment);
    out += "--" + boundary + "--" + kCrLf;
    return out;
}

} // namespace tools
