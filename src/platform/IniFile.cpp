/*
 * Reads and edits INI files by loading the whole file into a list of lines on each call, working
 * on that list and, for calls that change something, writing the whole list back. Nothing is kept
 * between calls, so each one starts from what is on disk. Lookups answer indexes into the list,
 * which hold only until a line is inserted or removed. When a section or key name occurs twice,
 * reads, writes and deletions act on the first.
 */
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace ini {
namespace {

// With neither flag set, a line is written back from raw; headers and keys are rebuilt from their
// parsed fields, so "a = 1" becomes "a=1" after a save.
struct Line {
    QString raw;      // kept as read for comments and blank lines
    QString section;  // set on a section header line
    QString key;      // set on a key line
    QString value;
    bool isSection = false;
    bool isKey = false;
};

// A missing file reads as an empty list, on which a first write can build. Trailing blank lines,
// including the empty piece split leaves after the last newline, are dropped so they don't pile up
// with each save.
QList<Line> load(const QString& file)
{
    QList<Line> lines;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return lines;
    const QString text = QString::fromUtf8(f.readAll());
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        QString s = rawLine;
        if (s.endsWith(QLatin1Char('\r'))) s.chop(1);
        Line l;
        l.raw = s;
        const QString t = s.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
            l.isSection = true;
            l.section = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
        } else if (!t.startsWith(QLatin1Char(';')) && t.contains(QLatin1Char('='))) {
            // Only the first "=" splits: "a=b=c" is key "a" with value "b=c".
            const int eq = t.indexOf(QLatin1Char('='));
            l.isKey = true;
            l.key = t.left(eq).trimmed();
            l.value = t.mid(eq + 1).trimmed();
        }
        lines.append(l);
    }
    while (!lines.isEmpty() && lines.last().raw.isEmpty()) lines.removeLast();
    return lines;
}

bool save(const QString& file, const QList<Line>& lines)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray out;
    for (const Line& l : lines) {
        if (l.isSection) out += '[' + l.section.toUtf8() + "]\n";
        else if (l.isKey) out += l.key.toUtf8() + '=' + l.value.toUtf8() + '\n';
        else out += l.raw.toUtf8() + '\n';
    }
    // A failed write shows up in commit(): QSaveFile remembers it, answers false there and leaves
    // the old file in place.
    f.write(out);
    return f.commit();
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Index of the section header line, or -1.
int findSection(const QList<Line>& lines, const QString& section)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].isSection && same(lines[i].section, section)) return i;
    return -1;
}

// One past the last line of the section that starts at header.
int sectionEnd(const QList<Line>& lines, int header)
{
    int i = header + 1;
    while (i < lines.size() && !lines[i].isSection) ++i;
    return i;
}

int findKey(const QList<Line>& lines, int header, const QString& key)
{
    const int end = sectionEnd(lines, header);
    for (int i = header + 1; i < end; ++i)
        if (lines[i].isKey && same(lines[i].key, key)) return i;
    return -1;
}

// Strips one matching pair; the length test keeps a lone quote character from counting as both
// ends.
QString unquote(QString v)
{
    if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                          || (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

// A key present with an empty value gives the empty text, not the default. The default is trimmed
// but keeps its quotes.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& file, int bufferChars)
{
    const QList<Line> lines = load(file);
    QString v = defaultValue.trimmed();
    const int h = findSection(lines, section);
    if (h >= 0) {
        const int k = findKey(lines, h, key);
        if (k >= 0) v = unquote(lines[k].value);
    }
    if (bufferChars > 0 && v.size() > bufferChars - 1) v.truncate(bufferChars - 1);
    return v;
}

int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& file)
{
    const QString v = GetPrivateProfileString(section, key, QString(), file);
    // A missing key and an empty value look alike here; text without leading digits gives 0
    // further down.
    if (v.isEmpty()) return defaultValue;
    // Leading digits count, as the profile functions read them.
    int i = 0;
    bool neg = false;
    if (i < v.size() && (v[i] == QLatin1Char('-') || v[i] == QLatin1Char('+'))) { neg = v[i] == QLatin1Char('-'); ++i; }
    long long n = 0;
    bool any = false;
    // isDigit also accepts digits of other scripts, for which subtracting '0' gives a wrong
    // number, hence the ASCII limit. Leaving once n passes the int range keeps a long run of
    // digits from overflowing n.
    while (i < v.size() && v[i].isDigit() && v[i].unicode() < 128) { n = n * 10 + (v[i].unicode() - '0'); any = true; ++i; if (n > 0x7FFFFFFF) break; }
    if (!any) return 0;
    return int(neg ? -n : n);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value, const QString& file)
{
    QList<Line> lines = load(file);
    int h = findSection(lines, section);
    if (h < 0) {
        if (!lines.isEmpty()) { Line blank; lines.append(blank); }
        Line s; s.isSection = true; s.section = section;
        lines.append(s);
        h = lines.size() - 1;
    }
    const int k = findKey(lines, h, key);
    if (k >= 0) {
        lines[k].value = value;
    } else {
        // Steps back over blank lines so the new key joins its section's block: with the header at
        // 0, a key at 1, a blank at 2 and the next header at 3, end goes from 3 to 2.
        int end = sectionEnd(lines, h);
        while (end > h + 1 && !lines[end - 1].isKey && lines[end - 1].raw.trimmed().isEmpty()) --end;
        Line l; l.isKey = true; l.key = key; l.value = value;
        lines.insert(end, l);
    }
    return save(file, lines);
}

// An absent section or key counts as success and leaves the file untouched.
bool DeletePrivateProfileEntry(const QString& section, const QString& key, const QString& file)
{
    QList<Line> lines = load(file);
    const int h = findSection(lines, section);
    if (h < 0) return true;
    if (key.isEmpty()) {
        // Takes everything up to the next header, comments included.
        lines.erase(lines.begin() + h, lines.begin() + sectionEnd(lines, h));
    } else {
        const int k = findKey(lines, h, key);
        if (k < 0) return true;
        lines.removeAt(k);
    }
    return save(file, lines);
}

QStringList sectionNames(const QString& file)
{
    QStringList out;
    for (const Line& l : load(file))
        if (l.isSection) out << l.section;
    return out;
}

QStringList keyNames(const QString& section, const QString& file)
{
    QStringList out;
    const QList<Line> lines = load(file);
    const int h = findSection(lines, section);
    if (h < 0) return out;
    const int end = sectionEnd(lines, h);
    for (int i = h + 1; i < end; ++i)
        if (lines[i].isKey) out << lines[i].key;
    return out;
}

} // namespace ini
