#include "uImport.h"

#include "uDrawRepo.h"
#include "uLotteryRepo.h"
#include "uNumberUtils.h"
#include "uQuery.h"
#include "uShutdownSignals.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

QChar DetectSeparator(const QString& AFirstLine)
{
    bool quoted = false;
    bool semicolon = false;
    bool comma = false;
    for (const QChar c : AFirstLine) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('\t'))
            return c;
        else if (!quoted && c == QLatin1Char(';'))
            semicolon = true;
        else if (!quoted && c == QLatin1Char(','))
            comma = true;
    }
    return semicolon ? QLatin1Char(';') : comma ? QLatin1Char(',') : QLatin1Char(';');
}

QStringList SplitLine(const QString& ALine, QChar ASeparator)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < ALine.size(); ++i) {
        const QChar c = ALine.at(i);
        if (c == QLatin1Char('"')) {
            if (quoted && i + 1 < ALine.size() && ALine.at(i + 1) == QLatin1Char('"')) {
                field += c; // a doubled quote inside quotes
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == ASeparator && !quoted) {
            fields.append(field.trimmed());
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field.trimmed());
    return fields;
}

// A number of a draw: decimal digits, zero-padded or not.
bool ReadNumber(const QString& AText, int& AValue)
{
    if (AText.isEmpty())
        return false;
    for (const QChar c : AText)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return TNumberUtils::TryParseNumber(AText, AValue);
}

QString DrawKey(QDate ADate, QList<int> AMain, QList<int> AExtra)
{
    std::sort(AMain.begin(), AMain.end());
    std::sort(AExtra.begin(), AExtra.end());
    auto join = [](const QList<int>& AList) {
        QStringList texts;
        for (int x : AList)
            texts.append(QString::number(x));
        return texts.join(QLatin1Char(','));
    };
    return ADate.toString(Qt::ISODate) + QLatin1Char('|') + join(AMain) + QLatin1Char('|') +
           join(AExtra);
}

QString JoinNumbers(const QList<int>& ANumbers)
{
    QStringList texts;
    for (int x : ANumbers)
        texts.append(QString::number(x));
    return texts.join(QLatin1Char(','));
}

// Why the numbers of a row do not make a draw of the lottery; empty when they do.
QString CheckNumbers(const QList<int>& ANumbers, int AStart, int AFinish, const QString& AWhat)
{
    QSet<int> seen;
    for (int x : ANumbers) {
        if (x < AStart || x > AFinish)
            return QStringLiteral("%1 number %2 is outside %3-%4")
                .arg(AWhat)
                .arg(x)
                .arg(AStart)
                .arg(AFinish);
        if (seen.contains(x))
            return QStringLiteral("%1 number %2 appears twice").arg(AWhat).arg(x);
        seen.insert(x);
    }
    return {};
}

} // namespace

QList<QStringList> TCsvDrawReader::SplitRows(const QString& AText, QList<int>* ALines)
{
    QString text = AText;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    QList<QStringList> rows;
    QChar separator;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        if (separator.isNull())
            separator = DetectSeparator(lines.at(i));
        rows.append(SplitLine(lines.at(i), separator));
        if (ALines)
            ALines->append(i + 1);
    }
    return rows;
}

QDate TCsvDrawReader::ParseDate(const QString& AText, const QString& ADateFormat)
{
    QString format = ADateFormat.toLower();
    if (format.isEmpty()) {
        if (AText.contains(QLatin1Char('-')))
            format = QStringLiteral("yyyy-mm-dd");
        else if (AText.contains(QLatin1Char('.')))
            format = QStringLiteral("dd.mm.yyyy");
        else if (AText.contains(QLatin1Char('/')))
            format = QStringLiteral("mm/dd/yyyy");
        else
            return {};
    }
    const QChar separator = format.at(format.indexOf(QRegularExpression(QStringLiteral("[^a-z]"))));
    const QStringList parts = AText.split(separator);
    const QStringList names = format.split(separator);
    if (parts.size() != 3 || names.size() != 3)
        return {};
    int year = 0, month = 0, day = 0;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int value = parts.at(i).toInt(&ok);
        if (!ok || parts.at(i).isEmpty() || parts.at(i).size() > 4)
            return {};
        if (names.at(i) == QLatin1String("yyyy")) {
            if (parts.at(i).size() != 4)
                return {};
            year = value;
        } else if (names.at(i) == QLatin1String("mm")) {
            month = value;
        } else if (names.at(i) == QLatin1String("dd")) {
            day = value;
        } else {
            return {};
        }
    }
    return QDate(year, month, day);
}

TParsedFile TCsvDrawReader::Parse(const QString& AText, const TLottery& ALottery,
                                  const QString& ADateFormat)
{
    TParsedFile result;
    QList<int> lines;
    const QList<QStringList> rows = SplitRows(AText, &lines);
    const int mainCount = ALottery.MainCount();
    const int extraCount = ALottery.ExtraCount();
    static const QRegularExpression numberSeparators(QStringLiteral("[\\s,\\-]+"));

    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& fields = rows.at(r);
        const int line = lines.at(r);
        const QDate date = ParseDate(fields.value(0), ADateFormat);
        if (r == 0 && !date.isValid())
            continue; // a header
        ++result.Read;
        auto reject = [&](const QString& AReason) { result.Problems.append({line, AReason}); };
        if (!date.isValid()) {
            reject(QStringLiteral("\"%1\" is not a date (%2)")
                       .arg(fields.value(0).left(40), ADateFormat.isEmpty()
                                                          ? DateFormats().join(QStringLiteral(", "))
                                                          : ADateFormat));
            continue;
        }

        const QStringList numberFields = fields.mid(1);
        const bool oneColumn =
            std::any_of(numberFields.cbegin(), numberFields.cend(),
                        [](const QString& f) { return f.contains(numberSeparators); });
        QList<int> main;
        QList<int> extra;
        QString problem;
        auto read = [&](const QString& AToken, QList<int>& AInto) {
            int value = 0;
            if (!ReadNumber(AToken, value)) {
                const bool digits =
                    !AToken.isEmpty() && std::all_of(AToken.cbegin(), AToken.cend(),
                                                     [](QChar c) { return c.isDigit(); });
                problem = (digits ? QStringLiteral("%1 is too large")
                                  : QStringLiteral("\"%1\" is not a whole number"))
                              .arg(AToken.left(40));
                return false;
            }
            AInto.append(value);
            return true;
        };
        if (oneColumn) {
            QStringList tokens;
            for (const QString& f : numberFields) {
                // A hyphen only separates: one before or after the numbers would hide a sign.
                if (f.startsWith(QLatin1Char('-')) || f.endsWith(QLatin1Char('-'))) {
                    problem = QStringLiteral("\"%1\" is not a whole number").arg(f.left(40));
                    break;
                }
                tokens += f.split(numberSeparators, Qt::SkipEmptyParts);
            }
            if (!problem.isEmpty())
                tokens.clear();
            for (const QString& token : std::as_const(tokens))
                if (!read(token, main.size() < mainCount ? main : extra))
                    break;
        } else {
            // One number per column: the main numbers must all be there; extra columns may
            // stay empty where a draw has none.
            for (int i = 0; i < numberFields.size() && problem.isEmpty(); ++i) {
                const QString& f = numberFields.at(i);
                if (i < mainCount) {
                    if (f.isEmpty())
                        problem = QStringLiteral("main number %1 is missing").arg(i + 1);
                    else
                        read(f, main);
                } else if (!f.isEmpty()) {
                    read(f, extra);
                }
            }
        }
        if (problem.isEmpty() && main.size() < mainCount)
            problem = QStringLiteral("too few numbers: %1 main numbers, %2 needed")
                          .arg(main.size())
                          .arg(mainCount);
        if (problem.isEmpty() && extra.size() > extraCount)
            problem = QStringLiteral("too many numbers: at most %1 main and %2 extra numbers")
                          .arg(mainCount)
                          .arg(extraCount);
        if (problem.isEmpty())
            problem = CheckNumbers(main, ALottery.MainStart(), ALottery.MainFinish(),
                                   QStringLiteral("main"));
        if (problem.isEmpty())
            problem = CheckNumbers(extra, ALottery.ExtraStart(), ALottery.ExtraFinish(),
                                   QStringLiteral("extra"));
        if (!problem.isEmpty()) {
            reject(problem);
            continue;
        }
        result.Rows.append({line, date, main, extra});
    }
    return result;
}

std::optional<TLottery> TDrawImporter::FindLottery(const QString& AConnectionName,
                                                   const QString& ANameOrId)
{
    TQuery query(AConnectionName);
    const QList<TLottery> lotteries = FetchLotteries(query);
    bool isId = false;
    const int id = ANameOrId.trimmed().toInt(&isId);
    for (const TLottery& lottery : lotteries) {
        if (isId ? lottery.ID() == id
                 : lottery.LotteryName().compare(ANameOrId.trimmed(), Qt::CaseInsensitive) == 0 ||
                       lottery.ToString().compare(ANameOrId.trimmed(), Qt::CaseInsensitive) == 0)
            return lottery;
    }
    return std::nullopt;
}

TImportResult TDrawImporter::Import(const QString& AConnectionName, const TLottery& ALottery,
                                    const QString& AFile, const QString& ADateFormat,
                                    bool ASkipInvalid, bool ADryRun, const TProgress& AProgress)
{
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EDrawscopeError(
            QStringLiteral("The file %1 cannot be read: %2").arg(AFile, file.errorString()));
    const TParsedFile parsed =
        TCsvDrawReader::Parse(QString::fromUtf8(file.readAll()), ALottery, ADateFormat);

    TImportResult result;
    result.Read = parsed.Read;
    result.Problems = parsed.Problems;
    result.Rejected = int(parsed.Problems.size());
    if (result.Rejected > 0 && !ASkipInvalid)
        return result; // nothing is stored while any row is invalid

    // What the lottery holds already, so that a draw is never stored twice.
    QSet<QString> stored;
    {
        TQuery query(AConnectionName);
        query.SetSQL(QStringLiteral("SELECT draw_date, main_numbers, extra_numbers FROM draws "
                                    "WHERE lottery_id = :lottery_id"));
        query.SetParam(QStringLiteral("lottery_id"), ALottery.ID());
        query.Open();
        for (const TRow& row : query.Rows()) {
            try {
                stored.insert(
                    DrawKey(row.Date(QStringLiteral("draw_date")),
                            TNumberUtils::ParseNumbers(row.Text(QStringLiteral("main_numbers"))),
                            TNumberUtils::ParseNumbers(row.Text(QStringLiteral("extra_numbers")))));
            } catch (const EConvertError&) {
                // A stored text that is not a number list matches no row of a file.
            }
        }
    }

    QList<TImportRow> toAdd;
    for (const TImportRow& row : parsed.Rows) {
        const QString key = DrawKey(row.Date, row.Main, row.Extra);
        if (stored.contains(key)) {
            ++result.Duplicates;
            continue;
        }
        stored.insert(key);
        toAdd.append(row);
    }
    result.Added = int(toAdd.size());
    if (ADryRun || toAdd.isEmpty())
        return result;

    TTransaction transaction(AConnectionName);
    TQuery query(AConnectionName);
    for (int i = 0; i < toAdd.size(); ++i) {
        // Whole draws only: what is stored up to here is kept, and a second run adds the rest.
        if (const int signal = TShutdownSignals::Received()) {
            result.Interrupted = signal;
            result.Added = i;
            break;
        }
        const TImportRow& row = toAdd.at(i);
        try {
            InsertDraw(query, ALottery.ID(), row.Date, JoinNumbers(row.Main),
                       JoinNumbers(row.Extra));
        } catch (const EDrawscopeError& e) {
            throw EDrawscopeError(
                QStringLiteral("Line %1: %2 Nothing was stored.").arg(row.Line).arg(e.Message()));
        }
        if (AProgress)
            AProgress(i + 1, int(toAdd.size()));
    }
    transaction.Commit();
    result.Stored = result.Added > 0;
    return result;
}
