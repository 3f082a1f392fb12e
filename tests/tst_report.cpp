// drawscope-report: the tables it prints in each format, that they hold what the views show,
// and its refusals with exit status 2.
#include "TestDatabase.h"
#include "uAnalyticsRepo.h"
#include "uDatabase.h"
#include "uQuery.h"
#include "uReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace {

// The lottery id every check in this file works with. The tests also pass it as the text "2" to
// --lottery and as lottery_id = 2 in SQL, so all three must agree.
const int kEurojackpot = 2;

// The outcome of one run of the report program. ExitCode stays -1 when the run did not end
// normally, so every comparison with 0 or 2 then fails instead of reading empty output as a
// result.
struct TRun
{
    int ExitCode = -1;
    QByteArray Out;
    QString Err;
};

// Starts the program named by DRAWSCOPE_REPORT with AArgs and waits at most 60 seconds. A timeout,
// a failed start or a crash returns the default TRun. Otherwise stdout is kept as raw bytes,
// because the checks compare its exact layout, and stderr is decoded with the local 8-bit encoding
// for the text searches.
TRun Report(const QStringList& AArgs)
{
    QProcess process;
    process.start(QStringLiteral(DRAWSCOPE_REPORT), AArgs);
    TRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.ExitCode = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace

// Each slot runs the report as a separate process on the one database file that initTestCase
// fills. It compares what the report prints with what the same queries give inside this process.
class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formats_data();
    void formats();
    void printsWhatTheViewsShow();
    void fingerprintFollowsEveryDraw();
    void refusals_data();
    void refusals();
    void refusesADatabaseInUse();

private:
    // Prepends --database and the test file's path, so each run reads the same file the in-process
    // checks open.
    QStringList Args(const QStringList& AMore) const
    {
        return QStringList{QStringLiteral("--database"), FDb->Path()} + AMore;
    }

    // Created in initTestCase and kept for the whole run, so every slot reads the same three
    // draws.
    std::unique_ptr<TTestDatabase> FDb;
};

// Fills lottery 2 with three January 2024 draws and leaves the file closed, which every later slot
// relies on before it starts the report.
void TestReport::initTestCase()
{
    FDb = std::make_unique<TTestDatabase>();
    const QString c = FDb->ConnectionName();
    // Across the three draws, main numbers 2 and 3 come every time, 9 only on 12 January and 50
    // once. The 19 January draw lists its numbers out of order.
    AddDraw(c, kEurojackpot, QDate(2024, 1, 5), QStringLiteral("1,2,3,4,5"), QStringLiteral("1,2"));
    AddDraw(c, kEurojackpot, QDate(2024, 1, 12), QStringLiteral("1,2,3,9,50"),
            QStringLiteral("2,3"));
    AddDraw(c, kEurojackpot, QDate(2024, 1, 19), QStringLiteral("7,2,30,40,3"),
            QStringLiteral("12,3"));
    // The report opens the file in a process of its own; the engine locks it per process.
    TDatabase::Close(c);
}

// One table with two expectations. CSV quotes the fields holding commas or quotes and doubles
// inner quotes, so say "hi" becomes "say ""hi""", while TSV writes both as they are. A null value
// gives an empty field, dates print as yyyy-MM-dd, and the last line also ends with a newline.
void TestReport::formats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("csv") << int(TReportFormat::Csv)
                         << QByteArray("draw_date,numbers,share,note\n"
                                       "2024-01-05,\"1,2,3\",0.123456789123,\"say \"\"hi\"\"\"\n"
                                       "2024-01-12,,2.5,\n");
    QTest::newRow("tsv") << int(TReportFormat::Tsv)
                         << QByteArray("draw_date\tnumbers\tshare\tnote\n"
                                       "2024-01-05\t1,2,3\t0.123456789123\tsay \"hi\"\n"
                                       "2024-01-12\t\t2.5\t\n");
}

// Builds the table by hand, without a database, so only the formatting is under test. Each row's
// values line up with Columns by position. JSON is parsed rather than compared byte for byte,
// except for how it starts.
void TestReport::formats()
{
    QFETCH(int, format);
    QFETCH(QByteArray, expected);
    TReportTable table;
    table.Columns = {QStringLiteral("draw_date"), QStringLiteral("numbers"),
                     QStringLiteral("share"), QStringLiteral("note")};
    table.Rows.append(
        {QDate(2024, 1, 5), QStringLiteral("1,2,3"), 0.123456789123, QStringLiteral("say \"hi\"")});
    // The null QVariants in the second row must give empty fields in CSV and TSV, and JSON null
    // below.
    table.Rows.append({QDate(2024, 1, 12), QVariant(), 2.5, QVariant()});
    // The format travels through the data table as an int and is cast back here.
    QCOMPARE(TReport::Format(table, TReportFormat(format)), expected);

    // An array with one object per row, keyed by the column names.
    const QJsonArray json =
        QJsonDocument::fromJson(TReport::Format(table, TReportFormat::Json)).array();
    QCOMPARE(json.size(), 2);
    QCOMPARE(json.at(0)[QStringLiteral("draw_date")].toString(), QStringLiteral("2024-01-05"));
    // The share comes back as a JSON number, not as a string.
    QCOMPARE(json.at(0)[QStringLiteral("share")].toDouble(), 0.123456789123);
    // A null value stays JSON null rather than becoming an empty string.
    QVERIFY(json.at(1)[QStringLiteral("numbers")].isNull());
    // The columns keep their order.
    QVERIFY(TReport::Format(table, TReportFormat::Json)
                .startsWith("[\n  {\"draw_date\": \"2024-01-05\", \"numbers\": \"1,2,3\""));
}

// Runs the report for singles, chance, draws and timeline over January and holds its output
// against the queries the views use. The in-process connection is opened only between runs and is
// closed before the next run, because the report needs the file to itself.
void TestReport::printsWhatTheViewsShow()
{
    // The lottery is given by name here; the other slots give its id.
    const QStringList period = {QStringLiteral("--lottery"), QStringLiteral("Eurojackpot"),
                                QStringLiteral("--from"),    QStringLiteral("2024-01-01"),
                                QStringLiteral("--to"),      QStringLiteral("2024-01-31")};
    TRun singles = Report(Args(period + QStringList{QStringLiteral("singles")}));
    QCOMPARE(singles.ExitCode, 0);
    // Once the header is taken off, only data rows remain in lines.
    QList<QByteArray> lines = singles.Out.split('\n');
    QCOMPARE(lines.takeFirst(), QByteArray("number,frequency,expected,deviation,z"));
    QCOMPARE(lines.takeLast(), QByteArray()); // the last line ends too
    {
        // The same rows as the frequency view gets, in the same order.
        const QString connection = QStringLiteral("report-check");
        // Opened between report runs, so the lock this connection takes never meets a running
        // report.
        TDatabase::Open(connection, FDb->Path(), QString());
        TQuery query(connection);
        // Both ends of the period are passed as the start of their day.
        const QList<TNumberFrequency> view = FetchSingleNumberFrequency(
            query, kEurojackpot, QDate(2024, 1, 1).startOfDay(), QDate(2024, 1, 31).startOfDay());
        query.Close();
        TDatabase::Close(connection);
        QCOMPARE(lines.size(), view.size());
        // Three draws of 5 of 1-50: each number is expected 3 x 5/50 = 0.3 times, with a
        // variance of 3 x 0.1 x 0.9.
        for (int i = 0; i < view.size(); ++i) {
            // Worked case: number 2 is in all three draws, so frequency 3, deviation 2.7 and z =
            // 2.7 / sqrt(0.27) = 5.196..., each written with up to 12 significant digits as the
            // report writes them. The expected value stays the plain 0.3.
            const double deviation = view.at(i).Frequency - 0.3;
            QCOMPARE(lines.at(i), QStringLiteral("%1,%2,0.3,%3,%4")
                                      .arg(view.at(i).Numbers.at(0))
                                      .arg(view.at(i).Frequency)
                                      .arg(deviation, 0, 'g', 12)
                                      .arg(deviation / std::sqrt(0.27), 0, 'g', 12)
                                      .toUtf8());
        }
    }
    // The chance test gives one row per era. The era starts at the period's start, 2024-01-01, not
    // at the first draw on 5 January.
    const TRun chance = Report(Args(period + QStringList{QStringLiteral("chance")}));
    QCOMPARE(chance.ExitCode, 0);
    // value() is used rather than at(), so a missing line fails the comparison instead of
    // crashing.
    const QList<QByteArray> tests = chance.Out.split('\n');
    QCOMPARE(tests.value(0), QByteArray("era_from,draws,chi2,df,p"));
    QVERIFY2(tests.value(1).startsWith("2024-01-01,3,"), chance.Out.constData());
    // df is 49, one less than the 50 main numbers.
    QCOMPARE(tests.value(1).split(',').value(3), QByteArray("49"));

    {
        // Decimals stay decimals, and the names are the lower-case column names.
        const QString connection = QStringLiteral("report-check");
        TDatabase::Open(connection, FDb->Path(), QString());
        // Build is the in-process counterpart of a report run: a connection, lottery, period and
        // WHAT go in, and a TReportTable comes out.
        const TReportTable rhythm = TReport::Build(connection, kEurojackpot, QDate(2024, 1, 1),
                                                   QDate(2024, 1, 31), QStringLiteral("rhythm"));
        const TReportTable gaps = TReport::Build(connection, kEurojackpot, QDate(2024, 1, 1),
                                                 QDate(2024, 1, 31), QStringLiteral("extra-gaps"));
        TQuery query(connection);
        // The rhythm view's own query for main numbers, against which the uniformity column is
        // held.
        SelectNumberRythm(query, kEurojackpot, QDate(2024, 1, 1), QDate(2024, 1, 31),
                          QStringLiteral("main"));
        query.Open();
        const QList<TRow> rows = query.Rows();
        query.Close();
        TDatabase::Close(connection);
        QCOMPARE(rhythm.Columns,
                 QStringList({QStringLiteral("number"), QStringLiteral("cnt"),
                              QStringLiteral("avg_interval"), QStringLiteral("uniformity"),
                              QStringLiteral("expected_interval")}));
        QCOMPARE(rhythm.Rows.size(), rows.size());
        // Column 3 is uniformity. Comparing it as a double rather than as text shows it is not
        // rounded on its way into the table.
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rhythm.Rows.at(i).at(3).toDouble(),
                     rows.at(i).Double(QStringLiteral("uniformity")));
        QCOMPARE(gaps.Columns,
                 QStringList({QStringLiteral("number"), QStringLiteral("gap"),
                              QStringLiteral("last_draw_date"), QStringLiteral("p_chance")}));
        // 5 of 1-50: a number comes every 50 / 5 = 10 draws by chance.
        QCOMPARE(rhythm.Rows.at(0).at(4).toDouble(), 10.0);
        // Twelve rows is more than the four extra numbers the draws hold (1, 2, 3 and 12), so
        // extra numbers that were never drawn get a row too.
        QCOMPARE(gaps.Rows.size(), 12);
    }

    const TRun draws =
        Report(Args(period + QStringList{QStringLiteral("--format"), QStringLiteral("tsv"),
                                         QStringLiteral("draws")}));
    QCOMPARE(draws.ExitCode, 0);
    // The newest draw, 19 January, comes first.
    QVERIFY2(draws.Out.startsWith("draw_date\tmain_numbers\textra_numbers\n2024-01-19\t"),
             draws.Out.constData());
    // A header and three draws, each ending in a newline.
    QCOMPARE(draws.Out.count('\n'), 4);

    const TRun timeline =
        Report(Args(period + QStringList{QStringLiteral("--format"), QStringLiteral("json"),
                                         QStringLiteral("timeline"), QStringLiteral("9")}));
    QCOMPARE(timeline.ExitCode, 0);
    int hits = 0;
    const QJsonArray rows = QJsonDocument::fromJson(timeline.Out).array();
    for (const QJsonValue& row : rows)
        hits += row[QStringLiteral("hit")].toInt();
    // One row per draw of the period. Number 9 is only in the 12 January draw, so the hit column
    // sums to 1.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(hits, 1);
}

// The fingerprint is printed as 64 lower-case hex digits and a newline, and it equals
// TReport::Fingerprint computed in-process. Changing one number of one draw changes it, and
// putting the number back restores it exactly, so it follows the draws' values and not the edits
// made in between.
void TestReport::fingerprintFollowsEveryDraw()
{
    // The lottery is given by id here. No WHAT is passed, and the run still exits with 0.
    const QStringList args = {QStringLiteral("--lottery"),    QStringLiteral("2"),
                              QStringLiteral("--from"),       QStringLiteral("2024-01-01"),
                              QStringLiteral("--to"),         QStringLiteral("2024-01-31"),
                              QStringLiteral("--fingerprint")};
    const TRun before = Report(Args(args));
    QCOMPARE(before.ExitCode, 0);
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{64}\n$"))
                 .match(QString::fromLatin1(before.Out))
                 .hasMatch(),
             before.Out.constData());

    const QString connection = QStringLiteral("report-check");
    TDatabase::Open(connection, FDb->Path(), QString());
    // The newline is added because the program ends its line and the function does not.
    QCOMPARE(TReport::Fingerprint(connection, kEurojackpot, QDate(2024, 1, 1), QDate(2024, 1, 31))
                     .toLatin1() +
                 '\n',
             before.Out);
    // One number of one draw changed, and back.
    TQuery find(connection);
    // lottery_id = 2 must match kEurojackpot.
    find.SetSQL(QStringLiteral("SELECT id FROM draws WHERE lottery_id = 2 AND draw_date = "
                               "'2024-01-12'"));
    find.Open();
    // Only one draw of that lottery falls on that date, so row 0 is that draw.
    const int id = find.Rows().at(0).Int(QStringLiteral("id"));
    find.Close();
    // 50 becomes 49, a number this draw did not hold.
    UpdateDraw(connection, id, QDate(2024, 1, 12), QStringLiteral("1,2,3,9,49"),
               QStringLiteral("2,3"));
    const QString changed =
        TReport::Fingerprint(connection, kEurojackpot, QDate(2024, 1, 1), QDate(2024, 1, 31));
    UpdateDraw(connection, id, QDate(2024, 1, 12), QStringLiteral("1,2,3,9,50"),
               QStringLiteral("2,3"));
    const QString back =
        TReport::Fingerprint(connection, kEurojackpot, QDate(2024, 1, 1), QDate(2024, 1, 31));
    // A period without the draws of January.
    const QString other =
        TReport::Fingerprint(connection, kEurojackpot, QDate(2024, 2, 1), QDate(2024, 2, 29));
    TDatabase::Close(connection);
    QVERIFY(changed.toLatin1() + '\n' != before.Out);
    QCOMPARE(back.toLatin1() + '\n', before.Out);
    // The hash of nothing at all.
    QCOMPARE(other,
             QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
}

// Each row is an argument list that must be refused, plus a phrase its error message must contain.
// Dates must be yyyy-MM-dd and real days: 1.1.2024 fails by its form, 2024-02-30 by the calendar.
void TestReport::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("said");
    const QString l = QStringLiteral("--lottery");
    const QString f = QStringLiteral("--from");
    const QString t = QStringLiteral("--to");
    QTest::newRow("unknown lottery") << QStringList{l,
                                                    QStringLiteral("Nope"),
                                                    f,
                                                    QStringLiteral("2024-01-01"),
                                                    t,
                                                    QStringLiteral("2024-01-31"),
                                                    QStringLiteral("singles")}
                                     << QStringLiteral("There is no lottery \"Nope\"");
    QTest::newRow("bad date") << QStringList{l,
                                             QStringLiteral("2"),
                                             f,
                                             QStringLiteral("1.1.2024"),
                                             t,
                                             QStringLiteral("2024-01-31"),
                                             QStringLiteral("singles")}
                              << QStringLiteral("is not a date");
    QTest::newRow("no such day") << QStringList{l,
                                                QStringLiteral("2"),
                                                f,
                                                QStringLiteral("2024-02-30"),
                                                t,
                                                QStringLiteral("2024-03-31"),
                                                QStringLiteral("singles")}
                                 << QStringLiteral("is not a date");
    // The message names the start date, so a swapped period is visible in it.
    QTest::newRow("start after end") << QStringList{l,
                                                    QStringLiteral("2"),
                                                    f,
                                                    QStringLiteral("2024-02-01"),
                                                    t,
                                                    QStringLiteral("2024-01-31"),
                                                    QStringLiteral("singles")}
                                     << QStringLiteral("starts (2024-02-01) after it ends");
    QTest::newRow("unknown what") << QStringList{l,
                                                 QStringLiteral("2"),
                                                 f,
                                                 QStringLiteral("2024-01-01"),
                                                 t,
                                                 QStringLiteral("2024-01-31"),
                                                 QStringLiteral("quads")}
                                  << QStringLiteral("Unknown WHAT \"quads\"");
    // timeline is given without its NUMBER argument.
    QTest::newRow("timeline without number") << QStringList{l,
                                                            QStringLiteral("2"),
                                                            f,
                                                            QStringLiteral("2024-01-01"),
                                                            t,
                                                            QStringLiteral("2024-01-31"),
                                                            QStringLiteral("timeline")}
                                             << QStringLiteral("timeline needs one NUMBER");
    // Neither --from nor --to is given, and the message names --from.
    QTest::newRow("no period") << QStringList{l, QStringLiteral("2"), QStringLiteral("singles")}
                               << QStringLiteral("--from is missing");
    // --format comes before WHAT here, as in the successful runs.
    QTest::newRow("unknown format") << QStringList{l,
                                                   QStringLiteral("2"),
                                                   f,
                                                   QStringLiteral("2024-01-01"),
                                                   t,
                                                   QStringLiteral("2024-01-31"),
                                                   QStringLiteral("--format"),
                                                   QStringLiteral("xml"),
                                                   QStringLiteral("singles")}
                                    << QStringLiteral("Unknown format \"xml\"");
}

// A refusal exits with 2, explains itself on stderr and prints nothing to stdout, so no partial
// table is ever printed.
void TestReport::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(QString, said);
    const TRun run = Report(Args(args));
    QCOMPARE(run.ExitCode, 2);
    QVERIFY2(run.Err.contains(said), qPrintable(run.Err));
    QVERIFY(run.Out.isEmpty());
}

// The connection opened here holds the file while the report runs. If the report waited for the
// file, Report would hit its 60-second limit and return -1, which fails the comparison with 2. The
// connection is closed only after the run returns.
void TestReport::refusesADatabaseInUse()
{
    // A running program holds the file: the report says so instead of waiting or printing half.
    const QString connection = QStringLiteral("report-holder");
    TDatabase::Open(connection, FDb->Path(), QString());
    const TRun run =
        Report(Args({QStringLiteral("--lottery"), QStringLiteral("2"), QStringLiteral("--from"),
                     QStringLiteral("2024-01-01"), QStringLiteral("--to"),
                     QStringLiteral("2024-01-31"), QStringLiteral("singles")}));
    TDatabase::Close(connection);
    QCOMPARE(run.ExitCode, 2);
    QVERIFY2(run.Err.contains(QStringLiteral("cannot be opened")), qPrintable(run.Err));
    QVERIFY(run.Out.isEmpty());
}

// No widget is created, so a main without a GUI is enough.
QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
