#pragma once
// Driving the master-data list windows as a user does: open one, read a grid
// column, click a button by name, search with a key, operator and word.
#include "controls/WidgetTestUtil.h"

#include "controls/ZRCombo.h"
#include "controls/ZRText.h"
#include "grid/Spread.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace mdtest {

// Shows a list window; its opening (the first refresh) has run on return.
template <class W>
std::unique_ptr<W> openList()
{
    auto w = std::make_unique<W>();
    showActive(w.get());
    QApplication::processEvents();
    return w;
}

inline QStringList column(const Spread& sp, int col)
{
    QStringList texts;
    for (int r = 1; r <= sp.maxRows(); ++r) texts << sp.text(col, r);
    return texts;
}

inline void click(QWidget& w, const char* name) { w.findChild<QAbstractButton*>(QString::fromLatin1(name))->click(); }

inline QString labelText(QWidget& w, const char* name) { return w.findChild<QLabel*>(QString::fromLatin1(name))->text(); }

// The search key and operator by their list index, the word, then the query button.
inline void search(QWidget& w, int key, int op, const QString& word, const char* queryButton = "btnQuery")
{
    w.findChild<ZRCombo*>(QStringLiteral("cmbFindKey"))->setListIndex(key);
    w.findChild<ZRCombo*>(QStringLiteral("cmbFindOP"))->setListIndex(op);
    w.findChild<ZRText*>(QStringLiteral("htName"))->setText(word);
    click(w, queryButton);
}

// Makes the row whose column col reads text the active row.
inline void selectRow(Spread& sp, int col, const QString& text)
{
    for (int r = 1; r <= sp.maxRows(); ++r)
        if (sp.text(col, r) == text) sp.setActiveCell(2, r);
}

} // namespace mdtest
