#pragma once
// The one error type of the program: the number, description and source that
// a trapped failure reports, and the report line every trapping procedure shows.
#include <QString>
#include <exception>
#include <string>

class AppError : public std::exception {
public:
    AppError() = default;
    AppError(long number, QString description, QString source = QString())
        : m_number(number), m_description(std::move(description)), m_source(std::move(source)),
          m_what(QStringLiteral("Error %1 (%2) [%3]").arg(m_number).arg(m_description, m_source).toStdString()) {}

    long number() const { return m_number; }
    const QString& description() const { return m_description; }
    const QString& source() const { return m_source; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    long m_number = 0;
    QString m_description;
    QString m_source;
    std::string m_what;
};

// The kinds of unit a report line names.
enum class UnitKind { Module, Form, ClassModule, UserControl };
QString unitKindName(UnitKind kind);

// "Error n (description) in procedure X of Module Y".
QString ErrorReportText(const AppError& err, const QString& procedure, UnitKind kind, const QString& unit);

// Shows the report line in an OK box without icon under the application title.
void ReportError(const AppError& err, const QString& procedure, UnitKind kind, const QString& unit);

// Same, for a non-AppError exception caught by a trapping procedure.
void ReportError(const std::exception& err, const QString& procedure, UnitKind kind, const QString& unit);

// Runs one step of a procedure that traps its errors: a failure is reported
// with the report line and answered false, so the procedure goes on with its
// next step.
template <class Step>
bool TrapStep(const QString& procedure, UnitKind kind, const QString& unit, Step&& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        ReportError(e, procedure, kind, unit);
        return false;
    }
}
