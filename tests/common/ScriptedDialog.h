#pragma once
// The file and colour dialogs of a window, answered from a script: what they
// answer next and what they were asked.
#include "core/ui/modCMDialog.h"

#include <QStringList>
#include <optional>

namespace testsupport {

class ScriptedDialog : public CommonDialog {
public:
    std::optional<QString> ShowOpen(const QString& title, const QString&, const QString& fileName,
                                    const QString& fileFilter) override
    {
        titles << title;
        startFile = fileName;
        filter = fileFilter;
        return file;
    }
    std::optional<long> ShowColor(const QString& title, long initial) override
    {
        titles << title;
        startColor = initial;
        return color;
    }
    std::optional<QString> file;    // nullopt: cancelled
    std::optional<long> color;      // nullopt: cancelled
    QStringList titles;
    QString startFile;
    QString filter;
    long startColor = 0;
};

} // namespace testsupport
