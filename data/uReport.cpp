/*
 * Turns one lottery's statistics over a date range into a plain table of columns and rows, and
 * writes such a table out as CSV, TSV or JSON bytes. Build picks the statistic by its subject
 * name. Frequency subjects go through FrequencyTable, which adds TChance figures to each row.
 * Gaps, rhythm and timeline run a prepared statement and read it through RowsOf, and chance runs
 * one uniformity test per rule era. Fingerprint hashes the period's draws so that outputs can be
 * matched to the data behind them. Format turns each cell into text through Cell, then quotes or
 * flattens it as the chosen format requires.
 */
#include "uReport.h"
#include "uAnalyticsRepo.h"
#include "uChance.h"
#include "uDrawRepo.h"
#include "uErrors.h"
#include "uLotteryRulesRepo.h"
#include "uQuery.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace {

// The kind names passed to the gap and rhythm statements. Build picks one of them from the
// subject's "extra" prefix; the timeline always passes kMain.
const QString kMain = QStringLiteral("main");
const QString kExtra = QStringLiteral("extra");

// An empty optional becomes a null QVariant. Cell writes that as an empty cell, and Format's JSON
// branch writes it as null.
QVariant Optional(const std::optional<double>& AValue)
{
    return AValue ? QVariant(*AValue) : QVariant();
}

// Builds one row per entry, in the list's order. The entry's numbers go under the names in
// ANumbers, followed by its frequency and then the chance figures for exactly those numbers under
// the given eras. Each entry must carry as many numbers as ANumbers has names, or its later cells
// land under the wrong columns.
TReportTable FrequencyTable(const QList<TNumberFrequency>& AList, const QStringList& ANumbers,
                            const QList<TChanceEra>& AEras, TNumberKind AKind)
{
    TReportTable table;
    table.Columns = ANumbers;
    table.Columns << QStringLiteral("frequency") << QStringLiteral("expected")
                  << QStringLiteral("deviation") << QStringLiteral("z");
    for (const TNumberFrequency& item : AList) {
        QVariantList row;
        for (int n : item.Numbers)
            row.append(n);
        row.append(item.Frequency);
        // The figures are worked out from the eras and this entry's own frequency, so every row is
        // compared with what chance gives for that particular number or combination.
        const TChanceFigures figures = TChance::Figures(AEras, AKind, item.Numbers, item.Frequency);
        // Expected and Deviation are appended as they come. Z may be absent, and Optional turns an
        // absent z into a null cell.
        row << figures.Expected << figures.Deviation << Optional(figures.Z);
        table.Rows.append(row);
    }
    return table;
}

// Reads an opened statement's rows under the given columns; decimals stay decimals.
TReportTable RowsOf(TQuery& AQuery, const QStringList& AColumns, const QStringList& ADecimals,
                    const QStringList& ADates)
{
    // The columns are written in lower case for the output, but each row is still looked up under
    // the name exactly as it was passed.
    TReportTable table;
    for (const QString& column : AColumns)
        table.Columns.append(column.toLower());
    for (const TRow& r : AQuery.Rows()) {
        QVariantList row;
        for (const QString& column : AColumns) {
            // The type of each cell comes from its column. A null stays null. A column named in
            // ADecimals is read as a double, one in ADates as a date, and any other column as an
            // int. Both lists are matched without regard to case.
            if (r.IsNull(column))
                row.append(QVariant());
            else if (ADecimals.contains(column, Qt::CaseInsensitive))
                row.append(r.Double(column));
            else if (ADates.contains(column, Qt::CaseInsensitive))
                row.append(r.Date(column));
            else
                row.append(r.Int(column));
        }
        table.Rows.append(row);
    }
    return table;
}

// Turns one cell into text. Null becomes empty, a date becomes YYYY-MM-DD, and a double is written
// in 'g' form with 12 significant digits, so 1/3 becomes "0.333333333333" and 0.5 stays "0.5".
// Anything else goes through QVariant's own string conversion.
QString Cell(const QVariant& AValue)
{
    switch (AValue.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::QDate:
        return AValue.toDate().toString(Qt::ISODate);
    case QMetaType::Double:
        // A figure that chance cannot give (a z over no spread) is left empty.
        return std::isfinite(AValue.toDouble()) ? QString::number(AValue.toDouble(), 'g', 12)
                                                : QString();
    default:
        return AValue.toString();
    }
}

// The result keeps the surrounding quotes. For the text say "hi", toJson gives ["say \"hi\""], and
// cutting the first and last byte leaves "say \"hi\"".
QString JsonString(const QString& AText)
{
    // A one-element array gives the string with JSON's escapes; its brackets come off.
    const QByteArray array = QJsonDocument(QJsonArray{AText}).toJson(QJsonDocument::Compact);
    // Compact output puts nothing before the opening bracket or after the closing one, so exactly
    // one byte comes off each end.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// A cell is quoted only when it holds a comma, a double quote or a line break, and each quote
// inside it is doubled. So a"b becomes "a""b", while 3,12 becomes "3,12". Plain text passes
// through unchanged.
QString CsvCell(const QString& AText)
{
    if (!AText.contains(QLatin1Char(',')) && !AText.contains(QLatin1Char('"')) &&
        !AText.contains(QLatin1Char('\n')) && !AText.contains(QLatin1Char('\r')))
        return AText;
    QString quoted = AText;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// TSV has no quoting here. Tabs and line breaks become spaces so that a cell stays in its column
// and a row stays on one line. This change cannot be undone when the file is read back.
QString TsvCell(QString AText)
{
    for (QChar& c : AText)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return AText;
}

} // namespace

// Build accepts exactly these names. In Build, every name beginning with "extra", including
// "extra" itself, selects the extra numbers.
QStringList TReport::Subjects()
{
    return {
        QStringLiteral("draws"),      QStringLiteral("singles"),  QStringLiteral("extra"),
        QStringLiteral("pairs"),      QStringLiteral("triplets"), QStringLiteral("gaps"),
        QStringLiteral("extra-gaps"), QStringLiteral("rhythm"),   QStringLiteral("extra-rhythm"),
        QStringLiteral("timeline"),   QStringLiteral("chance"),   QStringLiteral("extra-chance")};
}

// Timeline is the only subject for which Build reads ANumber.
bool TReport::NeedsNumber(const QString& ASubject)
{
    return ASubject == QLatin1String("timeline");
}

// Names are matched exactly and with case, so "CSV" or " csv" gives nullopt.
std::optional<TReportFormat> TReport::ParseFormat(const QString& AName)
{
    if (AName == QLatin1String("csv"))
        return TReportFormat::Csv;
    if (AName == QLatin1String("tsv"))
        return TReportFormat::Tsv;
    if (AName == QLatin1String("json"))
        return TReportFormat::Json;
    return std::nullopt;
}

// Tests the subjects in a fixed order and returns from the first match. A name that matches
// nothing reaches the throw at the end.
TReportTable TReport::Build(const QString& AConnectionName, int ALotteryId, QDate AFrom, QDate ATo,
                            const QString& ASubject, int ANumber)
{
    TQuery query(AConnectionName);
    // The frequency fetches take date-times, so both ends become the start of their day. The
    // draws, era, gap, rhythm and timeline calls get the plain dates.
    const QDateTime from = AFrom.startOfDay();
    const QDateTime to = ATo.startOfDay();
    const QStringList single = {QStringLiteral("number")};
    const QStringList pair = {QStringLiteral("number1"), QStringLiteral("number2")};
    const QStringList triplet = pair + QStringList{QStringLiteral("number3")};
    // Draws are handled before the eras are fetched, so this subject costs no era query. The
    // numbers stay in their stored string form.
    if (ASubject == QLatin1String("draws")) {
        TReportTable table;
        table.Columns = {QStringLiteral("draw_date"), QStringLiteral("main_numbers"),
                         QStringLiteral("extra_numbers")};
        for (const TDraw& d : FetchDraws(query, ALotteryId, AFrom, ATo))
            table.Rows.append({d.DrawDate(), d.MainNumbers(), d.ExtraNumbers()});
        return table;
    }
    // "extra", "extra-gaps", "extra-rhythm" and "extra-chance" give the extra kind. "singles",
    // "pairs", "triplets", "gaps", "rhythm" and "chance" give the main kind.
    const bool extra = ASubject.startsWith(QLatin1String("extra"));
    const TNumberKind kind = extra ? TNumberKind::Extra : TNumberKind::Main;
    // Fetched once and shared by every subject below. The timeline does not read them.
    const QList<TChanceEra> eras = FetchChanceEras(query, ALotteryId, AFrom, ATo);
    if (ASubject == QLatin1String("singles"))
        return FrequencyTable(FetchSingleNumberFrequency(query, ALotteryId, from, to), single, eras,
                              kind);
    if (ASubject == QLatin1String("extra"))
        return FrequencyTable(FetchExtraNumberFrequency(query, ALotteryId, from, to), single, eras,
                              kind);
    // Pairs and triplets always count main numbers, since their names carry no "extra" prefix.
    if (ASubject == QLatin1String("pairs"))
        return FrequencyTable(FetchPairNumberFrequency(query, ALotteryId, from, to), pair, eras,
                              kind);
    if (ASubject == QLatin1String("triplets"))
        return FrequencyTable(FetchTripletNumberFrequency(query, ALotteryId, from, to), triplet,
                              eras, kind);
    if (ASubject == QLatin1String("gaps") || ASubject == QLatin1String("extra-gaps")) {
        SelectNumberGaps(query, ALotteryId, AFrom, ATo, extra ? kExtra : kMain);
        // The statement has to be opened after the Select call has prepared it, and before RowsOf
        // reads its rows.
        query.Open();
        TReportTable table =
            RowsOf(query, NumberGapsColumns(), {}, {QStringLiteral("last_draw_date")});
        table.Columns.append(QStringLiteral("p_chance"));
        for (QVariantList& row : table.Rows)
            row.append(TChance::GapChance(eras, kind, row.at(0).toInt(), row.at(1).toInt()));
        return table;
    }
    if (ASubject == QLatin1String("rhythm") || ASubject == QLatin1String("extra-rhythm")) {
        // Rhythm reads avg_interval and uniformity as doubles and the remaining columns as ints.
        SelectNumberRythm(query, ALotteryId, AFrom, ATo, extra ? kExtra : kMain);
        query.Open();
        TReportTable table =
            RowsOf(query, NumberRythmColumns(),
                   {QStringLiteral("avg_interval"), QStringLiteral("uniformity")}, {});
        // The same for every number: what chance alone gives under the period's last rule set.
        const QVariant expected = Optional(TChance::ExpectedInterval(eras, kind));
        table.Columns.append(QStringLiteral("expected_interval"));
        // The same QVariant goes into every row, and it is null when chance gives no interval.
        for (QVariantList& row : table.Rows)
            row.append(expected);
        return table;
    }
    if (ASubject == QLatin1String("chance") || ASubject == QLatin1String("extra-chance")) {
        // One row per rule set that the period touches, each tested over its own draws; a set
        // without draws, or whose numbers all come in every draw, has no test.
        TReportTable table;
        table.Columns = {QStringLiteral("era_from"), QStringLiteral("draws"),
                         QStringLiteral("chi2"), QStringLiteral("df"), QStringLiteral("p")};
        for (const TChanceEra& era : eras) {
            // An era without draws is not queried. Its row keeps its start and its draw count,
            // with null test figures.
            if (era.Draws <= 0) {
                table.Rows.append({era.From, era.Draws, QVariant(), QVariant(), QVariant()});
                continue;
            }
            // The counts are limited to the era's own dates, so each test sees only the draws that
            // ran under that rule set.
            const QList<TNumberFrequency> counts =
                extra ? FetchExtraNumberFrequency(query, ALotteryId, era.From.startOfDay(),
                                                  era.To.startOfDay())
                      : FetchSingleNumberFrequency(query, ALotteryId, era.From.startOfDay(),
                                                   era.To.startOfDay());
            // A successful test gives the era start and draw count as the test reports them. A
            // refused test falls back to the era's own values, so every era yields exactly one row
            // either way.
            if (const std::optional<TUniformityTest> test = TChance::Uniformity(era, kind, counts))
                table.Rows.append(
                    {test->EraFrom, test->Draws, test->Chi2, test->DegreesOfFreedom, test->P});
            else
                table.Rows.append({era.From, era.Draws, QVariant(), QVariant(), QVariant()});
        }
        return table;
    }
    if (ASubject == QLatin1String("timeline")) {
        // Always the main numbers, for the single number ANumber.
        SelectNumberRythmTimeline(query, ALotteryId, AFrom, ATo, kMain, ANumber);
        query.Open();
        return RowsOf(
            query, {QStringLiteral("draw_date"), QStringLiteral("draw_id"), QStringLiteral("hit")},
            {}, {QStringLiteral("draw_date")});
    }
    // Reached only by a subject that none of the branches above matched.
    throw EDrawscopeError(QStringLiteral("Unknown report \"%1\".").arg(ASubject));
}

// The draws arrive newest first and are hashed from the back, oldest first. Because of this, the
// same draws give the same hash no matter which end the fetch starts from, and any change to a
// date or a number changes it.
QString TReport::Fingerprint(const QString& AConnectionName, int ALotteryId, QDate AFrom, QDate ATo)
{
    TQuery query(AConnectionName);
    const QList<TDraw> draws = FetchDraws(query, ALotteryId, AFrom, ATo); // newest first
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (auto it = draws.crbegin(); it != draws.crend(); ++it)
        hash.addData((it->DrawDate().toString(Qt::ISODate) + QLatin1Char(';') + it->MainNumbers() +
                      QLatin1Char(';') + it->ExtraNumbers() + QLatin1Char('\n'))
                         .toUtf8());
    // SHA-256 gives 32 bytes, so the result is 64 lower-case hex characters.
    return QString::fromLatin1(hash.result().toHex());
}

QByteArray TReport::Format(const TReportTable& ATable, TReportFormat AFormat)
{
    if (AFormat == TReportFormat::Json) {
        // Written by hand so that each object keeps the columns in their order.
        QString text = QStringLiteral("[");
        for (int r = 0; r < ATable.Rows.size(); ++r) {
            const QVariantList& row = ATable.Rows.at(r);
            // Only the first object comes without a leading comma, and each object starts on its
            // own indented line.
            text += r == 0 ? QStringLiteral("\n  {") : QStringLiteral(",\n  {");
            for (int i = 0; i < ATable.Columns.size(); ++i) {
                // value() gives a null QVariant past the end of a short row, so a missing cell is
                // written as null.
                const QVariant& value = row.value(i);
                text += (i == 0 ? QString() : QStringLiteral(", ")) +
                        JsonString(ATable.Columns.at(i)) + QStringLiteral(": ");
                switch (value.typeId()) {
                case QMetaType::UnknownType:
                    text += QStringLiteral("null");
                    break;
                // Ints are written bare, as JSON numbers.
                case QMetaType::Int:
                    text += Cell(value);
                    break;
                case QMetaType::Double:
                    // JSON has no NaN or infinity, so a non-finite double becomes null rather than
                    // an empty string.
                    text += std::isfinite(value.toDouble()) ? Cell(value) : QStringLiteral("null");
                    break;
                default:
                    // Strings, dates and any other type are turned into text by Cell and then
                    // quoted, so a date becomes the string "YYYY-MM-DD".
                    text += JsonString(Cell(value));
                }
            }
            text += QLatin1Char('}');
        }
        // An empty table gives "[]\n". One row with columns a and b holding 1 and null gives "[\n
        // {"a": 1, "b": null}\n]\n".
        text += ATable.Rows.isEmpty() ? QStringLiteral("]\n") : QStringLiteral("\n]\n");
        return text.toUtf8();
    }
    // CSV and TSV share one path and differ only in the separator and in how each cell is escaped.
    const bool csv = AFormat == TReportFormat::Csv;
    const QChar separator = csv ? QLatin1Char(',') : QLatin1Char('\t');
    auto line = [&](const QStringList& ACells) {
        QStringList cells;
        for (const QString& c : ACells)
            cells.append(csv ? CsvCell(c) : TsvCell(c));
        return cells.join(separator) + QLatin1Char('\n');
    };
    // The header line passes through the same escaping as the data lines.
    QString text = line(ATable.Columns);
    for (const QVariantList& row : ATable.Rows) {
        QStringList cells;
        // Each cell is turned into text by Cell, so a null cell or a non-finite double becomes an
        // empty field.
        for (const QVariant& value : row)
            cells.append(Cell(value));
        text += line(cells);
    }
    return text.toUtf8();
}
