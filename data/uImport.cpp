#include "uImport.h"

#include "uDrawCheck.h"
#include "uDrawRepo.h"
#include "uLotteryRepo.h"
#include "uLotteryRulesRepo.h"
#include "uNumberUtils.h"
#include "uQuery.h"
#include "uShutdownSignals.h"

#include <QFile>
#include <QHash>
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

// A date written out in English: an optional weekday, the day with or without its ordinal
// ending, the month by name or its first three letters or more, and the year
// ("Friday 31st December 2004", "5 Jan 2024"). A weekday that is not the date's own makes it
// no date: one of the two is wrong, and which cannot be told.
QDate ParseWrittenDate(const QString& AText)
{
    static const QRegularExpression form(
        QStringLiteral(
            "^(?:([a-z]+),?\\s+)?(\\d{1,2})(?:st|nd|rd|th)?\\.?\\s+([a-z]+)\\.?,?\\s+(\\d{4})$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QStringList months = {
        QStringLiteral("january"), QStringLiteral("february"), QStringLiteral("march"),
        QStringLiteral("april"),   QStringLiteral("may"),      QStringLiteral("june"),
        QStringLiteral("july"),    QStringLiteral("august"),   QStringLiteral("september"),
        QStringLiteral("october"), QStringLiteral("november"), QStringLiteral("december")};
    static const QStringList weekdays = {QStringLiteral("monday"),    QStringLiteral("tuesday"),
                                         QStringLiteral("wednesday"), QStringLiteral("thursday"),
                                         QStringLiteral("friday"),    QStringLiteral("saturday"),
                                         QStringLiteral("sunday")};
    // The index of the one name that AWord spells out or begins with (three letters at least).
    auto find = [](const QStringList& ANames, const QString& AWord) {
        const QString word = AWord.toLower();
        if (word.size() < 3)
            return -1;
        for (int i = 0; i < ANames.size(); ++i)
            if (ANames.at(i).startsWith(word))
                return i;
        return -1;
    };
    const QRegularExpressionMatch m = form.match(AText.trimmed());
    if (!m.hasMatch())
        return {};
    const int month = find(months, m.captured(3));
    if (month < 0)
        return {};
    const QDate date(m.captured(4).toInt(), month + 1, m.captured(2).toInt());
    if (!m.captured(1).isEmpty() && find(weekdays, m.captured(1)) != date.dayOfWeek() - 1)
        return {};
    return date;
}

bool HasLetter(const QString& AText)
{
    return std::any_of(AText.cbegin(), AText.cend(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    });
}

// The numbers of a draw for a message: the main numbers, then " + " and the extra numbers.
QString ShowDraw(const QList<int>& AMain, const QList<int>& AExtra)
{
    QString text = TDrawCheck::JoinNumbers(AMain);
    if (!AExtra.isEmpty())
        text += QStringLiteral(" + ") + TDrawCheck::JoinNumbers(AExtra);
    return text;
}

const QRegularExpression& NumberSeparators()
{
    static const QRegularExpression separators(QStringLiteral("[\\s,|\\-]+"));
    return separators;
}

// The numbers of one field, split at blanks, commas, vertical bars and hyphens; a hyphen before
// or after them would hide a sign, so that is a problem.
bool SplitNumbers(const QString& AField, QStringList& ATokens, QString& AProblem)
{
    if (AField.startsWith(QLatin1Char('-')) || AField.endsWith(QLatin1Char('-'))) {
        AProblem = QStringLiteral("numbers: %1 begins or ends with a hyphen").arg(Quoted(AField));
        return false;
    }
    ATokens += AField.split(NumberSeparators(), Qt::SkipEmptyParts);
    return true;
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
        if (HasLetter(AText))
            format = QStringLiteral("d month yyyy");
        else if (AText.contains(QLatin1Char('-')))
            format = QStringLiteral("yyyy-mm-dd");
        else if (AText.contains(QLatin1Char('.')))
            format = QStringLiteral("dd.mm.yyyy");
        else if (AText.contains(QLatin1Char('/')))
            format = QStringLiteral("mm/dd/yyyy");
        else
            return {};
    }
    if (format == QLatin1String("d month yyyy"))
        return ParseWrittenDate(AText);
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

std::optional<QList<TImportColumn>> TCsvDrawReader::ParseColumns(const QString& AList,
                                                                 QString& AError)
{
    QList<TImportColumn> columns;
    for (const QString& item : AList.split(QLatin1Char(','))) {
        const QString name = item.trimmed().toLower();
        if (name == QLatin1String("date"))
            columns.append(TImportColumn::Date);
        else if (name == QLatin1String("main"))
            columns.append(TImportColumn::Main);
        else if (name == QLatin1String("extra"))
            columns.append(TImportColumn::Extra);
        else if (name == QLatin1String("-"))
            columns.append(TImportColumn::Ignore);
        else {
            AError = QStringLiteral("--columns: %1 is not a column; name each column date, main, "
                                    "extra or -")
                         .arg(Quoted(item.trimmed()));
            return std::nullopt;
        }
    }
    if (columns.count(TImportColumn::Date) != 1) {
        AError = QStringLiteral("--columns names %1 date columns; name one")
                     .arg(columns.count(TImportColumn::Date));
        return std::nullopt;
    }
    if (!columns.contains(TImportColumn::Main)) {
        AError = QStringLiteral("--columns names no main column; name one at least");
        return std::nullopt;
    }
    return columns;
}

TParsedFile TCsvDrawReader::Parse(const QString& AText, const TLottery& ALottery,
                                  const QString& ADateFormat)
{
    TImportOptions options;
    options.DateFormat = ADateFormat;
    return Parse(AText, ALottery, {}, options);
}

TParsedFile TCsvDrawReader::Parse(const QString& AText, const TLottery& ALottery,
                                  const QList<TLotteryRules>& ARules,
                                  const TImportOptions& AOptions)
{
    TParsedFile result;
    QList<int> lines;
    const QList<QStringList> rows = SplitRows(AText, &lines);
    const QList<TImportColumn>& columns = AOptions.Columns;
    const int dateColumn = columns.isEmpty() ? 0 : int(columns.indexOf(TImportColumn::Date));
    const QString detected =
        QStringList(DateFormats().mid(0, 3) << DateFormats().last()).join(QStringLiteral(", "));

    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& fields = rows.at(r);
        const int line = lines.at(r);
        const QDate date = ParseDate(fields.value(dateColumn), AOptions.DateFormat);
        // Only a row of words is a header: a first row with a bad date is a bad row.
        if (r == 0 && !date.isValid() && !HoldsANumber(fields))
            continue;
        ++result.Read;
        auto reject = [&](const QString& AReason) { result.Problems.append({line, AReason}); };
        if (!date.isValid()) {
            reject(QStringLiteral("date: %1 is not a date (%2)")
                       .arg(Quoted(fields.value(dateColumn)),
                            AOptions.DateFormat.isEmpty() ? detected : AOptions.DateFormat));
            continue;
        }

        // Which numbers are main and which extra follows the rules of the draw's date.
        const TDrawRules rules = TDrawRules::For(ALottery, ARules, date);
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
        if (!columns.isEmpty()) {
            // Each column as the list names it; columns missing at the end of a row are empty.
            if (fields.size() > columns.size())
                problem = QStringLiteral("the row has %1 columns; --columns names %2")
                              .arg(fields.size())
                              .arg(columns.size());
            for (int i = 0; i < columns.size() && problem.isEmpty(); ++i) {
                const TImportColumn column = columns.at(i);
                if (column == TImportColumn::Date || column == TImportColumn::Ignore)
                    continue;
                QStringList tokens;
                if (!SplitNumbers(fields.value(i), tokens, problem))
                    break;
                for (const QString& token : std::as_const(tokens))
                    if (!read(token, column == TImportColumn::Main ? main : extra))
                        break;
            }
        } else {
            const QStringList numberFields = fields.mid(1);
            const bool oneColumn =
                std::any_of(numberFields.cbegin(), numberFields.cend(),
                            [](const QString& f) { return f.contains(NumberSeparators()); });
            if (oneColumn) {
                QStringList tokens;
                for (const QString& f : numberFields)
                    if (!SplitNumbers(f, tokens, problem))
                        break;
                if (!problem.isEmpty())
                    tokens.clear();
                for (const QString& token : std::as_const(tokens))
                    if (!read(token, main.size() < rules.MainCount ? main : extra))
                        break;
            } else {
                // One number per column: the main numbers must all be there; extra columns may
                // stay empty where a draw has none.
                for (int i = 0; i < numberFields.size() && problem.isEmpty(); ++i) {
                    const QString& f = numberFields.at(i);
                    if (i < rules.MainCount) {
                        if (f.isEmpty())
                            problem = QStringLiteral("main number %1 is missing").arg(i + 1);
                        else
                            read(f, main);
                    } else if (!f.isEmpty()) {
                        read(f, extra);
                    }
                }
            }
        }
        if (problem.isEmpty()) {
            if (const auto found = TDrawCheck::Check(rules, date, main, extra))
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
    TImportOptions options;
    options.DateFormat = ADateFormat;
    options.SkipInvalid = ASkipInvalid;
    options.DryRun = ADryRun;
    return Import(AConnectionName, ALottery, AFile, options, AProgress);
}

TImportResult TDrawImporter::Import(const QString& AConnectionName, const TLottery& ALottery,
                                    const QString& AFile, const TImportOptions& AOptions,
                                    const TProgress& AProgress)
{
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EDrawscopeError(
            QStringLiteral("The file %1 cannot be read: %2").arg(AFile, file.errorString()));
    QList<TLotteryRules> rules;
    {
        TQuery query(AConnectionName);
        rules = FetchLotteryRules(query, ALottery.ID());
    }
    const TParsedFile parsed = TCsvDrawReader::Parse(TCsvDrawReader::Decode(file.readAll(), AFile),
                                                     ALottery, rules, AOptions);

    TImportResult result;
    result.Read = parsed.Read;
    result.Problems = parsed.Problems;

    // The draws of each day, stored or read from an earlier row, so that a draw is never
    // stored twice nor beside other numbers for the same day.
    struct TKnown
    {
        QList<int> Main; // as given
        QList<int> Extra;
        QString Key;  // the numbers sorted
        int Line = 0; // of the file, or 0 for a stored draw
    };
    QHash<QDate, QList<TKnown>> known;
    {
        TQuery query(AConnectionName);
        query.SetSQL(QStringLiteral("SELECT draw_date, main_numbers, extra_numbers FROM draws "
                                    "WHERE lottery_id = :lottery_id"));
        query.SetParam(QStringLiteral("lottery_id"), ALottery.ID());
        query.Open();
        for (const TRow& row : query.Rows()) {
            const QDate date = row.Date(QStringLiteral("draw_date"));
            try {
                const QList<int> main =
                    TNumberUtils::ParseNumbers(row.Text(QStringLiteral("main_numbers")));
                const QList<int> extra =
                    TNumberUtils::ParseNumbers(row.Text(QStringLiteral("extra_numbers")));
                known[date].append({main, extra, DrawKey(date, main, extra), 0});
            } catch (const EConvertError&) {
                // A stored text that is not a number list matches no row of a file.
                known[date].append({{}, {}, QString(), 0});
            }
        }
    }

    QList<TImportRow> toAdd;
    for (const TImportRow& row : parsed.Rows) {
        const QString key = DrawKey(row.Date, row.Main, row.Extra);
        QList<TKnown>& sameDay = known[row.Date];
        if (std::any_of(sameDay.cbegin(), sameDay.cend(),
                        [&](const TKnown& k) { return k.Key == key; })) {
            ++result.Duplicates;
            continue;
        }
        if (!sameDay.isEmpty()) {
            // Another version of the day: which one is right only a source can tell.
            const QString date = row.Date.toString(Qt::ISODate);
            QString held;
            if (sameDay.constFirst().Line > 0) {
                held =
                    QStringLiteral("line %1 has %2 with %3")
                        .arg(sameDay.constFirst().Line)
                        .arg(date, ShowDraw(sameDay.constFirst().Main, sameDay.constFirst().Extra));
            } else {
                QStringList stored;
                for (const TKnown& k : std::as_const(sameDay))
                    stored.append(k.Key.isNull() ? QStringLiteral("numbers that do not read")
                                                 : ShowDraw(k.Main, k.Extra));
                held = QStringLiteral("%1 is stored with %2")
                           .arg(date, stored.join(QStringLiteral(" and with ")));
            }
            result.Problems.append({row.Line, QStringLiteral("conflict: %1; this row has %2")
                                                  .arg(held, ShowDraw(row.Main, row.Extra))});
            continue;
        }
        sameDay.append({row.Main, row.Extra, key, row.Line});
        toAdd.append(row);
    }
    std::stable_sort(
        result.Problems.begin(), result.Problems.end(),
        [](const TImportProblem& a, const TImportProblem& b) { return a.Line < b.Line; });
    result.Rejected = int(result.Problems.size());
    result.Added = int(toAdd.size());
    // Nothing is stored while any row is invalid.
    if ((result.Rejected > 0 && !AOptions.SkipInvalid) || AOptions.DryRun || toAdd.isEmpty())
        return result;

    // In the order of the days: a draw that goes in before later ones makes the database move
    // the running values of every later draw.
    std::stable_sort(toAdd.begin(), toAdd.end(),
                     [](const TImportRow& a, const TImportRow& b) { return a.Date < b.Date; });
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
