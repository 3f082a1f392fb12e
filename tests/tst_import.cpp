// Importing draw results from CSV files, through the library and through drawscope-import.
#include "StatisticsCheck.h"
#include "TestDatabase.h"
#include "dmMain.h"
#include "uDatabase.h"
#include "uImport.h"
#include "uQuery.h"

#include <QProcess>
#include <QTest>

namespace {

const TLottery kEurojackpot(2, 2, "Eurojackpot", 5, 1, 50, 2, 1, 12, "EU");
const TLottery kLotto(1, 1, "Lotto 6aus49", 6, 1, 49, 1, 0, 9, "DE");

QString Describe(const QList<TImportRow>& ARows)
{
    QStringList parts;
    for (const TImportRow& r : ARows) {
        QStringList main, extra;
        for (int x : r.Main)
            main.append(QString::number(x));
        for (int x : r.Extra)
            extra.append(QString::number(x));
        parts.append(QStringLiteral("%1 %2 | %3")
                         .arg(r.Date.toString(Qt::ISODate), main.join(QLatin1Char(',')),
                              extra.join(QLatin1Char(','))));
    }
    return parts.join(QStringLiteral("; "));
}

QString WriteFile(const QTemporaryDir& ADir, const QString& AName, const QByteArray& AContent)
{
    const QString path = ADir.filePath(AName);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(AContent);
    return path;
}

int CountDraws(const QString& AConnection, int ALottery)
{
    TQuery q(AConnection);
    q.SetSQL("SELECT COUNT(*) AS n FROM draws WHERE lottery_id = :l");
    q.SetParam("l", ALottery);
    q.Open();
    return q.Rows().at(0).Int("n");
}

struct TRun
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};

TRun RunImporter(const QStringList& AArguments)
{
    QProcess process;
    process.start(QStringLiteral(DRAWSCOPE_IMPORTER), AArguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

class TestImport : public QObject
{
    Q_OBJECT

private slots:
    void readsTheUsualForms_data();
    void readsTheUsualForms();
    void rejectsInvalidRows_data();
    void rejectsInvalidRows();
    void storedDrawsAreNotDoubled();
    void nothingStoredWhileAnyRowIsInvalid();
    void dryRunStoresNothing();
    void findsTheLotteryByIdOrName();
    void commandLine_data();
    void commandLine();
    void shippedHistoryGivesTheStatisticsOfItsDraws();
};

void TestImport::readsTheUsualForms_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("rows");
    const QString two = "2025-03-07 5,12,23,34,45 | 3,9; 2025-03-14 1,2,3,4,50 | 12";
    QTest::newRow("comma, ISO dates, a header, one number per column")
        << QByteArray("date,n1,n2,n3,n4,n5,e1,e2\n2025-03-07,5,12,23,34,45,3,9\n2025-03-14,1,2,3,4,"
                      "50,12,\n")
        << "" << two;
    QTest::newRow("semicolon, German dates, no header, zero-padded")
        << QByteArray("07.03.2025;05;12;23;34;45;03;09\r\n14.03.2025;01;02;03;04;50;12\r\n") << ""
        << two;
    QTest::newRow("tab, US dates")
        << QByteArray("Date\tNumbers\n03/07/2025\t5\t12\t23\t34\t45\t3\t9\n03/14/"
                      "2025\t1\t2\t3\t4\t50\t12\t\n")
        << "" << two;
    QTest::newRow("the numbers in one column, blanks")
        << QByteArray("date;numbers\n2025-03-07;5 12 23 34 45 3 9\n2025-03-14;1 2 3 4 50 12\n")
        << "" << two;
    QTest::newRow("the numbers in one column, hyphens")
        << QByteArray("2025-03-07,5-12-23-34-45,3-9\n2025-03-14,1-2-3-4-50,12\n") << "" << two;
    QTest::newRow("the numbers in one quoted column, commas")
        << QByteArray("\"date\",\"numbers\"\n\"2025-03-07\",\"5,12,23,34,45,3,9\"\n2025-03-14,\"1, "
                      "2, 3, 4, 50, 12\"\n")
        << "" << two;
    QTest::newRow("blank lines and a byte order mark")
        << QByteArray("\xEF\xBB\xBF\n2025-03-07,5,12,23,34,45,3,9\n\n2025-03-14,1,2,3,4,50,12\n\n")
        << "" << two;
    QTest::newRow("a date format given")
        << QByteArray("03/07/2025;5;12;23;34;45;3;9\n03/14/2025;1;2;3;4;50;12\n") << "mm/dd/yyyy"
        << two;
    QTest::newRow("a draw without extra numbers")
        << QByteArray("2025-03-07,5,12,23,34,45,,\n") << ""
        << "2025-03-07 5,12,23,34,45 | ";
}

void TestImport::readsTheUsualForms()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, dateFormat);
    QFETCH(QString, rows);
    const TParsedFile parsed =
        TCsvDrawReader::Parse(QString::fromUtf8(csv), kEurojackpot, dateFormat);
    QVERIFY2(parsed.Problems.isEmpty(), qPrintable(parsed.Problems.value(0).Reason));
    QCOMPARE(Describe(parsed.Rows), rows);
}

void TestImport::rejectsInvalidRows_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a bad date") << QByteArray("2025-02-30,1,2,3,4,5,6,7")
                                << "\"2025-02-30\" is not a date";
    QTest::newRow("no date") << QByteArray("x,1,2,3,4,5,6,7") << "\"x\" is not a date";
    QTest::newRow("letters") << QByteArray("2025-03-01,1,2,a,4,5,6,7")
                             << "\"a\" is not a whole number";
    QTest::newRow("too few numbers") << QByteArray("2025-03-01,1,2,3,4,5") << "too few numbers";
    QTest::newRow("a missing main number")
        << QByteArray("2025-03-01,1,2,,4,5,6,7") << "main number 3 is missing";
    QTest::newRow("too many numbers")
        << QByteArray("2025-03-01,1,2,3,4,5,6,7,8") << "too many numbers";
    QTest::newRow("beyond the 32-bit range")
        << QByteArray("2025-03-01,1,2,3,4,5,99999999999,7") << "99999999999 is too large";
    QTest::newRow("outside the lottery's range")
        << QByteArray("2025-03-01,1,2,3,4,5,50,7") << "main number 50 is outside 1-49";
    QTest::newRow("a number twice")
        << QByteArray("2025-03-01,1,2,3,4,5,5,7") << "main number 5 appears twice";
    QTest::newRow("a negative number")
        << QByteArray("2025-03-01,-1,2,3,4,5,6,7") << "\"-1\" is not a whole number";
    QTest::newRow("a hyphen at the end")
        << QByteArray("2025-03-01,1-2-3-4-5-6-") << "\"1-2-3-4-5-6-\" is not";
}

void TestImport::rejectsInvalidRows()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, reason);
    const QByteArray csv = "date,n1,n2,n3,n4,n5,n6,sz\n2025-03-05,1,2,3,4,5,6,7\n" + row + "\n";
    const TParsedFile parsed = TCsvDrawReader::Parse(QString::fromUtf8(csv), kLotto);
    QCOMPARE(parsed.Read, 2);
    QCOMPARE(parsed.Rows.size(), 1);
    QCOMPARE(parsed.Problems.size(), 1);
    QCOMPARE(parsed.Problems.at(0).Line, 3);
    QVERIFY2(parsed.Problems.at(0).Reason.startsWith(reason),
             qPrintable(parsed.Problems.at(0).Reason));
}

void TestImport::storedDrawsAreNotDoubled()
{
    TTestDatabase db;
    QTemporaryDir dir;
    const QString file = WriteFile(dir, "a.csv",
                                   "2025-03-07,5,12,23,34,45,3,9\n2025-03-07,45,34,23,12,5,9,3\n"
                                   "2025-03-14,1,2,3,4,50,12,\n");
    TImportResult first =
        TDrawImporter::Import(db.ConnectionName(), kEurojackpot, file, {}, false, false);
    QCOMPARE(first.Added, 2);
    QCOMPARE(first.Duplicates, 1); // the same draw twice in the file, in another order
    QVERIFY(first.Stored);
    TImportResult second =
        TDrawImporter::Import(db.ConnectionName(), kEurojackpot, file, {}, false, false);
    QCOMPARE(second.Added, 0);
    QCOMPARE(second.Duplicates, 3);
    QCOMPARE(CountDraws(db.ConnectionName(), 2), 2);
    // The same numbers on another date are another draw.
    const QString other = WriteFile(dir, "b.csv", "2025-03-21,5,12,23,34,45,3,9\n");
    QCOMPARE(
        TDrawImporter::Import(db.ConnectionName(), kEurojackpot, other, {}, false, false).Added, 1);
}

void TestImport::nothingStoredWhileAnyRowIsInvalid()
{
    TTestDatabase db;
    QTemporaryDir dir;
    const QString file = WriteFile(dir, "a.csv",
                                   "2025-03-07,5,12,23,34,45,3,9\n2025-03-14,1,2,x,4,50,12,\n"
                                   "2025-03-21,1,2,3,4,50,12,\n");
    TImportResult refused =
        TDrawImporter::Import(db.ConnectionName(), kEurojackpot, file, {}, false, false);
    QCOMPARE(refused.Rejected, 1);
    QVERIFY(!refused.Stored);
    QCOMPARE(CountDraws(db.ConnectionName(), 2), 0);
    TImportResult skipped =
        TDrawImporter::Import(db.ConnectionName(), kEurojackpot, file, {}, true, false);
    QCOMPARE(skipped.Added, 2);
    QCOMPARE(skipped.Rejected, 1);
    QCOMPARE(skipped.Problems.at(0).Line, 2);
    QCOMPARE(CountDraws(db.ConnectionName(), 2), 2);
    // The derived rows are in step with what was stored.
    TDM dm(db.Folder(), {});
    dm.SetPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    int total = 0;
    for (const TNumberFrequency& f : dm.GetSingleNumberFrequency(2))
        total += f.Frequency;
    QCOMPARE(total, 10);
}

void TestImport::dryRunStoresNothing()
{
    TTestDatabase db;
    QTemporaryDir dir;
    const QString file =
        WriteFile(dir, "a.csv", "2025-03-07,5,12,23,34,45,3,9\n2025-03-14,1,2,3,4,50,12,\n");
    TImportResult result =
        TDrawImporter::Import(db.ConnectionName(), kEurojackpot, file, {}, false, true);
    QCOMPARE(result.Added, 2);
    QVERIFY(!result.Stored);
    QCOMPARE(CountDraws(db.ConnectionName(), 2), 0);
}

void TestImport::findsTheLotteryByIdOrName()
{
    TTestDatabase db;
    QCOMPARE(TDrawImporter::FindLottery(db.ConnectionName(), "2")->LotteryName(),
             QStringLiteral("Eurojackpot"));
    QCOMPARE(TDrawImporter::FindLottery(db.ConnectionName(), "lotto 6AUS49")->ID(), 1);
    QCOMPARE(TDrawImporter::FindLottery(db.ConnectionName(), "Lotto (GB)")->LotteryName(),
             QStringLiteral("Lotto"));
    QCOMPARE(TDrawImporter::FindLottery(db.ConnectionName(), "Гослото 6 из 45")->ExtraCount(), 0);
    QVERIFY(!TDrawImporter::FindLottery(db.ConnectionName(), "Keno").has_value());
    QVERIFY(!TDrawImporter::FindLottery(db.ConnectionName(), "99").has_value());
}

void TestImport::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments"); // FILE stands for the CSV file, DB for the database
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("output");
    QTest::newRow("a good file") << QStringList{"--lottery", "Eurojackpot", "--database", "DB",
                                                "FILE"}
                                 << 0 << 2 << "2 added, 0 skipped as already stored, 1 rejected";
    QTest::newRow("help") << QStringList{"--help"} << 0 << 0 << "--skip-invalid";
    QTest::newRow("an unknown lottery")
        << QStringList{"--lottery", "Keno", "--database", "DB", "FILE"} << 2 << 0
        << "There is no lottery \"Keno\".";
    QTest::newRow("a missing file")
        << QStringList{"--lottery", "2", "--database", "DB", "/nonexistent.csv"} << 2 << 0
        << "There is no file /nonexistent.csv.";
    QTest::newRow("no lottery") << QStringList{"--database", "DB", "FILE"} << 2 << 0 << "Usage:";
    QTest::newRow("an unknown date format")
        << QStringList{"--lottery", "2", "--date-format", "yy", "--database", "DB", "FILE"} << 2
        << 0 << "Unknown date format";
    QTest::newRow("a missing database")
        << QStringList{"--lottery", "2", "--database", "/nonexistent/X.FDB", "FILE"} << 2 << 0
        << "Error: ";
}

void TestImport::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(int, stored);
    QFETCH(QString, output);
    TTestDatabase db;
    QTemporaryDir dir;
    const QString file = WriteFile(dir, "draws.csv",
                                   "date;numbers\n2025-03-07;5 12 23 34 45;3 9\n"
                                   "2025-03-14;1 2 3 4 50;12\n2025-03-21;1 2 3\n");
    for (QString& a : arguments) {
        if (a == QLatin1String("FILE"))
            a = file;
        else if (a == QLatin1String("DB"))
            a = db.Path();
    }
    if (QTest::currentDataTag() == QLatin1String("a good file"))
        arguments.insert(0, "--skip-invalid");
    // The importer opens the file itself: this process lets it go first.
    TDatabase::Close(db.ConnectionName());
    const TRun run = RunImporter(arguments);
    QCOMPARE(run.ExitCode, exitCode);
    QVERIFY2((run.Out + run.Err).contains(output), qPrintable(run.Out + run.Err));
    TDatabase::Open(db.ConnectionName(), db.Path(), QString());
    QCOMPARE(CountDraws(db.ConnectionName(), 2), stored);
}

void TestImport::shippedHistoryGivesTheStatisticsOfItsDraws()
{
    TTestDatabase db;
    TDatabase::Close(db.ConnectionName());
    const TRun run = RunImporter({"--lottery", "Lotto 6aus49", "--database", db.Path(),
                                  QStringLiteral(DRAWSCOPE_HISTORY_DIR "/lotto-6aus49.csv")});
    QCOMPARE(run.ExitCode, 0);
    QVERIFY2(run.Out.contains("5031 rows read, 5031 added"), qPrintable(run.Out));
    TDatabase::Open(db.ConnectionName(), db.Path(), QString());
    QCOMPARE(CountDraws(db.ConnectionName(), 1), 5031);
    CompareAllStatistics(db.ConnectionName(), 1, QDate(2025, 1, 1), QDate(2025, 12, 31));
    CompareAllStatistics(db.ConnectionName(), 1, QDate(1955, 1, 1), QDate(1960, 6, 30));
}

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
