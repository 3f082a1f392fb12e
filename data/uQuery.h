#pragma once

#include "uErrors.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>

class QSqlQuery;

// One row of a result, read by column name (any case). A column that is missing or whose value
// does not convert is an error rather than a silent zero.
class TRow
{
public:
    // A row on its own, with the columns and values of ARecord.
    explicit TRow(const QSqlRecord& ARecord);
    // A row of a result whose rows share one description of their columns.
    TRow(std::shared_ptr<const QSqlRecord> AColumns, QList<QVariant> AValues);

    bool IsNull(const QString& AColumn) const;
    int Int(const QString& AColumn) const;       // null reads as 0
    double Double(const QString& AColumn) const; // null reads as 0
    bool Bool(const QString& AColumn) const;     // null reads as false
    QString Text(const QString& AColumn) const;  // null reads as ""
    QDate Date(const QString& AColumn) const;    // null reads as an invalid date
    QVariant Value(const QString& AColumn) const;

private:
    const QVariant& ColumnValue(const QString& AColumn) const;

    // The names of the columns; their values are in FValues, in the same order. A long result
    // would spend most of its reading copying a record of names per row.
    std::shared_ptr<const QSqlRecord> FColumns;
    QList<QVariant> FValues;
};

// A statement object on one connection. Every run happens in a transaction of its own that is
// committed before Open() or Execute() returns, so what was written is visible to every other
// connection at once and a repeated read never sees an old snapshot. The rows of a read are
// copied out, so the object holds no cursor between calls.
class TQuery
{
public:
    explicit TQuery(QString AConnectionName);

    QString ConnectionName() const { return FConnectionName; }

    // Replaces the statement text; discards the rows and the parameters set so far.
    void SetSQL(const QString& ASql);
    QString SQL() const { return FSql; }
    // Sets the placeholder ":AName" of the statement. Every placeholder must be set before a
    // run, and only placeholders that the statement has can be set.
    void SetParam(const QString& AName, const QVariant& AValue);
    void Close();

    void Open();    // runs a statement that yields rows and keeps them
    void Execute(); // runs a statement and keeps no rows

    const QList<TRow>& Rows() const { return FRows; }
    bool IsEmpty() const { return FRows.isEmpty(); }

    // The names of the placeholders in a statement text, in order of first appearance, without
    // the colon; text inside quotes and comments is skipped.
    static QStringList Placeholders(const QString& ASql);

private:
    void Run(bool AKeepRows);

    QString FConnectionName;
    QString FSql;
    QMap<QString, QVariant> FParams; // by name in upper case
    QList<TRow> FRows;
};

// A transaction that spans several statements on one connection, for work that must be stored
// whole or not at all. While it is open, the statement objects of that connection run inside it
// instead of committing each statement on its own; a statement run there more than once is
// prepared once. Rolled back unless committed.
class TTransaction
{
public:
    explicit TTransaction(const QString& AConnectionName);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

    void Commit();
    static bool IsActive(const QString& AConnectionName);

private:
    friend class TQuery;

    // The transaction open on the connection on this thread, or null.
    static TTransaction* Active(const QString& AConnectionName);
    // The statement ASql prepared for a run that repeats an earlier one in this transaction,
    // and kept for the next ones: a statement run once per row of a long batch is parsed once.
    // Null on its first run, which prepares a statement of its own and drops it after, as a
    // statement outside a transaction does. The statements go with the transaction, before it
    // ends.
    QSqlQuery* Prepared(const QString& ASql);
    void End();

    QString FConnectionName;
    bool FOpen = false;
    std::map<QString, std::unique_ptr<QSqlQuery>> FStatements; // null until run again
};

// The message of a database error as the user should read it: the text that a procedure of the
// database raised, or else the driver's text.
QString DatabaseErrorText(const QString& ADriverText, const QString& ADatabaseText);
