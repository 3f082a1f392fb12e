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

// Text in UTF-16 has a zero byte beside nearly every character of a CSV file; without its
// byte order mark it cannot be told from other bytes for sure. AStart is the file's beginning.
void RefuseUnmarkedUtf16(const QByteArray& AStart, const QString& AName)
{
    const qsizetype sample = std::min<qsizetype>(AStart.size(), 4096) & ~qsizetype(1);
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i < sample; ++i)
        if (AStart.at(i) == 0)
            ++(i % 2 == 0 ? evenZeros : oddZeros);
    if (sample >= 4 && std::max(evenZeros, oddZeros) * 4 > sample)
        throw EDrawscopeError(
            QStringLiteral("The file %1 looks like UTF-16 text without a byte order mark. Save "
                           "it as UTF-8, or as UTF-16 with a byte order mark.")
                .arg(AName));
}

// The lines of a file, decoded as they are read (in the encoding that its byte order mark
// names, else UTF-8), split where TCsvDrawReader::Parse splits them. No more than one line of
// MaxLineLength characters and one chunk of the file are held: of a longer line only its
// number is kept, so that a file without line breaks costs no more memory than a short one.
class TLineReader
{
public:
    TLineReader(QFileDevice& AFile, const QString& AName) : FFile(AFile), FName(AName) {}

    // The next line and its number, from 1; false at the end. ATooLong: the line was longer
    // than the limit, and AText is empty.
    bool Next(QString& AText, int& ALine, bool& ATooLong)
    {
        AText.clear();
        ATooLong = false;
        bool any = false;
        for (;;) {
            if (FPos >= FChunk.size() && !Fill()) {
                if (!any)
                    return false;
                break;
            }
            if (FAfterCR) {
                // The break before was "\r" at the end of a chunk: a "\n" after it is its own.
                FAfterCR = false;
                if (FChunk.at(FPos) == QLatin1Char('\n')) {
                    ++FPos;
                    continue;
                }
            }
            any = true;
            qsizetype end = FPos;
            const qsizetype size = FChunk.size();
            const QChar* data = FChunk.constData();
            while (end < size && data[end] != QLatin1Char('\n') && data[end] != QLatin1Char('\r'))
                ++end;
            if (!ATooLong) {
                if (AText.size() + (end - FPos) > TCsvDrawReader::MaxLineLength) {
                    ATooLong = true;
                    AText = QString();
                } else {
                    AText.append(QStringView(FChunk).mid(FPos, end - FPos));
                }
            }
            FPos = end;
            if (end < size) {
                if (data[end] == QLatin1Char('\r')) {
                    if (end + 1 < size)
                        FPos += data[end + 1] == QLatin1Char('\n') ? 1 : 0;
                    else
                        FAfterCR = true;
                }
                ++FPos;
                break;
            }
        }
        ALine = ++FLine;
        return true;
    }

private:
    // Decodes the next piece of the file; false at its end.
    bool Fill()
    {
        FChunk.clear();
        FPos = 0;
        while (FChunk.isEmpty()) {
            const QByteArray bytes = FFile.read(64 * 1024);
            if (bytes.isEmpty()) {
                if (FFile.error() != QFileDevice::NoError)
                    throw EDrawscopeError(QStringLiteral("The file %1 cannot be read: %2")
                                              .arg(FName, FFile.errorString()));
                return false;
            }
            if (!FDecoder) {
                const std::optional<QStringConverter::Encoding> marked =
                    QStringConverter::encodingForData(bytes);
                if (!marked)
                    RefuseUnmarkedUtf16(bytes, FName);
                FDecoder.emplace(marked.value_or(QStringConverter::Utf8));
            }
            FChunk = FDecoder->decode(bytes);
        }
        return true;
    }

    QFileDevice& FFile;
    QString FName;
    std::optional<QStringDecoder> FDecoder;
    QString FChunk;
    qsizetype FPos = 0;
    bool FAfterCR = false;
    int FLine = 0;
};

// The rows of a file one line at a time, as TCsvDrawReader::Parse reads them: blank lines are
// skipped, the separator is the first line's, and the first row may be a header.
class TRowReader
{
public:
    TRowReader(const TLottery& ALottery, const QList<TLotteryRules>& ARules,
               const TImportOptions& AOptions)
        : FLottery(ALottery), FRules(ARules), FOptions(AOptions),
          FDateColumn(
              AOptions.Columns.isEmpty() ? 0 : int(AOptions.Columns.indexOf(TImportColumn::Date))),
          FDetected(QStringList(TCsvDrawReader::DateFormats().mid(0, 3)
                                << TCsvDrawReader::DateFormats().last())
                        .join(QStringLiteral(", ")))
    {}

    // Reads line ALine into a row or a problem of AInto.
    void Read(const QString& AText, int ALine, TParsedFile& AInto)
    {
        if (AText.trimmed().isEmpty())
            return;
        if (FSeparator.isNull())
            FSeparator = DetectSeparator(AText);
        const bool first = FFirst;
        FFirst = false;
        ReadFields(SplitLine(AText, FSeparator), ALine, first, AInto);
    }

    // A line longer than MaxLineLength, of which nothing was kept.
    void TooLong(int ALine, TParsedFile& AInto)
    {
        FFirst = false;
        ++AInto.Read;
        AInto.Problems.append({ALine, QStringLiteral("the line is longer than %1 characters; a "
                                                     "row of draws is far shorter")
                                          .arg(TCsvDrawReader::MaxLineLength)});
    }

private:
    void ReadFields(const QStringList& AFields, int ALine, bool AFirst, TParsedFile& AParsed)
    {
        const QList<TImportColumn>& columns = FOptions.Columns;
        const QDate date =
            TCsvDrawReader::ParseDate(AFields.value(FDateColumn), FOptions.DateFormat);
        // Only a row of words is a header: a first row with a bad date is a bad row.
        if (AFirst && !date.isValid() && !HoldsANumber(AFields))
            return;
        ++AParsed.Read;
        auto reject = [&](const QString& AReason) { AParsed.Problems.append({ALine, AReason}); };
        if (!date.isValid()) {
            reject(QStringLiteral("date: %1 is not a date (%2)")
                       .arg(Quoted(AFields.value(FDateColumn)),
                            FOptions.DateFormat.isEmpty() ? FDetected : FOptions.DateFormat));
            return;
        }

        // Which numbers are main and which extra follows the rules of the draw's date.
        const TDrawRules rules = TDrawRules::For(FLottery, FRules, date);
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
            if (AFields.size() > columns.size())
                problem = QStringLiteral("the row has %1 columns; --columns names %2")
                              .arg(AFields.size())
                              .arg(columns.size());
            for (int i = 0; i < columns.size() && problem.isEmpty(); ++i) {
                const TImportColumn column = columns.at(i);
                if (column == TImportColumn::Date || column == TImportColumn::Ignore)
                    continue;
                QStringList tokens;
                if (!SplitNumbers(AFields.value(i), tokens, problem))
                    break;
                for (const QString& token : std::as_const(tokens))
                    if (!read(token, column == TImportColumn::Main ? main : extra))
                        break;
            }
        } else {
            const QStringList numberFields = AFields.mid(1);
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
            return;
        }
        AParsed.Rows.append({ALine, date, main, extra});
    }

    const TLottery& FLottery;
    const QList<TLotteryRules>& FRules;
    const TImportOptions& FOptions;
    const int FDateColumn;
    const QString FDetected;
    QChar FSeparator;
    bool FFirst = true;
};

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
    RefuseUnmarkedUtf16(AData, AName);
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
    // Compiled once: a file of a million rows reads a million dates.
    static const QRegularExpression notALetter(QStringLiteral("[^a-z]"));
    const QChar separator = format.at(format.indexOf(notALetter));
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
    TRowReader reader(ALottery, ARules, AOptions);
    QString text = AText;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")));
    for (int i = 0; i < lines.size(); ++i)
        reader.Read(lines.at(i), i + 1, result);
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

namespace {

// The valid rows of a file as the importer holds them from the check to the storing: a small
// record each, with the numbers in one shared pool (about 50 bytes a row of a daily game).
class TPackedRows
{
public:
    enum TState : quint8
    {
        ToAdd,
        Duplicate,
        Conflict,
    };
    struct TRecord
    {
        qint32 Day = 0; // Julian day
        qint32 Line = 0;
        quint32 First = 0; // in the pool: the main numbers, then the extra numbers
        quint16 MainCount = 0;
        quint16 ExtraCount = 0;
        TState State = ToAdd;
    };

    void Append(const TImportRow& ARow)
    {
        FRecords.push_back({qint32(ARow.Date.toJulianDay()), qint32(ARow.Line),
                            quint32(FNumbers.size()), quint16(ARow.Main.size()),
                            quint16(ARow.Extra.size()), ToAdd});
        FNumbers.insert(FNumbers.end(), ARow.Main.cbegin(), ARow.Main.cend());
        FNumbers.insert(FNumbers.end(), ARow.Extra.cbegin(), ARow.Extra.cend());
    }

    // By date; the rows of one date in the order of the file.
    void Sort()
    {
        std::sort(FRecords.begin(), FRecords.end(), [](const TRecord& a, const TRecord& b) {
            return a.Day != b.Day ? a.Day < b.Day : a.Line < b.Line;
        });
    }

    size_t Size() const { return FRecords.size(); }
    TRecord& At(size_t AIndex) { return FRecords[AIndex]; }
    QDate Date(size_t AIndex) const { return QDate::fromJulianDay(FRecords[AIndex].Day); }
    QList<int> Main(size_t AIndex) const
    {
        const TRecord& r = FRecords[AIndex];
        return QList<int>(FNumbers.cbegin() + r.First, FNumbers.cbegin() + r.First + r.MainCount);
    }
    QList<int> Extra(size_t AIndex) const
    {
        const TRecord& r = FRecords[AIndex];
        const auto from = FNumbers.cbegin() + r.First + r.MainCount;
        return QList<int>(from, from + r.ExtraCount);
    }

private:
    std::vector<TRecord> FRecords;
    std::vector<qint32> FNumbers;
};

QList<int> Sorted(QList<int> ANumbers)
{
    std::sort(ANumbers.begin(), ANumbers.end());
    return ANumbers;
}

// Marks each row of ARows (sorted) that a stored draw or an earlier row of the file holds
// already as a duplicate, and each whose date holds other numbers as a conflict, a problem
// that names both. The stored draws are read for the dates of a window of rows at a time, so
// that a long history is never held whole.
void MarkKnown(const QString& AConnectionName, int ALotteryId, TPackedRows& ARows,
               TImportResult& AResult)
{
    struct TStored
    {
        QList<int> Main; // as stored
        QList<int> Extra;
        QList<int> SortedMain;
        QList<int> SortedExtra;
        bool Readable = true;
    };
    const size_t window = 1000;
    TQuery query(AConnectionName);
    size_t i = 0;
    while (i < ARows.Size()) {
        size_t end = std::min(ARows.Size(), i + window);
        while (end < ARows.Size() && ARows.At(end).Day == ARows.At(end - 1).Day)
            ++end;
        query.SetSQL(QStringLiteral("SELECT draw_date, main_numbers, extra_numbers FROM draws "
                                    "WHERE lottery_id = :lottery_id AND draw_date >= :first "
                                    "AND draw_date <= :last ORDER BY draw_date, id"));
        query.SetParam(QStringLiteral("lottery_id"), ALotteryId);
        query.SetParam(QStringLiteral("first"), ARows.Date(i));
        query.SetParam(QStringLiteral("last"), ARows.Date(end - 1));
        query.Open();
        QHash<qint64, QList<TStored>> stored;
        for (const TRow& row : query.Rows()) {
            TStored draw;
            try {
                draw.Main = TNumberUtils::ParseNumbers(row.Text(QStringLiteral("main_numbers")));
                draw.Extra = TNumberUtils::ParseNumbers(row.Text(QStringLiteral("extra_numbers")));
                draw.SortedMain = Sorted(draw.Main);
                draw.SortedExtra = Sorted(draw.Extra);
            } catch (const EConvertError&) {
                // A stored text that is not a number list matches no row of a file.
                draw.Readable = false;
            }
            stored[row.Date(QStringLiteral("draw_date")).toJulianDay()].append(draw);
        }
        query.Close();

        for (size_t day = i; day < end;) {
            const qint32 julian = ARows.At(day).Day;
            const QList<TStored> sameDay = stored.value(julian);
            size_t accepted = end; // the row of the file that holds the date, if any
            for (; day < end && ARows.At(day).Day == julian; ++day) {
                const QList<int> main = ARows.Main(day);
                const QList<int> extra = ARows.Extra(day);
                const QList<int> sortedMain = Sorted(main);
                const QList<int> sortedExtra = Sorted(extra);
                const bool known = std::any_of(sameDay.cbegin(), sameDay.cend(),
                                               [&](const TStored& s) {
                                                   return s.Readable &&
                                                          s.SortedMain == sortedMain &&
                                                          s.SortedExtra == sortedExtra;
                                               }) ||
                                   (accepted != end && Sorted(ARows.Main(accepted)) == sortedMain &&
                                    Sorted(ARows.Extra(accepted)) == sortedExtra);
                if (known) {
                    ARows.At(day).State = TPackedRows::Duplicate;
                    ++AResult.Duplicates;
                    continue;
                }
                if (sameDay.isEmpty() && accepted == end) {
                    accepted = day;
                    continue;
                }
                // Another version of the day: which one is right only a source can tell.
                ARows.At(day).State = TPackedRows::Conflict;
                const QString date = ARows.Date(day).toString(Qt::ISODate);
                QString held;
                if (sameDay.isEmpty()) {
                    held = QStringLiteral("line %1 has %2 with %3")
                               .arg(ARows.At(accepted).Line)
                               .arg(date, ShowDraw(ARows.Main(accepted), ARows.Extra(accepted)));
                } else {
                    QStringList shown;
                    for (const TStored& s : sameDay)
                        shown.append(s.Readable ? ShowDraw(s.Main, s.Extra)
                                                : QStringLiteral("numbers that do not read"));
                    held = QStringLiteral("%1 is stored with %2")
                               .arg(date, shown.join(QStringLiteral(" and with ")));
                }
                AResult.Problems.append(
                    {ARows.At(day).Line, QStringLiteral("conflict: %1; this row has %2")
                                             .arg(held, ShowDraw(main, extra))});
            }
        }
        i = end;
    }
}

} // namespace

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

    // The whole file is checked before anything is stored; only the rows' records are held.
    TImportResult result;
    TPackedRows rows;
    {
        TParsedFile parsed; // the problems, and the row of the line just read
        TRowReader reader(ALottery, rules, AOptions);
        TLineReader lines(file, AFile);
        QString text;
        int line = 0;
        bool tooLong = false;
        while (lines.Next(text, line, tooLong)) {
            if (const int signal = TShutdownSignals::Received()) {
                result.Interrupted = signal;
                result.Read = parsed.Read;
                return result;
            }
            if (tooLong)
                reader.TooLong(line, parsed);
            else
                reader.Read(text, line, parsed);
            for (const TImportRow& row : std::as_const(parsed.Rows))
                rows.Append(row);
            parsed.Rows.clear();
        }
        result.Read = parsed.Read;
        result.Problems = std::move(parsed.Problems);
    }
    // In the order of the days, whatever the order of the file: a draw that goes in before
    // later ones makes the database move the running values of every later draw.
    rows.Sort();
    MarkKnown(AConnectionName, ALottery.ID(), rows, result);
    std::stable_sort(
        result.Problems.begin(), result.Problems.end(),
        [](const TImportProblem& a, const TImportProblem& b) { return a.Line < b.Line; });
    result.Rejected = int(result.Problems.size());
    int toAdd = 0;
    for (size_t i = 0; i < rows.Size(); ++i)
        toAdd += rows.At(i).State == TPackedRows::ToAdd ? 1 : 0;
    result.Added = toAdd;
    // Nothing is stored while any row is invalid.
    if ((result.Rejected > 0 && !AOptions.SkipInvalid) || AOptions.DryRun || toAdd == 0)
        return result;

    // A batch is stored whole or not at all: a failure (a full disk) loses that batch only,
    // and a second run adds what is missing.
    const int batchSize = std::max(1, AOptions.BatchSize);
    TQuery query(AConnectionName);
    int stored = 0;
    size_t next = 0;
    while (stored < toAdd && !result.Interrupted) {
        size_t batchFirst = next;
        while (rows.At(batchFirst).State != TPackedRows::ToAdd)
            ++batchFirst;
        int done = 0;
        int line = 0; // of the draw being stored
        try {
            TTransaction transaction(AConnectionName);
            for (next = batchFirst; next < rows.Size() && done < batchSize; ++next) {
                if (rows.At(next).State != TPackedRows::ToAdd)
                    continue;
                // Whole draws only: what is stored up to here is kept.
                if (const int signal = TShutdownSignals::Received()) {
                    result.Interrupted = signal;
                    break;
                }
                line = rows.At(next).Line;
                InsertDraw(query, ALottery.ID(), rows.Date(next),
                           TDrawCheck::JoinNumbers(rows.Main(next)),
                           TDrawCheck::JoinNumbers(rows.Extra(next)));
                ++done;
                if (AProgress)
                    AProgress(stored + done, toAdd);
            }
            line = 0;
            transaction.Commit();
        } catch (const EDrawscopeError& e) {
            const QString error = PlainStoreError(e.Message());
            result.StoreError =
                line > 0 ? QStringLiteral("Line %1: %2").arg(line).arg(error) : error;
            result.NotStored = toAdd - stored;
            result.NotStoredFrom = rows.Date(batchFirst);
            size_t last = rows.Size() - 1;
            while (rows.At(last).State != TPackedRows::ToAdd)
                --last;
            result.NotStoredTo = rows.Date(last);
            break;
        }
        stored += done;
    }
    result.Added = stored;
    result.Stored = stored > 0;
    return result;
}
