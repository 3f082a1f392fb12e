// Importing draw results from CSV files, through the library and through drawscope-import.
#include "StatisticsCheck.h"
#include "TestDatabase.h"
#include "dmMain.h"
#include "uDatabase.h"
#include "uDrawCheck.h"
#include "uImport.h"
#include "uLotteryRulesRepo.h"
#include "uQuery.h"

#include <QProcess>
#include <QTest>

namespace {

// Five main numbers from 1 to 50 and up to two extra numbers from 1 to 12. The expected messages
// below quote these ranges, for example 51 outside 1-50 and an extra of 13 out of range.
const TLottery kEurojackpot(2, 2, "Eurojackpot", 5, 1, 50, 2, 1, 12, "EU");
// Six main numbers from 1 to 49 and at most one extra from 0 to 9, as the messages in
// rejectsInvalidRows state.
const TLottery kLotto(1, 1, "Lotto 6aus49", 6, 1, 49, 1, 0, 9, "DE");

// Turns parsed rows into one string that can be compared: the ISO date, the main numbers, a bar
// and the extras, with rows joined by '; '. A row without extras ends in '| ', for example
// '2025-03-07 5,12,23,34,45 | '.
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

// The bytes are written unchanged, so encodings, byte order marks and line breaks reach the reader
// exactly as given.
QString WriteFile(const QTemporaryDir& ADir, const QString& AName, const QByteArray& AContent)
{
    const QString path = ADir.filePath(AName);
    QFile f(path);
    // qFatal aborts the whole test run rather than failing a single test.
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(AContent);
    return path;
}

// The number of stored draws of one lottery, bound through :l. COUNT always returns one row, so
// at(0) exists.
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
    // -1 is kept when the importer does not finish, and it matches none of the expected exit
    // codes.
    int ExitCode = -1;
    QString Out;
    QString Err;
};

TRun RunImporter(const QStringList& AArguments)
{
    QProcess process;
    process.start(QStringLiteral(DRAWSCOPE_IMPORTER), AArguments);
    // Waits up to two minutes. On a timeout or a failed start, the default TRun with empty output
    // is returned.
    if (!process.waitForFinished(120000))
        return {};
    // Both streams are kept, since the summary goes to standard output and errors and conflicts go
    // to standard error.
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
    void aFirstRowIsAHeaderOnlyWithoutNumbers_data();
    void aFirstRowIsAHeaderOnlyWithoutNumbers();
    void decodesByTheByteOrderMark_data();
    void decodesByTheByteOrderMark();
    void aListLongerThanTheDatabaseKeepsIsRefused();
    void theCheckOfADraw_data();
    void theCheckOfADraw();
    void visibleShowsWhatCannotBeSeen_data();
    void visibleShowsWhatCannotBeSeen();
    void storedDrawsAreNotDoubled();
    void nothingStoredWhileAnyRowIsInvalid();
    void dryRunStoresNothing();
    void findsTheLotteryByIdOrName();
    void commandLine_data();
    void commandLine();
    void shippedHistoryGivesTheStatisticsOfItsDraws();
    void readsTheColumnsNamed_data();
    void readsTheColumnsNamed();
    void refusesAWrongColumnList_data();
    void refusesAWrongColumnList();
    void checksEachRowAgainstTheRulesOfItsDate_data();
    void checksEachRowAgainstTheRulesOfItsDate();
    void conflictsAreReportedAndNeverStored_data();
    void conflictsAreReportedAndNeverStored();
    void rowsOutOfOrderAreStoredByDate();
    void importsARealResultsFileAsItComes();
    void anyOrderOfTheRowsGivesTheSameDatabase_data();
    void anyOrderOfTheRowsGivesTheSameDatabase();
    void aFailingBatchKeepsTheBatchesBefore();
    void theFileIsReadLineByLine_data();
    void theFileIsReadLineByLine();
};

void TestImport::readsTheUsualForms_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("rows");
    // The expected result for every form. The second draw has only one extra, so some forms give
    // its row an empty last field or one field fewer.
    const QString two = "2025-03-07 5,12,23,34,45 | 3,9; 2025-03-14 1,2,3,4,50 | 12";
    // The first line holds no numbers, so it is taken as a header and is neither a row nor a
    // problem.
    QTest::newRow("comma, ISO dates, a header, one number per column")
        << QByteArray("date,n1,n2,n3,n4,n5,e1,e2\n2025-03-07,5,12,23,34,45,3,9\n2025-03-14,1,2,3,4,"
                      "50,12,\n")
        << "" << two;
    // CRLF line ends and zero-padded numbers, so 05 reads as 5; day.month.year with dots needs no
    // format.
    QTest::newRow("semicolon, German dates, no header, zero-padded")
        << QByteArray("07.03.2025;05;12;23;34;45;03;09\r\n14.03.2025;01;02;03;04;50;12\r\n") << ""
        << two;
    // Without a format, slashes are read month first, so 03/07/2025 is 7 March.
    QTest::newRow("tab, US dates")
        << QByteArray("Date\tNumbers\n03/07/2025\t5\t12\t23\t34\t45\t3\t9\n03/14/"
                      "2025\t1\t2\t3\t4\t50\t12\t\n")
        << "" << two;
    // Main and extra numbers share one field. The first five, the lottery's main count, are main
    // and the rest, 3 and 9, are the extras.
    QTest::newRow("the numbers in one column, blanks")
        << QByteArray("date;numbers\n2025-03-07;5 12 23 34 45 3 9\n2025-03-14;1 2 3 4 50 12\n")
        << "" << two;
    // Hyphens separate the numbers, while the main and extra groups stay in separate columns.
    QTest::newRow("the numbers in one column, hyphens")
        << QByteArray("2025-03-07,5-12-23-34-45,3-9\n2025-03-14,1-2-3-4-50,12\n") << "" << two;
    // Quoted fields keep their inner commas, and blanks after those commas are allowed.
    QTest::newRow("the numbers in one quoted column, commas")
        << QByteArray("\"date\",\"numbers\"\n\"2025-03-07\",\"5,12,23,34,45,3,9\"\n2025-03-14,\"1, "
                      "2, 3, 4, 50, 12\"\n")
        << "" << two;
    // A UTF-8 byte order mark and empty lines are passed over without problems and without
    // shifting the rows.
    QTest::newRow("blank lines and a byte order mark")
        << QByteArray("\xEF\xBB\xBF\n2025-03-07,5,12,23,34,45,3,9\n\n2025-03-14,1,2,3,4,50,12\n\n")
        << "" << two;
    // An explicit month-first format gives the same result as the recognised US form.
    QTest::newRow("a date format given")
        << QByteArray("03/07/2025;5;12;23;34;45;3;9\n03/14/2025;1;2;3;4;50;12\n") << "mm/dd/yyyy"
        << two;
    QTest::newRow("the numbers in one column, vertical bars")
        << QByteArray("2025-03-07,5|12|23|34|45,3|9\n2025-03-14,1|2|3|4|50,12\n") << "" << two;
    // Dates written out, with an ordinal suffix and with or without a weekday. The first line has
    // no number fields, so it is a header.
    QTest::newRow("dates written out, with and without weekday")
        << QByteArray("Dates,V2,V3,V4,V5,V6,V7,V8\nFriday 7th March 2025,5,12,23,34,45,3,9\n"
                      "14 Mar 2025,1,2,3,4,50,12,\n")
        << "" << two;
    // With the format d month yyyy, abbreviated names, any letter case and ordinals such as 14TH
    // are read.
    QTest::newRow("dates written out, format given")
        << QByteArray("Fri 7th Mar 2025,5,12,23,34,45,3,9\nfriday 14TH march 2025,1,2,3,4,50,12\n")
        << "d month yyyy" << two;
    // Day-first order only with this format: 7/3/2025 under dd/mm/yyyy is 7 March, and one-digit
    // parts are accepted.
    QTest::newRow("British dates without leading zeros")
        << QByteArray("7/3/2025,5,12,23,34,45,3,9\n14/03/2025,1,2,3,4,50,12\n") << "dd/mm/yyyy"
        << two;
    QTest::newRow("US dates without leading zeros")
        << QByteArray("3/7/2025,5,12,23,34,45,3,9\n3/14/2025,1,2,3,4,50,12\n") << "" << two;
    // Empty extra fields give a row with no extra numbers, which is valid.
    QTest::newRow("a draw without extra numbers")
        << QByteArray("2025-03-07,5,12,23,34,45,,\n") << ""
        << "2025-03-07 5,12,23,34,45 | ";
}

void TestImport::readsTheUsualForms()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, dateFormat);
    QFETCH(QString, rows);
    // Parse takes text that is already decoded; an empty format leaves the date form to be
    // recognised from each field.
    const TParsedFile parsed =
        TCsvDrawReader::Parse(QString::fromUtf8(csv), kEurojackpot, dateFormat);
    // value(0) gives an empty problem when there is none, so the reason printed only matters on
    // failure.
    QVERIFY2(parsed.Problems.isEmpty(), qPrintable(parsed.Problems.value(0).Reason));
    QCOMPARE(Describe(parsed.Rows), rows);
}

void TestImport::rejectsInvalidRows_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("reason"); // the whole message, after "file:line: "
    // Checked against kLotto. The forms listed in each date message are the ones tried when no
    // format is given.
    QTest::newRow("a bad date") << QByteArray("2025-02-30,1,2,3,4,5,6,7")
                                << "date: \"2025-02-30\" is not a date (yyyy-mm-dd, dd.mm.yyyy, "
                                   "mm/dd/yyyy, d month yyyy)";
    QTest::newRow("no date")
        << QByteArray("x,1,2,3,4,5,6,7")
        << "date: \"x\" is not a date (yyyy-mm-dd, dd.mm.yyyy, mm/dd/yyyy, d month yyyy)";
    // The explicit length 25 keeps the NUL byte and the text after it, where the literal alone
    // would stop at the NUL; the message shows it as \x00.
    QTest::newRow("a NUL byte in the date") << QByteArray("2025-03\0-01,1,2,3,4,5,6,7", 25)
                                            << "date: \"2025-03\\x00-01\" is not a date "
                                               "(yyyy-mm-dd, dd.mm.yyyy, mm/dd/yyyy, d month yyyy)";
    // Dates are kept to the years 100 to 9999, so 0099-12-31 is the last day refused.
    QTest::newRow("a date before the first day that can be shown")
        << QByteArray("0001-01-01,1,2,3,4,5,6,7")
        << "date: 0001-01-01 lies outside 0100-01-01 to 9999-12-31, the days Drawscope can show";
    QTest::newRow("the day before the first")
        << QByteArray("0099-12-31,1,2,3,4,5,6,7")
        << "date: 0099-12-31 lies outside 0100-01-01 to 9999-12-31, the days Drawscope can show";
    // 1 March 2025 is a Saturday, so the weekday makes the whole date unreadable.
    QTest::newRow("a weekday that is not the date's")
        << QByteArray("Friday 1st March 2025,1,2,3,4,5,6,7")
        << "date: \"Friday 1st March 2025\" is not a date (yyyy-mm-dd, dd.mm.yyyy, mm/dd/yyyy, d "
           "month yyyy)";
    // Mai is not read as a month name, so the date fails as a whole.
    QTest::newRow("a month that is no month")
        << QByteArray("1 Mai 2025,1,2,3,4,5,6,7")
        << "date: \"1 Mai 2025\" is not a date (yyyy-mm-dd, dd.mm.yyyy, mm/dd/yyyy, d month "
           "yyyy)";
    // Without a format, slashes are read month first, and 29 is no month.
    QTest::newRow("a British date read as a US one")
        << QByteArray("29/01/2025,1,2,3,4,5,6,7")
        << "date: \"29/01/2025\" is not a date (yyyy-mm-dd, dd.mm.yyyy, mm/dd/yyyy, d month "
           "yyyy)";
    QTest::newRow("letters") << QByteArray("2025-03-01,1,2,a,4,5,6,7")
                             << "main number 3: \"a\" is not a whole number";
    // A control character inside a number is named as the cause, in the \xNN form.
    QTest::newRow("a NUL byte in a number")
        << QByteArray("2025-03-01,1,2,3\0,4,5,6,7", 25)
        << "main number 3: \"3\\x00\" is not a whole number (\\x00 is a control character)";
    QTest::newRow("a control character")
        << QByteArray("2025-03-01,1,2,3,4,5\x01,6,7")
        << "main number 5: \"5\\x01\" is not a whole number (\\x01 is a control character)";
    // Digits outside ASCII 0-9 are refused and shown by their code point, such as U+FF11 for the
    // full-width one.
    QTest::newRow("a full-width digit")
        << QByteArray("2025-03-01,1,2,3,4,5,6,\xEF\xBC\x91")
        << "extra number 1: \"U+FF11\" is not a whole number (U+FF11 is not one of the digits "
           "0-9)";
    QTest::newRow("an Arabic-Indic digit")
        << QByteArray("2025-03-01,1,2,3,4,5,\xD9\xA3,7")
        << "main number 6: \"U+0663\" is not a whole number (U+0663 is not one of the digits "
           "0-9)";
    // A no-break space does not split a number. It stays inside the field and is shown as U+00A0.
    QTest::newRow("a no-break space inside")
        << QByteArray("2025-03-01,1,2,3,4,5,6,1\xC2\xA0"
                      "0")
        << "extra number 1: \"1U+00A00\" is not a whole number (U+00A0 is not a digit)";
    // All six main numbers are needed before any extra, so five fields are too few.
    QTest::newRow("too few numbers")
        << QByteArray("2025-03-01,1,2,3,4,5") << "too few numbers: 5 main numbers, 6 needed";
    QTest::newRow("a missing main number")
        << QByteArray("2025-03-01,1,2,,4,5,6,7") << "main number 3 is missing";
    // Eight numbers are six main and two extra, one more extra than the lottery allows.
    QTest::newRow("too many numbers") << QByteArray("2025-03-01,1,2,3,4,5,6,7,8")
                                      << "too many numbers: 2 extra numbers, at most 1";
    // More than fits a 32-bit int, so it is reported as too large rather than as unreadable.
    QTest::newRow("beyond the 32-bit range") << QByteArray("2025-03-01,1,2,3,4,5,99999999999,7")
                                             << "main number 6: 99999999999 is too large";
    QTest::newRow("outside the lottery's range")
        << QByteArray("2025-03-01,1,2,3,4,5,50,7") << "main number 6: 50 is outside 1-49";
    QTest::newRow("an extra number outside its range")
        << QByteArray("2025-03-01,1,2,3,4,5,6,10") << "extra number 1: 10 is outside 0-9";
    // A duplicate is reported at its second place, naming the first: positions 6 and 5.
    QTest::newRow("a number twice") << QByteArray("2025-03-01,1,2,3,4,5,5,7")
                                    << "main number 6: 5 appears twice (also main number 5)";
    // A plus sign is refused outright. A leading minus is taken as a hyphen separator at the start
    // of the field, so the next case reports the whole numbers field.
    QTest::newRow("a sign") << QByteArray("2025-03-01,+1,2,3,4,5,6,7")
                            << "main number 1: \"+1\" is not a whole number (the numbers of a "
                               "draw have no sign)";
    QTest::newRow("a negative number") << QByteArray("2025-03-01,-1,2,3,4,5,6,7")
                                       << "numbers: \"-1\" begins or ends with a hyphen";
    QTest::newRow("a hyphen at the end")
        << QByteArray("2025-03-01,1-2-3-4-5-6-")
        << "numbers: \"1-2-3-4-5-6-\" begins or ends with a hyphen";
    // A 60-character field is quoted cut to its first 40 characters, followed by '...'.
    QTest::newRow("a long field is cut")
        << QByteArray("2025-03-01,1,2,3,4,5,6,") + QByteArray(60, 'x')
        << "extra number 1: \"" + QString(40, QLatin1Char('x')) + "...\" is not a whole number";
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
    // Reason holds the text without the file and line prefix.
    QCOMPARE(parsed.Problems.at(0).Reason, reason);
}

void TestImport::aFirstRowIsAHeaderOnlyWithoutNumbers_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<bool>("header");
    QTest::newRow("names of columns") << QByteArray("date,n1,n2,n3,n4,n5,e1,e2") << true;
    QTest::newRow("names in German") << QByteArray("Datum,Zahl 1,Zahl 2") << true;
    QTest::newRow("quoted names") << QByteArray("\"Date\",\"Numbers\"") << true;
    QTest::newRow("a bad date before numbers") << QByteArray("2026-02-30,1,2,3,4,5,1,2") << false;
    QTest::newRow("a bad date alone") << QByteArray("2026-02-30,,") << false;
    QTest::newRow("a word before numbers") << QByteArray("Ziehung,1,2,3,4,5,1,2") << false;
    QTest::newRow("numbers in one column") << QByteArray("x,1 2 3 4 5,1 2") << false;
    QTest::newRow("a full-width digit") << QByteArray("date,\xEF\xBC\x91") << false;
}

void TestImport::aFirstRowIsAHeaderOnlyWithoutNumbers()
{
    QFETCH(QByteArray, first);
    QFETCH(bool, header);
    const TParsedFile parsed = TCsvDrawReader::Parse(
        QString::fromUtf8(first + "\n2025-03-07,5,12,23,34,45,3,9\n"), kEurojackpot);
    QCOMPARE(parsed.Rows.size(), 1);
    QCOMPARE(parsed.Read, header ? 1 : 2);
    QCOMPARE(parsed.Problems.size(), header ? 0 : 1);
    if (!header)
        QCOMPARE(parsed.Problems.at(0).Line, 1);
}

void TestImport::decodesByTheByteOrderMark_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text"); // empty: refused
    const QString text = QStringLiteral("2025-03-07,5,12,23,34,45,3,9\n");
    // UTF-16 bytes are built by hand from the ASCII text. Each character becomes two bytes, low
    // byte first after FF FE and high byte first after FE FF.
    QByteArray le("\xFF\xFE", 2);
    QByteArray be("\xFE\xFF", 2);
    for (const QChar c : text) {
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    QTest::newRow("UTF-8") << text.toUtf8() << text;
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << text;
    QTest::newRow("UTF-16, little-endian") << le << text;
    QTest::newRow("UTF-16, big-endian") << be << text;
    // Without the two mark bytes the same UTF-16 data must be refused rather than read as text
    // full of NULs.
    QTest::newRow("UTF-16 without its mark") << le.mid(2) << QString();
    // A single NUL among ASCII bytes does not make the data UTF-16. It decodes as three
    // characters: 1, NUL and 2.
    QTest::newRow("one NUL byte is a character")
        << QByteArray("1\0002", 3) << QStringLiteral("1") + QChar(0) + "2";
}

void TestImport::decodesByTheByteOrderMark()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    // Decode must throw EDrawscopeError naming the file; returning normally fails the test.
    if (text.isEmpty()) {
        try {
            TCsvDrawReader::Decode(data, "f.csv");
            QFAIL("UTF-16 without a byte order mark was read");
        } catch (const EDrawscopeError& e) {
            QVERIFY2(e.Message().contains("f.csv looks like UTF-16 text without a byte order mark"),
                     qPrintable(e.Message()));
        }
        return;
    }
    QCOMPARE(TCsvDrawReader::Decode(data, "f.csv"), text);
    // The decoded text must also parse, giving rows only for the draw line and none for the NUL
    // case.
    QCOMPARE(
        Describe(TCsvDrawReader::Parse(TCsvDrawReader::Decode(data, "f.csv"), kEurojackpot).Rows)
                .size() > 0,
        text.startsWith("2025"));
}

void TestImport::aListLongerThanTheDatabaseKeepsIsRefused()
{
    // 100 numbers of ten digits make 1099 characters, over the column's 1000.
    const TLottery wide(9, 1, "Wide", 100, 1, 2000000000, 0, 0, 0, "XX");
    QByteArray row("2025-03-01");
    for (int i = 0; i < 100; ++i)
        row += "," + QByteArray::number(1000000000 + i);
    const TParsedFile parsed = TCsvDrawReader::Parse(QString::fromLatin1(row), wide);
    QCOMPARE(parsed.Problems.size(), 1);
    QCOMPARE(parsed.Problems.at(0).Reason,
             QStringLiteral("main numbers: together 1099 characters, more than the 1000 that the "
                            "database keeps"));
}

void TestImport::theCheckOfADraw_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QList<int>>("main");
    QTest::addColumn<QList<int>>("extra");
    QTest::addColumn<int>("reason"); // -1: sound
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    // Checked against kEurojackpot. index is the 0-based place of the offending number and stays
    // -1 for problems of the whole list or the date; a sound draw has kind 0 and index -1.
    const QDate day(2025, 3, 7);
    const QList<int> main{5, 12, 23, 34, 45};
    const int none = -1;
    const int mainKind = int(TNumberKind::Main);
    const int extraKind = int(TNumberKind::Extra);
    QTest::newRow("sound") << day << main << QList<int>{3, 9} << none << 0 << -1;
    QTest::newRow("without extra numbers") << day << main << QList<int>{} << none << 0 << -1;
    // Years 100 and 9999 are the limits and are accepted. The day before 100-01-01 and an invalid
    // QDate are both DateOutOfRange with the main kind.
    QTest::newRow("the first day") << QDate(100, 1, 1) << main << QList<int>{} << none << 0 << -1;
    QTest::newRow("the last day") << QDate(9999, 12, 31) << main << QList<int>{} << none << 0 << -1;
    QTest::newRow("before the first day") << QDate(99, 12, 31) << main << QList<int>{}
                                          << int(TDrawProblem::DateOutOfRange) << mainKind << -1;
    QTest::newRow("no date") << QDate() << main << QList<int>{} << int(TDrawProblem::DateOutOfRange)
                             << mainKind << -1;
    QTest::newRow("too few") << day << QList<int>{1, 2} << QList<int>{} << int(TDrawProblem::TooFew)
                             << mainKind << -1;
    QTest::newRow("too many extra")
        << day << main << QList<int>{1, 2, 3} << int(TDrawProblem::TooMany) << extraKind << -1;
    // 0 is below 1 at index 2. In the extras {12, 13}, the 13 at index 1 is over 12.
    QTest::newRow("below the range") << day << QList<int>{1, 2, 0, 4, 5} << QList<int>{}
                                     << int(TDrawProblem::OutOfRange) << mainKind << 2;
    QTest::newRow("an extra above its range")
        << day << main << QList<int>{12, 13} << int(TDrawProblem::OutOfRange) << extraKind << 1;
    // 7 appears at index 0 and again at index 3, and the second occurrence is the one reported.
    QTest::newRow("twice") << day << QList<int>{7, 2, 3, 7, 5} << QList<int>{}
                           << int(TDrawProblem::Twice) << mainKind << 3;
    // The main and extra lists are checked apart, so 5 may be in both.
    QTest::newRow("the same number as main and extra is sound")
        << day << main << QList<int>{5} << none << 0 << -1;
}

void TestImport::theCheckOfADraw()
{
    QFETCH(QDate, date);
    QFETCH(QList<int>, main);
    QFETCH(QList<int>, extra);
    QFETCH(int, reason);
    QFETCH(int, kind);
    QFETCH(int, index);
    const std::optional<TDrawProblem> problem = TDrawCheck::Check(kEurojackpot, date, main, extra);
    // A problem is expected exactly when reason is not -1; kind and index are compared only then.
    QCOMPARE(problem.has_value(), reason != -1);
    if (!problem)
        return;
    QCOMPARE(int(problem->Reason), reason);
    QCOMPARE(int(problem->Kind), kind);
    QCOMPARE(problem->Index, index);
}

void TestImport::visibleShowsWhatCannotBeSeen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // Control characters such as NUL, tab and DEL become \xNN in lower-case hex. Digits outside
    // ASCII, the byte order mark and lone surrogates become U+XXXX, the forms the import messages
    // show.
    QTest::newRow("plain") << "12 a-b"
                           << "12 a-b";
    QTest::newRow("NUL and tab") << QStringLiteral("1\0002\t") << "1\\x002\\x09";
    QTest::newRow("delete") << QString::fromUtf16(u"\u007F") << "\\x7f";
    QTest::newRow("letters of other scripts stay") << "Ziehungsdatum Дата ü"
                                                   << "Ziehungsdatum Дата ü";
    QTest::newRow("a full-width digit") << QString::fromUtf16(u"\uFF11") << "U+FF11";
    QTest::newRow("an Arabic-Indic digit") << QString::fromUtf16(u"\u0663") << "U+0663";
    QTest::newRow("a byte order mark") << QChar(0xFEFF) + QStringLiteral("7") << "U+FEFF7";
    QTest::newRow("a character beyond 16 bits")
        << QString::fromUtf16(u"\U0001D7D9") << "U+1D7D9"; // a mathematical digit one
    // A surrogate pair that forms a symbol is kept whole, while a digit beyond 16 bits is named by
    // its full code point.
    QTest::newRow("a symbol beyond 16 bits stays")
        << QString::fromUtf16(u"\U0001F600") << QString::fromUtf16(u"\U0001F600");
    QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) << "U+D800";
}

void TestImport::visibleShowsWhatCannotBeSeen()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(TDrawCheck::Visible(text), shown);
}

void TestImport::storedDrawsAreNotDoubled()
{
    TTestDatabase db;
    QTemporaryDir dir;
    // Row 2 is the draw of row 1 with its main and extra numbers in another order.
    const QString file = WriteFile(dir, "a.csv",
                                   "2025-03-07,5,12,23,34,45,3,9\n2025-03-07,45,34,23,12,5,9,3\n"
                                   "2025-03-14,1,2,3,4,50,12,\n");
    // The fifth argument false refuses the whole file if any row is invalid, and the sixth false
    // stores the rows; the next two tests set each one to true.
    TImportResult first =
        TDrawImporter::Import(db.ConnectionName(), kEurojackpot, file, {}, false, false);
    QCOMPARE(first.Added, 2);
    QCOMPARE(first.Duplicates, 1); // the same draw twice in the file, in another order
    QVERIFY(first.Stored);
    TImportResult second =
        TDrawImporter::Import(db.ConnectionName(), kEurojackpot, file, {}, false, false);
    // On the second run every row of the file is already stored: three duplicates, nothing added,
    // still two draws.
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
    // Row 2 holds the letter x. Without skipping, the whole file is refused and none of the rows
    // is stored.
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
    // Two stored draws of five main numbers each add up to 10 across the single-number frequencies
    // of March.
    QCOMPARE(total, 10);
}

void TestImport::dryRunStoresNothing()
{
    TTestDatabase db;
    QTemporaryDir dir;
    const QString file =
        WriteFile(dir, "a.csv", "2025-03-07,5,12,23,34,45,3,9\n2025-03-14,1,2,3,4,50,12,\n");
    // The sixth argument true makes a dry run. Added still counts the 2 rows that would go in,
    // Stored is false and the table stays empty.
    TImportResult result =
        TDrawImporter::Import(db.ConnectionName(), kEurojackpot, file, {}, false, true);
    QCOMPARE(result.Added, 2);
    QVERIFY(!result.Stored);
    QCOMPARE(CountDraws(db.ConnectionName(), 2), 0);
}

void TestImport::findsTheLotteryByIdOrName()
{
    TTestDatabase db;
    // The lottery is found by id, by name in any letter case, by a name with a bracketed suffix
    // and by a Cyrillic name. An unknown name or id gives an empty optional.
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
    // Exit codes are 0 on success and for --help, 2 for a wrong command line, and 3 when the
    // lottery, the file or the database cannot be used. stored is the count of lottery 2 draws
    // afterwards, and output is a fragment to find.
    QTest::newRow("a good file") << QStringList{"--lottery", "Eurojackpot", "--database", "DB",
                                                "FILE"}
                                 << 0 << 2 << "2 added, 0 skipped as already stored, 1 rejected";
    // Only fragments are checked; here the help must list this option.
    QTest::newRow("help") << QStringList{"--help"} << 0 << 0 << "--skip-invalid";
    QTest::newRow("an unknown lottery")
        << QStringList{"--lottery", "Keno", "--database", "DB", "FILE"} << 3 << 0
        << "There is no lottery \"Keno\".";
    QTest::newRow("a missing file")
        << QStringList{"--lottery", "2", "--database", "DB", "/nonexistent.csv"} << 3 << 0
        << "There is no file /nonexistent.csv.";
    // FOLDER becomes the temporary folder itself, which must be refused as an input file.
    QTest::newRow("a folder for the file")
        << QStringList{"--lottery", "2", "--database", "DB", "FOLDER"} << 3 << 0
        << "is a folder, not a file.";
    QTest::newRow("a missing database")
        << QStringList{"--lottery", "2", "--database", "/nonexistent/X.FDB", "FILE"} << 3 << 0
        << "Error: ";
    QTest::newRow("no lottery") << QStringList{"--database", "DB", "FILE"} << 2 << 0 << "Usage:";
    QTest::newRow("no file") << QStringList{"--lottery", "2", "--database", "DB"} << 2 << 0
                             << "Usage:";
    QTest::newRow("two files") << QStringList{"--lottery", "2", "--database", "DB", "FILE", "FILE"}
                               << 2 << 0 << "Usage:";
    QTest::newRow("an unknown date format")
        << QStringList{"--lottery", "2", "--date-format", "yy", "--database", "DB", "FILE"} << 2
        << 0 << "Unknown date format";
    QTest::newRow("an unknown option")
        << QStringList{"--lottery", "2", "--skip-invalids", "--database", "DB", "FILE"} << 2 << 0
        << "Unknown option 'skip-invalids'.";
    QTest::newRow("the lottery twice")
        << QStringList{"--lottery", "2", "--lottery", "1", "--database", "DB", "FILE"} << 2 << 0
        << "--lottery is given 2 times; give it once.";
    // The --database=DB form counts as the same option as --database DB.
    QTest::newRow("the database twice")
        << QStringList{"--lottery", "2", "--database", "DB", "--database=DB", "FILE"} << 2 << 0
        << "--database is given 2 times";
    // An option at the end with no value after it is a usage error.
    QTest::newRow("an option without its value")
        << QStringList{"--database", "DB", "FILE", "--lottery"} << 2 << 0
        << "Missing value after '--lottery'.";
    QTest::newRow("a column list with an unknown name")
        << QStringList{"--lottery", "2", "--columns", "date,main,bonus", "--database", "DB", "FILE"}
        << 2 << 0 << "--columns: \"bonus\" is not a column";
    QTest::newRow("the column list twice")
        << QStringList{"--lottery", "2",          "--columns", "date,main", "--columns",
                       "date,main", "--database", "DB",        "FILE"}
        << 2 << 0 << "--columns is given 2 times";
    QTest::newRow("--columns in the help") << QStringList{"--help"} << 0 << 0 << "--columns <LIST>";
    QTest::newRow("the exit codes in the help")
        << QStringList{"--help"} << 0 << 0 << "2 when the command line was wrong";
}

void TestImport::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(int, stored);
    QFETCH(QString, output);
    TTestDatabase db;
    QTemporaryDir dir;
    // Three rows in the one-column form. The third has only three main numbers, so the file always
    // holds one invalid row.
    const QString file = WriteFile(dir, "draws.csv",
                                   "date;numbers\n2025-03-07;5 12 23 34 45;3 9\n"
                                   "2025-03-14;1 2 3 4 50;12\n2025-03-21;1 2 3\n");
    // The placeholders are replaced by real paths, and --database=DB is rebuilt as one argument.
    for (QString& a : arguments) {
        if (a == QLatin1String("FILE"))
            a = file;
        else if (a == QLatin1String("FOLDER"))
            a = dir.path();
        else if (a == QLatin1String("--database=DB"))
            a = "--database=" + db.Path();
        else if (a == QLatin1String("DB"))
            a = db.Path();
    }
    // Only the good file runs with --skip-invalid; without it, the invalid third row would keep
    // the two valid ones out.
    if (QTest::currentDataTag() == QLatin1String("a good file"))
        arguments.insert(0, "--skip-invalid");
    // The importer opens the file itself: this process lets it go first.
    TDatabase::Close(db.ConnectionName());
    const TRun run = RunImporter(arguments);
    QCOMPARE(run.ExitCode, exitCode);
    // Both streams are searched together and shown whole on failure.
    QVERIFY2((run.Out + run.Err).contains(output), qPrintable(run.Out + run.Err));
    // The connection is reopened only after the importer has exited, to count what it stored.
    TDatabase::Open(db.ConnectionName(), db.Path(), QString());
    QCOMPARE(CountDraws(db.ConnectionName(), 2), stored);
}

void TestImport::shippedHistoryGivesTheStatisticsOfItsDraws()
{
    // A new database as the build makes it: the scripts, then every shipped history through
    // the importer.
    QTemporaryDir dir;
    const QString path = dir.filePath("DRAWSCOPE.FDB");
    QProcess build;
    // cmake runs the creation script in script mode. Every path comes from a compile-time
    // definition and is joined to its -D name as one string.
    build.start(QStringLiteral(DRAWSCOPE_CMAKE_COMMAND),
                {"-DISQL=" DRAWSCOPE_ISQL, "-DSCRIPTS_DIR=" DRAWSCOPE_DB_DIR, "-DDATABASE=" + path,
                 "-DIMPORTER=" DRAWSCOPE_IMPORTER, "-DIMPORTS=" DRAWSCOPE_HISTORIES, "-P",
                 DRAWSCOPE_CREATE_DB_SCRIPT});
    // Up to 500 seconds, since the script creates the database and imports every shipped history.
    QVERIFY(build.waitForFinished(500000));
    QVERIFY2(build.exitCode() == 0, build.readAllStandardError().constData());
    const QString connection = QStringLiteral("shipped");
    TDatabase::Open(connection, path, QString());
    // The number of draws each lottery must hold after the build.
    const QList<std::pair<QString, int>> expected = {
        {"Lotto 6aus49", 5031}, {"Powerball", 3261},  {"Mega Millions", 1724},
        {"EuroMillions", 1812}, {"Eurojackpot", 821}, {"Lotto (GB)", 3036}};
    for (const auto& [name, count] : expected) {
        const std::optional<TLottery> lottery = TDrawImporter::FindLottery(connection, name);
        QVERIFY(lottery);
        QCOMPARE(CountDraws(connection, lottery->ID()), count);
    }
    // The check is run on lottery 1 for a recent year and for an early period.
    CompareAllStatistics(connection, 1, QDate(2025, 1, 1), QDate(2025, 12, 31));
    CompareAllStatistics(connection, 1, QDate(1955, 1, 1), QDate(1960, 6, 30));
    // Across a change of the rules.
    const int powerball = TDrawImporter::FindLottery(connection, "Powerball")->ID();
    CompareAllStatistics(connection, powerball, QDate(2014, 1, 1), QDate(2016, 12, 31));
    TDatabase::Close(connection);
}

void TestImport::readsTheColumnsNamed_data()
{
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("rows");     // the rows read
    QTest::addColumn<QString>("problems"); // "line: reason; ..."
    const QString two = "2025-03-07 5,12,23,34,45 | 3,9; 2025-03-14 1,2,3,4,50 | 12";
    // In the list, '-' marks a column to ignore, here values such as 4X and N/A. Bars split the
    // numbers in a field, and the first line has no numbers, so it is a header.
    QTest::newRow("numbers together, a multiplier ignored")
        << "date,main,extra,-"
        << QByteArray("Draw Date,Winning Numbers,Euro Numbers,Multiplier\n"
                      "03/07/2025,5|12|23|34|45,3|9,4X\n03/14/2025,1|2|3|4|50,12,N/A\n")
        << two << "";
    // main and extra may repeat, one per number, and the leading id column is ignored.
    QTest::newRow("one number per column, an id before the date")
        << "-,date,main,main,main,main,main,extra,extra"
        << QByteArray("17,2025-03-07,5,12,23,34,45,3,9\n18,2025-03-14,1,2,3,4,50,12,\n") << two
        << "";
    // Names are trimmed and matched in any case, and their order sets each column's role, so the
    // date may come last. Blanks and hyphens both split a main field.
    QTest::newRow("the date after the numbers, names in any case")
        << " MAIN , Extra ,Date"
        << QByteArray("5 12 23 34 45;3 9;7.3.2025\n1-2-3-4-50;12;14.3.2025\n") << two << "";
    // A row shorter than the list leaves the missing columns empty, so this draw has no extras.
    QTest::newRow("columns missing at the end are empty")
        << "date,main,extra,-" << QByteArray("2025-03-07,5|12|23|34|45\n")
        << "2025-03-07 5,12,23,34,45 | "
        << "";
    // A row longer than the list is refused, with both counts given.
    QTest::newRow("a row with more columns than named")
        << "date,main,extra" << QByteArray("2025-03-07,5|12|23|34|45,3|9,4X\n") << ""
        << "1: the row has 4 columns; --columns names 3";
    // Named columns keep their roles, so numbers are not moved between fields: the fifth main
    // number sitting in the extra column leaves four main numbers.
    QTest::newRow("an extra number among the main ones")
        << "date,main,extra,-" << QByteArray("2025-03-07,5|12|23|34,45,2X\n") << ""
        << "1: too few numbers: 4 main numbers, 5 needed";
    QTest::newRow("a bad number in a named column")
        << "date,main,extra,-" << QByteArray("2025-03-07,5|12|x|34|45,3,2X\n") << ""
        << "1: main number 3: \"x\" is not a whole number";
}

void TestImport::readsTheColumnsNamed()
{
    QFETCH(QString, columns);
    QFETCH(QByteArray, csv);
    QFETCH(QString, rows);
    QFETCH(QString, problems);
    QString error;
    TImportOptions options;
    // value() is safe to call here because every list in this table is valid; a wrong list gives
    // an empty optional and an error text.
    options.Columns = TCsvDrawReader::ParseColumns(columns, error).value();
    // The empty braces leave the date format to be recognised.
    const TParsedFile parsed =
        TCsvDrawReader::Parse(QString::fromUtf8(csv), kEurojackpot, {}, options);
    QStringList found;
    for (const TImportProblem& p : parsed.Problems)
        found.append(QStringLiteral("%1: %2").arg(p.Line).arg(p.Reason));
    QCOMPARE(found.join("; "), problems);
    QCOMPARE(Describe(parsed.Rows), rows);
}

void TestImport::refusesAWrongColumnList_data()
{
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("error");
    // The accepted names are date, main, extra and -; an empty name between two commas is refused
    // as well.
    QTest::newRow("an unknown name")
        << "date,main,bonus"
        << "--columns: \"bonus\" is not a column; name each column date, "
           "main, extra or -";
    QTest::newRow("an empty name") << "date,,main"
                                   << "--columns: \"\" is not a column; name each column date, "
                                      "main, extra or -";
    // Exactly one date column and at least one main column are required.
    QTest::newRow("no date") << "main,extra"
                             << "--columns names 0 date columns; name one";
    QTest::newRow("two dates") << "date,main,date"
                               << "--columns names 2 date columns; name one";
    QTest::newRow("no main numbers") << "date,extra,-"
                                     << "--columns names no main column; name one at least";
}

void TestImport::refusesAWrongColumnList()
{
    QFETCH(QString, columns);
    QFETCH(QString, error);
    QString found;
    QVERIFY(!TCsvDrawReader::ParseColumns(columns, found).has_value());
    QCOMPARE(found, error);
}

void TestImport::checksEachRowAgainstTheRulesOfItsDate_data()
{
    QTest::addColumn<QString>("lottery");
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("reason"); // empty: accepted
    // The rules depend on the draw date. For this lottery, extras above 26 are refused from
    // 2015-10-07 on, while in 2012 an extra of 35 passed and main numbers stopped at 59.
    QTest::newRow("Powerball 2012, red ball 35")
        << "Powerball" << QByteArray("2012-06-06,5,12,23,34,59,35") << "";
    QTest::newRow("Powerball 2016, red ball 35")
        << "Powerball" << QByteArray("2016-06-04,5,12,23,34,59,35")
        << "extra number 1: 35 is outside 1-26";
    QTest::newRow("Powerball 2012, white ball 69")
        << "Powerball" << QByteArray("2012-06-06,5,12,23,34,69,1")
        << "main number 5: 69 is outside 1-59";
    QTest::newRow("Powerball, the last day of the old red balls")
        << "Powerball" << QByteArray("2015-10-06,5,12,23,34,59,35") << "";
    QTest::newRow("Powerball, the first day of the new ones")
        << "Powerball" << QByteArray("2015-10-07,5,12,23,34,69,35")
        << "extra number 1: 35 is outside 1-26";
    // A date before the earliest rule set passes with main 49 and extra 42.
    QTest::newRow("Powerball before its first rule set, red ball 42")
        << "Powerball" << QByteArray("1995-01-04,5,12,23,34,49,42") << "";
    QTest::newRow("UK Lotto 2010, number 59")
        << "Lotto (GB)" << QByteArray("2010-01-02,1,2,3,4,5,59,7")
        << "main number 6: 59 is outside 1-49";
    QTest::newRow("UK Lotto 2016, number 59")
        << "Lotto (GB)" << QByteArray("2016-01-02,1,2,3,4,5,59,7") << "";
    // In 1980 this lottery allowed no extra number, so a seventh number is one too many.
    QTest::newRow("Lotto 6aus49 1980, no Superzahl yet")
        << "Lotto 6aus49" << QByteArray("1980-01-05,1,2,3,4,5,6,7")
        << "too many numbers: 1 extra numbers, at most 0";
    QTest::newRow("Lotto 6aus49 2020 with its Superzahl")
        << "Lotto 6aus49" << QByteArray("2020-01-04,1,2,3,4,5,6,0") << "";
}

void TestImport::checksEachRowAgainstTheRulesOfItsDate()
{
    QFETCH(QString, lottery);
    QFETCH(QByteArray, row);
    QFETCH(QString, reason);
    TTestDatabase db;
    const std::optional<TLottery> found = TDrawImporter::FindLottery(db.ConnectionName(), lottery);
    QVERIFY(found);
    TQuery query(db.ConnectionName());
    // The lottery's dated rule sets are passed to Parse, which checks each row against the set for
    // its date.
    const QList<TLotteryRules> rules = FetchLotteryRules(query, found->ID());
    const TParsedFile parsed =
        TCsvDrawReader::Parse(QString::fromLatin1(row), *found, rules, TImportOptions());
    // For an accepted row, value(0) has an empty reason, matching the empty expected text.
    QCOMPARE(parsed.Problems.value(0).Reason, reason);
    QCOMPARE(parsed.Rows.size(), reason.isEmpty() ? 1 : 0);

    // The importer itself checks the same way.
    QTemporaryDir dir;
    // The importer reads the rules itself and must add the row only when Parse accepts it.
    const TImportResult result = TDrawImporter::Import(
        db.ConnectionName(), *found, WriteFile(dir, "a.csv", row + "\n"), TImportOptions());
    QCOMPARE(result.Added, reason.isEmpty() ? 1 : 0);
    QCOMPARE(CountDraws(db.ConnectionName(), found->ID()), reason.isEmpty() ? 1 : 0);
}

void TestImport::conflictsAreReportedAndNeverStored_data()
{
    QTest::addColumn<QByteArray>("stored"); // imported first
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("problems"); // "line: reason; ..."
    QTest::addColumn<QString>("kept");     // the draws stored after --skip-invalid
    // A stored draw for a date blocks any row with other numbers for that date. The message quotes
    // both as main + extra, and the row is not stored even with skipping.
    QTest::newRow("other numbers than the stored draw")
        << QByteArray("2025-03-07,5,12,23,34,45,3,9\n")
        << QByteArray("2025-03-14,1,2,3,4,50,12,\n2025-03-07,5,12,23,34,46,3,9\n")
        << "2: conflict: 2025-03-07 is stored with 5,12,23,34,45 + 3,9; this row has "
           "5,12,23,34,46 + 3,9"
        << "2025-03-07 5,12,23,34,45 + 3,9; 2025-03-14 1,2,3,4,50 + 12";
    // A row with no extras is also another version, since the stored extras 3,9 differ from none.
    QTest::newRow("other extra numbers only")
        << QByteArray("2025-03-07,5,12,23,34,45,3,9\n")
        << QByteArray("2025-03-07,5,12,23,34,45,,\n")
        << "1: conflict: 2025-03-07 is stored with 5,12,23,34,45 + 3,9; this row has "
           "5,12,23,34,45"
        << "2025-03-07 5,12,23,34,45 + 3,9";
    // The order of the numbers does not matter: the same sets make it the stored draw, counted as
    // a duplicate with no problem.
    QTest::newRow("the same numbers in another order are the stored draw")
        << QByteArray("2025-03-07,5,12,23,34,45,3,9\n")
        << QByteArray("2025-03-07,45,34,23,12,5,9,3\n") << ""
        << "2025-03-07 5,12,23,34,45 + 3,9";
    // Within one file the first version of a day is kept. The later line is reported against that
    // line, and with skipping only the first is stored.
    QTest::newRow("two versions of a day in the file")
        << QByteArray()
        << QByteArray("2025-03-14,1,2,3,4,50,12,\n2025-03-07,5,12,23,34,45,3,9\n"
                      "2025-03-07,5,12,23,34,45,3,10\n")
        << "3: conflict: line 2 has 2025-03-07 with 5,12,23,34,45 + 3,9; this row has "
           "5,12,23,34,45 + 3,10"
        << "2025-03-07 5,12,23,34,45 + 3,9; 2025-03-14 1,2,3,4,50 + 12";
    // Conflicts and invalid rows share one list, sorted by line.
    QTest::newRow("a conflict among invalid rows, reported in the order of the lines")
        << QByteArray("2025-03-07,5,12,23,34,45,3,9\n")
        << QByteArray("2025-03-07,1,2,3,4,5,6,7\n2025-03-14,1,2,3,4,51,12,\n")
        << "1: conflict: 2025-03-07 is stored with 5,12,23,34,45 + 3,9; this row has "
           "1,2,3,4,5 + 6,7; 2: main number 5: 51 is outside 1-50"
        << "2025-03-07 5,12,23,34,45 + 3,9";
}

void TestImport::conflictsAreReportedAndNeverStored()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, csv);
    QFETCH(QString, problems);
    QFETCH(QString, kept);
    TTestDatabase db;
    QTemporaryDir dir;
    // The rows to store first are imported, and every one must be added: one per line break.
    if (!stored.isEmpty())
        QCOMPARE(TDrawImporter::Import(db.ConnectionName(), kEurojackpot,
                                       WriteFile(dir, "stored.csv", stored), TImportOptions())
                     .Added,
                 int(stored.count('\n')));
    const int before = CountDraws(db.ConnectionName(), 2);
    const QString file = WriteFile(dir, "a.csv", csv);
    TImportOptions options;
    const TImportResult refused =
        TDrawImporter::Import(db.ConnectionName(), kEurojackpot, file, options);
    QStringList found;
    for (const TImportProblem& p : refused.Problems)
        found.append(QStringLiteral("%1: %2").arg(p.Line).arg(p.Reason));
    QCOMPARE(found.join("; "), problems);
    // Each problem rejects one row, so the two counts agree.
    QCOMPARE(refused.Rejected, int(refused.Problems.size()));
    // With any problem and no skipping, nothing from the file is stored.
    if (!problems.isEmpty())
        QCOMPARE(CountDraws(db.ConnectionName(), 2), before);

    // The same options with SkipInvalid set: valid rows go in, while conflicting rows never do.
    options.SkipInvalid = true;
    TDrawImporter::Import(db.ConnectionName(), kEurojackpot, file, options);
    TQuery query(db.ConnectionName());
    query.SetSQL("SELECT draw_date, main_numbers, extra_numbers FROM draws WHERE lottery_id = 2 "
                 "ORDER BY draw_date");
    query.Open();
    QStringList draws;
    // Each draw is listed as date and main numbers, then ' + ' and the extras when there are any,
    // in date order.
    for (const TRow& row : query.Rows())
        draws.append(
            row.Date("draw_date").toString(Qt::ISODate) + " " + row.Text("main_numbers") +
            (row.Text("extra_numbers").isEmpty() ? QString() : " + " + row.Text("extra_numbers")));
    QCOMPARE(draws.join("; "), kept);
}

void TestImport::rowsOutOfOrderAreStoredByDate()
{
    TTestDatabase db;
    QTemporaryDir dir;
    // Stored first: the middle of the period, so that the file adds draws before and after it.
    QCOMPARE(TDrawImporter::Import(db.ConnectionName(), kEurojackpot,
                                   WriteFile(dir, "mid.csv", "2025-03-14,1,2,3,4,50,12,1\n"),
                                   TImportOptions())
                 .Added,
             1);
    const QString file = WriteFile(dir, "a.csv",
                                   "2025-03-28,5,12,23,34,45,3,9\n"
                                   "2025-03-07,5,12,23,40,45,3,4\n"
                                   "2025-03-21,1,12,23,34,50,9,12\n"
                                   "2025-03-14,1,2,3,4,50,12,1\n"
                                   "2025-03-04,1,2,3,4,5,1,2\n");
    // One of the five rows is the stored middle draw, so 4 are added and 1 is a duplicate; two of
    // the new draws come before it and two after.
    const TImportResult first =
        TDrawImporter::Import(db.ConnectionName(), kEurojackpot, file, TImportOptions());
    QCOMPARE(first.Added, 4);
    QCOMPARE(first.Duplicates, 1);
    QVERIFY(first.Problems.isEmpty());
    // The running values (gaps, rhythm) are those of the draws in date order.
    CompareAllStatistics(db.ConnectionName(), 2, QDate(2025, 3, 1), QDate(2025, 3, 31));
    CompareAllStatistics(db.ConnectionName(), 2, QDate(2025, 3, 10), QDate(2025, 3, 22));
    TQuery query(db.ConnectionName());
    // seq follows the dates, not the order of insertion, even for draws added before the one
    // already stored.
    query.SetSQL("SELECT draw_date FROM draws WHERE lottery_id = 2 ORDER BY seq");
    query.Open();
    QStringList days;
    for (const TRow& row : query.Rows())
        days.append(row.Date("draw_date").toString(Qt::ISODate));
    QCOMPARE(days.join(' '),
             QStringLiteral("2025-03-04 2025-03-07 2025-03-14 2025-03-21 2025-03-28"));

    // On a second run all five rows are duplicates and the count stays 5.
    const TImportResult second =
        TDrawImporter::Import(db.ConnectionName(), kEurojackpot, file, TImportOptions());
    QCOMPARE(second.Added, 0);
    QCOMPARE(second.Duplicates, 5);
    QCOMPARE(CountDraws(db.ConnectionName(), 2), 5);
}

void TestImport::importsARealResultsFileAsItComes()
{
    // As results sites give them: a multiplier column, the white balls joined by bars, US
    // dates without leading zeros, newest first, and draws of the old rules among them.
    TTestDatabase db;
    // The id is looked up while this process still holds the connection, before it is closed for
    // the importer.
    const int powerball = TDrawImporter::FindLottery(db.ConnectionName(), "Powerball")->ID();
    QTemporaryDir dir;
    const QString file = WriteFile(dir, "pb.csv",
                                   "Draw Date,Winning Numbers,Powerball,Power Play\n"
                                   "1/6/2016,2|11|47|62|63,17,2X\n"
                                   "10/7/2015,18|30|40|48|52,9,3X\n"
                                   "10/3/2015,6|26|33|44|46,4,2X\n"
                                   "6/6/2012,5|12|23|34|59,35,N/A\n"
                                   "1/11/2012,1|2|3|4|5,39,N/A\n");
    // The header names play no part; --columns sets the roles, and '-' drops the last column.
    const QStringList arguments{"--lottery",  "Powerball", "--columns", "date,main,extra,-",
                                "--database", db.Path(),   file};
    TDatabase::Close(db.ConnectionName());
    const TRun first = RunImporter(arguments);
    QCOMPARE(first.ExitCode, 0);
    // Exit 0 and the summary on standard output: five rows read and all added, though the dates
    // span the old and the new rule sets.
    QVERIFY2(first.Out.contains("5 rows read, 5 added, 0 skipped as already stored, 0 rejected"),
             qPrintable(first.Out + first.Err));
    const TRun second = RunImporter(arguments);
    QCOMPARE(second.ExitCode, 0);
    QVERIFY2(second.Out.contains("5 rows read, 0 added, 5 skipped as already stored"),
             qPrintable(second.Out + second.Err));

    // Another version of a stored day: reported by line with both, nothing stored.
    const QString other = WriteFile(dir, "other.csv",
                                    "date,white_balls,red_ball,power_play\n"
                                    "1/9/2016,16|19|32|34|57,13,3X\n"
                                    "06/06/2012,5|12|23|34|58,35,0X\n");
    const TRun conflict = RunImporter({"--lottery", "Powerball", "--columns", "date,main,extra,-",
                                       "--database", db.Path(), other});
    // Exit 1 when rows are rejected, with the conflict on standard error as file:line: reason.
    QCOMPARE(conflict.ExitCode, 1);
    QVERIFY2(conflict.Err.contains(other + ":3: conflict: 2012-06-06 is stored with "
                                           "5,12,23,34,59 + 35; this row has 5,12,23,34,58 + 35"),
             qPrintable(conflict.Err));
    const TRun skipped = RunImporter({"--lottery", "Powerball", "--columns", "date,main,extra,-",
                                      "--skip-invalid", "--database", db.Path(), other});
    QCOMPARE(skipped.ExitCode, 0);
    TDatabase::Open(db.ConnectionName(), db.Path(), QString());
    QCOMPARE(CountDraws(db.ConnectionName(), powerball), 6);
}

// Draws of Eurojackpot, one a week from 2025-01-03, as rows of a file in the order of AOrder
// (indexes into the draws).
QByteArray WeeklyRows(const QList<int>& AOrder)
{
    QByteArray csv;
    for (int i : AOrder) {
        // n = 1 + (7i mod 45), so the four consecutive numbers stay within 1-48 and never meet the
        // fifth, 49 or 50. i = 0 gives 1,2,3,4,49 + 1,12 and i = 1 gives 8,9,10,11,50 + 2,12.
        // Extras 1-11 never equal 12, so each row is valid for kEurojackpot, one week apart.
        const int n = 1 + (i * 7) % 45;
        csv += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,12\n")
                   .arg(QDate(2025, 1, 3).addDays(7 * i).toString(Qt::ISODate))
                   .arg(n)
                   .arg(n + 1)
                   .arg(n + 2)
                   .arg(n + 3)
                   .arg(49 + i % 2)
                   .arg(1 + i % 11)
                   .toUtf8();
    }
    return csv;
}

// The draws as stored, with their ids: the same text for the same draws stored in the same
// order.
QString StoredDraws(const QString& AConnection)
{
    TQuery query(AConnection);
    // Ordering by id and printing id and seq makes two databases compare equal only if they gave
    // the same ids and sequence numbers to the same draws.
    query.SetSQL("SELECT id, draw_date, main_numbers, extra_numbers, seq FROM draws "
                 "WHERE lottery_id = 2 ORDER BY id");
    query.Open();
    QStringList draws;
    for (const TRow& row : query.Rows())
        draws.append(QStringLiteral("%1 %2 %3+%4 #%5")
                         .arg(row.Int("id"))
                         .arg(row.Date("draw_date").toString(Qt::ISODate), row.Text("main_numbers"),
                              row.Text("extra_numbers"))
                         .arg(row.Int("seq")));
    return draws.join('\n');
}

void TestImport::anyOrderOfTheRowsGivesTheSameDatabase_data()
{
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<int>("batch");
    const int count = 40;
    QList<int> oldest;
    for (int i = 0; i < count; ++i)
        oldest.append(i);
    // The same 40 indexes, from 39 down to 0.
    QList<int> newest(oldest.crbegin(), oldest.crend());
    QList<int> shuffled;
    for (int i = 0; i < count; ++i)
        shuffled.append((i * 17) % count); // 17 and 40 share no factor: each index once
    // 1000 is far above 40, so the whole file is one batch, while 7 and 1 split it into several.
    QTest::newRow("oldest first, one batch") << oldest << 1000;
    QTest::newRow("newest first, one batch") << newest << 1000;
    QTest::newRow("newest first, batches of 7") << newest << 7;
    QTest::newRow("shuffled, batches of 7") << shuffled << 7;
    QTest::newRow("shuffled, one draw a batch") << shuffled << 1;
}

void TestImport::anyOrderOfTheRowsGivesTheSameDatabase()
{
    QFETCH(QList<int>, order);
    QFETCH(int, batch);
    // The sorted order, imported in one go into a second database, gives the expected contents.
    QList<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    QTemporaryDir dir;
    // A stored draw in the middle: the file adds draws before and after it.
    const QByteArray middle = WeeklyRows({20});
    TTestDatabase expected;
    QCOMPARE(TDrawImporter::Import(expected.ConnectionName(), kEurojackpot,
                                   WriteFile(dir, "middle.csv", middle), TImportOptions())
                 .Added,
             1);
    // Index 20 is in the sorted file as well, so one fewer than the file's rows is added.
    QCOMPARE(TDrawImporter::Import(expected.ConnectionName(), kEurojackpot,
                                   WriteFile(dir, "sorted.csv", WeeklyRows(sorted)),
                                   TImportOptions())
                 .Added,
             int(order.size()) - 1);

    TTestDatabase db;
    TImportOptions options;
    // Only the database under test uses the batch size; the expected one keeps the default.
    options.BatchSize = batch;
    QCOMPARE(TDrawImporter::Import(db.ConnectionName(), kEurojackpot,
                                   WriteFile(dir, "middle.csv", middle), options)
                 .Added,
             1);
    const TImportResult result = TDrawImporter::Import(
        db.ConnectionName(), kEurojackpot, WriteFile(dir, "a.csv", WeeklyRows(order)), options);
    QCOMPARE(result.Added, int(order.size()) - 1);
    QCOMPARE(result.Duplicates, 1);
    QVERIFY(result.StoreError.isEmpty());
    // Ids and seq must match the sorted import exactly, whatever the order of the file and the
    // batch size.
    QCOMPARE(StoredDraws(db.ConnectionName()), StoredDraws(expected.ConnectionName()));
    CompareAllStatistics(db.ConnectionName(), 2, QDate(2025, 1, 1), QDate(2025, 12, 31));
    CompareAllStatistics(db.ConnectionName(), 2, QDate(2025, 3, 1), QDate(2025, 6, 30));
}

void TestImport::aFailingBatchKeepsTheBatchesBefore()
{
    TTestDatabase db;
    QTemporaryDir dir;
    // Ten draws, newest first; the seventh by date is refused by the engine, as a full disk
    // would refuse it.
    QList<int> newest;
    // Indexes 9 down to 0, so the file lists the newest draw first. The seventh by date is index
    // 6, 42 days after 2025-01-03, which is 2025-02-14.
    for (int i = 9; i >= 0; --i)
        newest.append(i);
    const QString file = WriteFile(dir, "a.csv", WeeklyRows(newest));
    const QDate seventh = QDate(2025, 1, 3).addDays(7 * 6);
    db.Exec(QStringLiteral("ALTER TABLE draws ADD CONSTRAINT ck_refused CHECK (draw_date <> '%1')")
                .arg(seventh.toString(Qt::ISODate)));
    TImportOptions options;
    options.BatchSize = 3;
    // Batches of 3 are stored in date order. Indexes 0-2 and 3-5 are kept, 6-8 fails whole because
    // of index 6, and index 9 is never tried.
    const TImportResult failed =
        TDrawImporter::Import(db.ConnectionName(), kEurojackpot, file, options);
    // Two whole batches are kept; the third is lost whole, and the draws after it never go in.
    QCOMPARE(failed.Added, 6);
    QVERIFY(failed.Stored);
    // The four draws not stored run from the seventh date to index 9, which is 63 days after
    // 2025-01-03: 2025-03-07.
    QCOMPARE(failed.NotStored, 4);
    QCOMPARE(failed.NotStoredFrom, seventh);
    QCOMPARE(failed.NotStoredTo, QDate(2025, 1, 3).addDays(7 * 9));
    QVERIFY2(failed.StoreError.startsWith("Line 4: ") && failed.StoreError.contains("CK_REFUSED"),
             qPrintable(failed.StoreError));
    QCOMPARE(CountDraws(db.ConnectionName(), 2), 6);
    CompareAllStatistics(db.ConnectionName(), 2, QDate(2025, 1, 1), QDate(2025, 12, 31));

    // The same from the command line: the error, what was kept, what was not.
    TTestDatabase other;
    other.Exec(QStringLiteral("ALTER TABLE draws ADD CONSTRAINT ck_refused CHECK (draw_date <> "
                              "'%1')")
                   .arg(QDate(2025, 1, 3).toString(Qt::ISODate)));
    TDatabase::Close(other.ConnectionName());
    const TRun run = RunImporter({"--lottery", "2", "--database", other.Path(), file});
    QCOMPARE(run.ExitCode, 3);
    // Standard error gives the engine's error, how many draws were kept and the dates of those
    // that were not.
    QVERIFY2(run.Err.contains("Error: Line 10: ") &&
                 run.Err.contains("0 draws stored; 10 draws dated 2025-01-03 to 2025-03-07 were "
                                  "not stored: run the import again to add them."),
             qPrintable(run.Err));
    TDatabase::Open(other.ConnectionName(), other.Path(), QString());
    QCOMPARE(CountDraws(other.ConnectionName(), 2), 0);

    // Once the cause is gone, a second run adds the rest and skips what is stored.
    db.Exec(QStringLiteral("ALTER TABLE draws DROP CONSTRAINT ck_refused"));
    const TImportResult again =
        TDrawImporter::Import(db.ConnectionName(), kEurojackpot, file, options);
    // Only the four missing draws are added, and the six kept ones count as duplicates.
    QCOMPARE(again.Added, 4);
    QCOMPARE(again.Duplicates, 6);
    QVERIFY(again.StoreError.isEmpty());
    QCOMPARE(CountDraws(db.ConnectionName(), 2), 10);
    CompareAllStatistics(db.ConnectionName(), 2, QDate(2025, 1, 1), QDate(2025, 12, 31));
}

void TestImport::theFileIsReadLineByLine_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("added");        // with --skip-invalid
    QTest::addColumn<QString>("problems"); // "line: reason; ..."
    const QByteArray row = "2025-03-07,5,12,23,34,45,3,9";
    const QByteArray bad = "2025-03-14,1,2,3,4,51,12";
    const QString badReason = "main number 5: 51 is outside 1-50";
    // The limit is taken from the reader, so these cases follow whatever value it has.
    const QString tooLong = QStringLiteral("the line is longer than %1 characters; a row of draws "
                                           "is far shorter")
                                .arg(TCsvDrawReader::MaxLineLength);
    const int limit = TCsvDrawReader::MaxLineLength;
    QTest::newRow("a line as long as allowed")
        << row + QByteArray(limit - row.size(), ' ') + "\n" + bad + "\n"
        << 1 << "2: " + badReason;
    QTest::newRow("a line one character longer")
        << row + QByteArray(limit + 1 - row.size(), ' ') + "\n" + bad + "\n"
        << 0 << "1: " + tooLong + "; 2: " + badReason;
    QTest::newRow("a line of 10 MB between rows")
        << row + "\n2025-03-14," + QByteArray(10 << 20, '7') + "\n" + bad + "\n"
        << 1 << "2: " + tooLong + "; 3: " + badReason;
    QTest::newRow("a file of one long line without a break")
        << QByteArray(3 * limit, ',') << 0 << "1: " + tooLong;
    // The file is read in pieces of 64 KiB: a break of two characters across two pieces is one.
    QByteArray header = "date,numbers";
    header += QByteArray(64 * 1024 - 1 - header.size(), ' ');
    QTest::newRow("\\r\\n across two pieces of the file")
        << header + "\r\n" + row + "\r\n" + bad + "\r\n"
        << 1 << "3: " + badReason;
    // A lone '\r' also ends a line, and the last line needs no break at all.
    QTest::newRow("\\r alone ends a line")
        << header + "\r" + row + "\r" + bad << 1 << "3: " + badReason;
    QByteArray le("\xFF\xFE", 2);
    // Both rows again in UTF-16 little-endian after its mark, giving the same line numbers as in
    // UTF-8.
    for (const QChar c : QString::fromLatin1(row + "\n" + bad + "\n"))
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    QTest::newRow("UTF-16 with its mark") << le << 1 << "2: " + badReason;
    // A character of several bytes across two pieces of the file.
    QByteArray spread = "2025-03-07,5,12,23,34,45,3,";
    // Padded so the two bytes C3 BC fall on either side of the 64 KiB boundary; the message must
    // show the character decoded whole.
    spread +=
        QByteArray(64 * 1024 - 1 - spread.size(), ' ') + "\xC3\xBC\n2025-03-14,1,2,3,4,50,12\n";
    QTest::newRow("a character across two pieces")
        << spread << 1 << QStringLiteral("1: extra number 2: \"\u00FC\" is not a whole number");
}

void TestImport::theFileIsReadLineByLine()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, added);
    QFETCH(QString, problems);
    TTestDatabase db;
    QTemporaryDir dir;
    TImportOptions options;
    options.SkipInvalid = true;
    // SkipInvalid is set, so the valid rows are stored while every problem is still listed.
    const TImportResult result = TDrawImporter::Import(db.ConnectionName(), kEurojackpot,
                                                       WriteFile(dir, "a.csv", csv), options);
    QStringList found;
    for (const TImportProblem& p : result.Problems)
        found.append(QStringLiteral("%1: %2").arg(p.Line).arg(p.Reason));
    QCOMPARE(found.join("; "), problems);
    QCOMPARE(result.Added, added);
    // The database must hold exactly the rows that Added reports.
    QCOMPARE(CountDraws(db.ConnectionName(), 2), added);
}

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
