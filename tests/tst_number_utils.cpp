// Reading number lists.
#include "uNumberUtils.h"

#include <QTest>

// Tests for ParseNumbers, which reads comma-separated, signed 32-bit integers and throws
// EConvertError for anything else.
class TestNumberUtils : public QObject
{
    Q_OBJECT

private slots:
    void parseNumbers_data();
    void parseNumbers();
    void refuses_data();
    void refuses();
};

void TestNumberUtils::parseNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("numbers");
    // Only the truly empty text gives the empty list. Blanks alone are refused in refuses_data.
    QTest::newRow("the empty text is the empty list") << "" << QList<int>{};
    QTest::newRow("one number") << "7" << QList<int>{7};
    QTest::newRow("several, in order") << "3,17,42" << QList<int>{3, 17, 42};
    QTest::newRow("blanks around numbers") << " 3 , 17,42 " << QList<int>{3, 17, 42};
    // Control characters, like blanks, may surround a number. "\x01" after 17 is dropped and does
    // not make the entry invalid.
    QTest::newRow("control characters around numbers") << "\t3\n,\r17\x01" << QList<int>{3, 17};
    QTest::newRow("a NUL character around a number") << QString("5") + QChar(0) << QList<int>{5};
    QTest::newRow("signs") << "+5,-6" << QList<int>{5, -6};
    QTest::newRow("the ends of the 32-bit range")
        << "2147483647,-2147483648" << QList<int>{2147483647, -2147483647 - 1};
    QTest::newRow("leading zeros") << "007,08" << QList<int>{7, 8};
    QTest::newRow("repeats are kept") << "5,5" << QList<int>{5, 5};
}

void TestNumberUtils::parseNumbers()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, numbers);
    QCOMPARE(TNumberUtils::ParseNumbers(text), numbers);
}

void TestNumberUtils::refuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("two commas in a row") << "1,,2";
    QTest::newRow("a leading comma") << ",1";
    QTest::newRow("a trailing comma") << "1,";
    QTest::newRow("a comma alone") << ",";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("letters") << "1,a";
    QTest::newRow("a number with letters") << "12a";
    // One past either end of the 32-bit range is refused rather than wrapped or clamped.
    QTest::newRow("beyond the 32-bit range") << "2147483648";
    QTest::newRow("below the 32-bit range") << "-2147483649";
    QTest::newRow("far beyond the range") << "123456789012345678901234567890";
    QTest::newRow("a sign alone") << "-";
    QTest::newRow("two signs") << "+-5";
    QTest::newRow("a blank inside a number") << "1 2";
    QTest::newRow("hexadecimal") << "0x1F";
    QTest::newRow("a decimal point") << "1.0";
    // A digit outside ASCII is refused, even though Unicode classes it as a digit.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\u0661");
}

void TestNumberUtils::refuses()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(EConvertError, TNumberUtils::ParseNumbers(text));
}

QTEST_GUILESS_MAIN(TestNumberUtils)
#include "tst_number_utils.moc"
