#pragma once
// Reads back a workbook the Excel export wrote: the first sheet's cells by
// reference ("B3"), shared strings resolved. Header-only; a test binary that
// includes it links libzip and pugixml.
#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>
#include <zip.h>

namespace testsupport {

inline QByteArray zipEntry(const QString& file, const char* name)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &err);
    if (!z) return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, name, 0)) {
            out.resize(qsizetype(st.size));
            zip_fread(f, out.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_close(z);
    return out;
}

struct XlsxCell {
    QString value;
    bool number = false;
};

// Cell reference ("B3") -> value, with shared strings resolved.
inline QMap<QString, XlsxCell> readSheet(const QString& file)
{
    QStringList shared;
    pugi::xml_document sst;
    const QByteArray sstXml = zipEntry(file, "xl/sharedStrings.xml");
    if (sst.load_buffer(sstXml.constData(), std::size_t(sstXml.size())))
        for (pugi::xml_node si : sst.child("sst").children("si"))
            shared << QString::fromUtf8(si.child("t").text().get());
    pugi::xml_document doc;
    const QByteArray xml = zipEntry(file, "xl/worksheets/sheet1.xml");
    QMap<QString, XlsxCell> cells;
    if (!doc.load_buffer(xml.constData(), std::size_t(xml.size()))) return cells;
    for (pugi::xml_node row : doc.child("worksheet").child("sheetData").children("row"))
        for (pugi::xml_node c : row.children("c")) {
            const QString v = QString::fromUtf8(c.child("v").text().get());
            const bool isShared = QString::fromUtf8(c.attribute("t").value()) == "s";
            cells.insert(QString::fromUtf8(c.attribute("r").value()),
                         isShared ? XlsxCell{shared.value(v.toInt()), false} : XlsxCell{v, true});
        }
    return cells;
}

} // namespace testsupport
