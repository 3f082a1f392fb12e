/*
 * Runs SQL through Qt's SQL module on a named connection and copies results into TRow values read
 * by column name. TQuery checks that every :name placeholder of its text is set. Run then wraps
 * the statement in its own transaction, or, when a TTransaction is open for that connection on
 * this thread, runs inside it and reuses the transaction's prepared statements. TTransaction
 * registers itself by connection name in a thread-local table, where TQuery finds it. Qt errors
 * become EDatabaseError through DatabaseErrorText, which extracts a procedure's E_DRAWSCOPE
 * message.
 */
#include "uQuery.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace {

[[noreturn]] void ThrowNotConvertible(const QString& AColumn, const QString& AType)
{
    throw EDatabaseError(
        QStringLiteral("The value of the column \"%1\" is not %2.").arg(AColumn, AType));
}

} // namespace

// Each value is copied out of the record, so the row keeps no tie to the query.
TRow::TRow(const QSqlRecord& ARecord) : FColumns(std::make_shared<const QSqlRecord>(ARecord))
{
    FValues.reserve(ARecord.count());
    for (int i = 0; i < ARecord.count(); ++i)
        FValues.append(ARecord.value(i));
}

TRow::TRow(std::shared_ptr<const QSqlRecord> AColumns, QList<QVariant> AValues)
    : FColumns(std::move(AColumns)), FValues(std::move(AValues))
{}

const QVariant& TRow::ColumnValue(const QString& AColumn) const
{
    const int index = FColumns->indexOf(AColumn);
    // An index beyond FValues also counts as missing, so a row built with fewer values than
    // columns throws instead of reading past its end.
    if (index < 0 || index >= FValues.size())
        throw EDatabaseError(QStringLiteral("The result has no column \"%1\".").arg(AColumn));
    return FValues.at(index);
}

bool TRow::IsNull(const QString& AColumn) const
{
    return ColumnValue(AColumn).isNull();
}

QVariant TRow::Value(const QString& AColumn) const
{
    return ColumnValue(AColumn);
}

int TRow::Int(const QString& AColumn) const
{
    const QVariant v = ColumnValue(AColumn);
    if (v.isNull())
        return 0;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    // The range check makes a value such as 3000000000, valid as a 64-bit number, throw instead of
    // wrapping.
    if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        ThrowNotConvertible(AColumn, QStringLiteral("an integer"));
    return static_cast<int>(n);
}

double TRow::Double(const QString& AColumn) const
{
    const QVariant v = ColumnValue(AColumn);
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        ThrowNotConvertible(AColumn, QStringLiteral("a number"));
    return d;
}

bool TRow::Bool(const QString& AColumn) const
{
    const QVariant v = ColumnValue(AColumn);
    if (v.isNull())
        return false;
    // A native bool is taken as it is. Other values, such as a 0/1 SMALLINT, go through
    // toLongLong, where any non-zero value is true and non-numeric text throws.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok)
        ThrowNotConvertible(AColumn, QStringLiteral("a boolean"));
    return n != 0;
}

QString TRow::Text(const QString& AColumn) const
{
    const QVariant v = ColumnValue(AColumn);
    return v.isNull() ? QString() : v.toString();
}

QDate TRow::Date(const QString& AColumn) const
{
    const QVariant v = ColumnValue(AColumn);
    if (v.isNull())
        return {};
    // A timestamp gives its day; any other type that is not a date throws.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() != QMetaType::QDate)
        ThrowNotConvertible(AColumn, QStringLiteral("a date"));
    return v.toDate();
}

TQuery::TQuery(QString AConnectionName) : FConnectionName(std::move(AConnectionName)) {}

void TQuery::SetSQL(const QString& ASql)
{
    FSql = ASql;
    // Parameters and rows belong to one statement text, so replacing the text resets both.
    FParams.clear();
    FRows.clear();
}

void TQuery::SetParam(const QString& AName, const QVariant& AValue)
{
    // The colon is optional. Names are stored in upper case, so "Lottery_Id" and ":LOTTERY_ID" set
    // the same parameter. The check runs against the current text, so SetSQL must come first.
    const QString name = AName.startsWith(QLatin1Char(':')) ? AName.mid(1) : AName;
    if (!Placeholders(FSql).contains(name, Qt::CaseInsensitive))
        throw EDatabaseError(QStringLiteral("The statement has no parameter \":%1\".").arg(name));
    FParams.insert(name.toUpper(), AValue);
}

void TQuery::Close()
{
    // Only the rows are dropped; the text and parameters stay, so Open can run the statement
    // again.
    FRows.clear();
}

void TQuery::Open()
{
    Run(true);
}

void TQuery::Execute()
{
    Run(false);
}

QString DatabaseErrorText(const QString& ADriverText, const QString& ADatabaseText)
{
    // Firebird's status lines, joined by the driver with " - ": "exception 1 - E_DRAWSCOPE -
    // <the procedure's message> - At procedure ...". The message alone is what the user reads.
    static const QRegularExpression raised(
        QStringLiteral("E_DRAWSCOPE\\s*(?:-\\s*|\\n)(.*?)\\s*(?:(?:-\\s*|\\n)At "
                       "(?:procedure|trigger|block)\\b.*)?$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = raised.match(ADatabaseText);
    // An empty capture falls back to the whole database text, then to the driver's text, then to a
    // fixed sentence. For example, "exception 1 - E_DRAWSCOPE - Bad rule - At procedure P" gives
    // "Bad rule".
    if (match.hasMatch() && !match.captured(1).isEmpty())
        return match.captured(1);
    QString text = ADatabaseText.trimmed();
    if (text.isEmpty())
        text = ADriverText.trimmed();
    if (text.isEmpty())
        text = QStringLiteral("The database reported an unknown error.");
    return text;
}

namespace {

[[noreturn]] void ThrowSqlError(const QSqlError& AError)
{
    throw EDatabaseError(DatabaseErrorText(AError.driverText(), AError.databaseText()));
}

} // namespace

namespace {

// A connection is used on the thread that opened it only: each thread keeps its own list.
QHash<QString, TTransaction*>& OpenTransactions()
{
    // The pointers are not owned; each transaction removes its own entry in End.
    thread_local QHash<QString, TTransaction*> open;
    return open;
}

} // namespace

TTransaction::TTransaction(const QString& AConnectionName) : FConnectionName(AConnectionName)
{
    // Only one transaction per connection per thread; a second one throws before the database is
    // touched.
    if (OpenTransactions().contains(AConnectionName))
        throw EDatabaseError(QStringLiteral("A transaction is open on this connection already."));
    QSqlDatabase db = QSqlDatabase::database(AConnectionName, false);
    if (!db.isValid() || !db.isOpen())
        throw EDatabaseError(QStringLiteral("The database is not open."));
    if (!db.transaction())
        ThrowSqlError(db.lastError());
    // The transaction is registered only after it has begun, so a failed start leaves the table
    // unchanged.
    OpenTransactions().insert(AConnectionName, this);
    FOpen = true;
}

TTransaction::~TTransaction()
{
    if (!FOpen)
        return;
    // End runs first, so the kept statements are destroyed and the entry is removed before the
    // rollback.
    End();
    QSqlDatabase::database(FConnectionName, false).rollback();
}

void TTransaction::End()
{
    OpenTransactions().remove(FConnectionName);
    FOpen = false;
    FStatements.clear();
}

void TTransaction::Commit()
{
    if (!FOpen)
        return;
    // FOpen is cleared before the commit, so after a failed commit has been rolled back and
    // thrown, neither the destructor nor a second Commit does anything more.
    End();
    QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        db.rollback();
        ThrowSqlError(error);
    }
}

bool TTransaction::IsActive(const QString& AConnectionName)
{
    return OpenTransactions().contains(AConnectionName);
}

TTransaction* TTransaction::Active(const QString& AConnectionName)
{
    return OpenTransactions().value(AConnectionName, nullptr);
}

QSqlQuery* TTransaction::Prepared(const QString& ASql)
{
    // On the first run of a text it is recorded with a null statement, and the caller prepares a
    // one-off statement. The second run prepares the kept statement, and later runs reuse it: a
    // statement run 1000 times is prepared twice.
    const auto found = FStatements.find(ASql);
    if (found == FStatements.end()) {
        FStatements.emplace(ASql, nullptr);
        return nullptr;
    }
    if (!found->second) {
        auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(FConnectionName, false));
        query->setForwardOnly(true);
        if (!query->prepare(ASql))
            ThrowSqlError(query->lastError());
        found->second = std::move(query);
    }
    return found->second.get();
}

void TQuery::Run(bool AKeepRows)
{
    // Clearing first means a failed run leaves no rows behind.
    FRows.clear();
    const QStringList names = Placeholders(FSql);
    for (const QString& name : names) {
        // A missing parameter throws before any transaction starts.
        if (!FParams.contains(name.toUpper()))
            throw EDatabaseError(
                QStringLiteral("The statement's parameter \":%1\" was not set.").arg(name));
    }

    QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
    if (!db.isValid())
        throw EDatabaseError(QStringLiteral("There is no database connection."));
    if (!db.isOpen())
        throw EDatabaseError(QStringLiteral("The database is not open."));
    // Inside a transaction of the caller's, the caller commits or rolls back, and the statement
    // stays prepared for its next run there.
    TTransaction* const outer = TTransaction::Active(FConnectionName);
    const bool own = outer == nullptr;
    // Without an outer transaction each statement gets its own; a failure to begin throws before
    // anything has run.
    if (own && !db.transaction())
        ThrowSqlError(db.lastError());

    QList<TRow> rows;
    try {
        QSqlQuery* const kept = own ? nullptr : outer->Prepared(FSql);
        // The one-off statement lives in the try block, so it is destroyed on success and on a
        // throw alike.
        std::optional<QSqlQuery> local;
        if (!kept) {
            local.emplace(db);
            local->setForwardOnly(true);
            if (!local->prepare(FSql))
                ThrowSqlError(local->lastError());
        }
        QSqlQuery& query = kept ? *kept : *local;
        for (const QString& name : names)
            query.bindValue(QLatin1Char(':') + name, FParams.value(name.toUpper()));
        if (!query.exec())
            ThrowSqlError(query.lastError());
        if (AKeepRows && query.isSelect()) {
            // An executed procedure, and a write with RETURNING, answer with one row; the driver
            // would repeat it forever.
            const QString head = FSql.trimmed();
            // A SELECT never matches these prefixes, so it reads all its rows.
            bool singleRow = false;
            for (const char* word : {"EXECUTE", "INSERT", "UPDATE", "DELETE", "MERGE"})
                singleRow = singleRow || head.startsWith(QLatin1String(word), Qt::CaseInsensitive);
            // The driver builds a record with a look-up of column details on every call: the
            // rows share the one taken here and keep only their values.
            const auto columns = std::make_shared<const QSqlRecord>(query.record());
            const int count = columns->count();
            while (query.next()) {
                QList<QVariant> values;
                values.reserve(count);
                for (int i = 0; i < count; ++i)
                    values.append(query.value(i));
                rows.append(TRow(columns, std::move(values)));
                if (singleRow)
                    break;
            }
            // A fetch error also ends next(), just as the end of the data does; only lastError
            // tells the two apart.
            if (query.lastError().isValid())
                ThrowSqlError(query.lastError());
        }
        // Finishing releases the result before the commit; a kept statement stays prepared for its
        // next run.
        query.finish();
    } catch (...) {
        // Only the statement's own transaction is rolled back; an outer one is left to its owner,
        // which rolls back unless committed.
        if (own)
            db.rollback();
        throw;
    }
    if (own && !db.commit()) {
        // The error is captured before the rollback, which may replace lastError.
        const QSqlError error = db.lastError();
        db.rollback();
        ThrowSqlError(error);
    }
    // Rows are stored only after a successful commit, so a read whose commit fails leaves none.
    FRows = std::move(rows);
}

// For example, "SELECT ':x' FROM t WHERE a = :a AND b = :A -- :c" gives only "a": the literal and
// the comment are skipped, and ":A" repeats ":a" in another case.
QStringList TQuery::Placeholders(const QString& ASql)
{
    QStringList names;
    const int n = ASql.size();
    int i = 0;
    auto isNameChar = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
    };
    while (i < n) {
        const QChar c = ASql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quote inside a literal is written twice, which this loop reads as two literals.
            const int close = ASql.indexOf(c, i + 1);
            // An unclosed quote skips the rest of the text.
            i = close < 0 ? n : close + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && ASql.at(i + 1) == QLatin1Char('-')) {
            const int eol = ASql.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? n : eol + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && ASql.at(i + 1) == QLatin1Char('*')) {
            const int close = ASql.indexOf(QStringLiteral("*/"), i + 2);
            i = close < 0 ? n : close + 2;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameChar(ASql.at(i + 1))) {
            // A name runs over letters, digits, "_" and "$".
            int j = i + 1;
            while (j < n && isNameChar(ASql.at(j)))
                ++j;
            const QString name = ASql.mid(i + 1, j - i - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                names.append(name);
            i = j;
        } else {
            ++i;
        }
    }
    return names;
}
