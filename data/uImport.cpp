#include "uImport.h"

#include "uDrawCheck.h"
#include "uDrawRepo.h"
#include "uLotteryRepo.h"
#include "uNumberUtils.h"
#include "uQuery.h"
#include "uShutdownSignals.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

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

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A number of a draw: decimal digits, zero-padded or not.
bool ReadNumber(const QString& AText, int& AValue)
{
    if (AText.isEmpty() || !std::all_of(AText.cbegin(), AText.cend(), IsAsciiDigit))
        return false;
    return TNumberUtils::TryParseNumber(AText, AValue);
}

// AText in quotes for a message, cut to a readable length, every character visible.
QString Quoted(const QString& AText)
{
    const int limit = 40;
    return QLatin1Char('"') + TDrawCheck::Visible(QStringView(AText).left(limit)) +
           (AText.size() > limit ? QStringLiteral("...\"") : QStringLiteral("\""));
}

// Why a field of a number is not one, in words.
QString NotANumber(const QString& AText)
{
    if (!AText.isEmpty() && std::all_of(AText.cbegin(), AText.cend(), IsAsciiDigit))
        return QStringLiteral("%1 is too large").arg(AText.left(40));
    QString reason = Quoted(AText) + QStringLiteral(" is not a whole number");
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText.at(i);
        if (IsAsciiDigit(c))
            continue;
        const QString shown = TDrawCheck::Visible(QStringView(AText).mid(i, 1));
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            reason += QStringLiteral(" (%1 is a control character)").arg(shown);
        else if (c.isDigit())
            reason += QStringLiteral(" (%1 is not one of the digits 0-9)").arg(shown);
        else if (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')))
            reason += QStringLiteral(" (the numbers of a draw have no sign)");
        else if (c.isSpace() || shown.startsWith(QLatin1String("U+")))
            reason += QStringLiteral(" (%1 is not a digit)").arg(shown);
        break;
    }
    return reason;
}

QString NumberName(TNumberKind AKind, int AIndex)
{
    return (AKind == TNumberKind::Main ? QStringLiteral("main number %1")
                                       : QStringLiteral("extra number %1"))
        .arg(AIndex + 1);
}

// A problem of the shared check in the words of the importer's messages.
QString Describe(const TDrawProblem& AProblem, QDate ADate)
{
    const QString kind =
        AProblem.Kind == TNumberKind::Main ? QStringLiteral("main") : QStringLiteral("extra");
    switch (AProblem.Reason) {
    case TDrawProblem::DateOutOfRange:
        return QStringLiteral("date: %1 lies outside %2 to %3, the days Drawscope can show")
            .arg(ADate.toString(Qt::ISODate), TDrawCheck::FirstDate().toString(Qt::ISODate),
                 TDrawCheck::LastDate().toString(Qt::ISODate));
    case TDrawProblem::TooFew:
        return QStringLiteral("too few numbers: %1 main numbers, %2 needed")
            .arg(AProblem.Count)
            .arg(AProblem.Needed);
    case TDrawProblem::TooMany:
        return QStringLiteral("too many numbers: %1 %2 numbers, at most %3")
            .arg(AProblem.Count)
            .arg(kind)
            .arg(AProblem.Needed);
    case TDrawProblem::OutOfRange:
        return QStringLiteral("%1: %2 is outside %3-%4")
            .arg(NumberName(AProblem.Kind, AProblem.Index))
            .arg(AProblem.Value)
            .arg(AProblem.Start)
            .arg(AProblem.Finish);
    case TDrawProblem::Twice:
        return QStringLiteral("%1: %2 appears twice (also %3)")
            .arg(NumberName(AProblem.Kind, AProblem.Index))
            .arg(AProblem.Value)
            .arg(NumberName(AProblem.Kind, AProblem.FirstIndex));
    case TDrawProblem::ListTooLong:
        return QStringLiteral("%1 numbers: together %2 characters, more than the %3 that the "
                              "database keeps")
            .arg(kind)
            .arg(AProblem.Count)
            .arg(AProblem.Needed);
    }
    return {};
}

QString DrawKey(QDate ADate, QList<int> AMain, QList<int> AExtra)
{
    std::sort(AMain.begin(), AMain.end());
    std::sort(AExtra.begin(), AExtra.end());
    return ADate.toString(Qt::ISODate) + QLatin1Char('|') + TDrawCheck::JoinNumbers(AMain) +
           QLatin1Char('|') + TDrawCheck::JoinNumbers(AExtra);
}

// A row that may be a header: no field holds a number or anything written like a date.
bool HoldsANumber(const QStringList& AFields)
{
    for (const QString& f : AFields) {
        const bool numeric = std::all_of(f.cbegin(), f.cend(), [](QChar c) {
            return c.isDigit() || c.isSpace() || QStringLiteral(",-./:").contains(c);
        });
        if (numeric && std::any_of(f.cbegin(), f.cend(), [](QChar c) { return c.isDigit(); }))
            return true;
    }
    return false;
}

// A failure to write the file in plain words, the engine's own text after it.
QString PlainStoreError(const QString& AMessage)
{
    if (AMessage.contains(QLatin1String("I/O error"), Qt::CaseInsensitive) ||
        AMessage.contains(QLatin1String("No space left"), Qt::CaseInsensitive) ||
        AMessage.contains(QLatin1String("Disk quota"), Qt::CaseInsensitive))
        return QStringLiteral("the database file could not be written; the disk may be full "
                              "(%1).")
            .arg(AMessage.simplified());
    return AMessage;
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

QString TCsvDrawReader::Decode(const QByteArray& AData, const QString& AName)
{
    const std::optional<QStringConverter::Encoding> marked =
        QStringConverter::encodingForData(AData);
    if (marked) {
        QStringDecoder decoder(*marked);
        return decoder.decode(AData);
    }
    // Text in UTF-16 has a zero byte beside nearly every character of a CSV file; without its
    // byte order mark it cannot be told from other bytes for sure.
    const qsizetype sample = std::min<qsizetype>(AData.size(), 4096) & ~qsizetype(1);
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i < sample; ++i)
        if (AData.at(i) == 0)
            ++(i % 2 == 0 ? evenZeros : oddZeros);
    if (sample >= 4 && std::max(evenZeros, oddZeros) * 4 > sample)
        throw EDrawscopeError(
            QStringLiteral("The file %1 looks like UTF-16 text without a byte order mark. Save "
                           "it as UTF-8, or as UTF-16 with a byte order mark.")
                .arg(AName));
    return QString::fromUtf8(AData);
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
        // Digits only: the number reader of the library would end at a zero byte.
        const QString& part = parts.at(i);
        if (part.isEmpty() || part.size() > 4 ||
            !std::all_of(part.cbegin(), part.cend(), IsAsciiDigit))
            return {};
        const int value = part.toInt();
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
    static const QRegularExpression numberSeparators(QStringLiteral("[\\s,\\-]+"));

    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& fields = rows.at(r);
        const int line = lines.at(r);
        const QDate date = ParseDate(fields.value(0), ADateFormat);
        // Only a row of words is a header: a first row with a bad date is a bad row.
        if (r == 0 && !date.isValid() && !HoldsANumber(fields))
            continue;
        ++result.Read;
        auto reject = [&](const QString& AReason) { result.Problems.append({line, AReason}); };
        if (!date.isValid()) {
            reject(QStringLiteral("date: %1 is not a date (%2)")
                       .arg(Quoted(fields.value(0)), ADateFormat.isEmpty()
                                                         ? DateFormats().join(QStringLiteral(", "))
                                                         : ADateFormat));
            continue;
        }

        // Which numbers are main and which extra follows the rules of the draw's date.
        const int mainCount = TDrawRules::For(ALottery, date).MainCount;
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
                const bool isMain = &AInto == &main;
                problem =
                    NumberName(isMain ? TNumberKind::Main : TNumberKind::Extra, int(AInto.size())) +
                    QStringLiteral(": ") + NotANumber(AToken);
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
                    problem =
                        QStringLiteral("numbers: %1 begins or ends with a hyphen").arg(Quoted(f));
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
        if (problem.isEmpty()) {
            if (const auto found = TDrawCheck::Check(ALottery, date, main, extra))
                problem = Describe(*found, date);
        }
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
        TCsvDrawReader::Parse(TCsvDrawReader::Decode(file.readAll(), AFile), ALottery, ADateFormat);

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
            InsertDraw(query, ALottery.ID(), row.Date, TDrawCheck::JoinNumbers(row.Main),
                       TDrawCheck::JoinNumbers(row.Extra));
        } catch (const EDrawscopeError& e) {
            throw EDrawscopeError(QStringLiteral("Line %1: %2 Nothing was stored.")
                                      .arg(row.Line)
                                      .arg(PlainStoreError(e.Message())));
        }
        if (AProgress)
            AProgress(i + 1, int(toAdd.size()));
    }
    transaction.Commit();
    result.Stored = result.Added > 0;
    return result;
}
