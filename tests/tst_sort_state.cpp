// The sort state that a grid's title clicks move.
#include "uSortState.h"

#include <QTest>

namespace {

// The order a sort state asks the data layer for, written as the clause it becomes.
QString Clause(const TSortState& ASort)
{
    // RowOrder yields the field and the direction together; the clause is built here so that each
    // row's expected text checks both at once.
    const TRowOrder order = ASort.RowOrder();
    return QStringLiteral("ORDER BY ") + order.Field +
           (order.Descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

} // namespace

class TestSortState : public QObject
{
    Q_OBJECT

private slots:
    void clicks_data();
    void clicks();
    void aFieldOutsideTheListIsRefused_data();
    void aFieldOutsideTheListIsRefused();
};

void TestSortState::clicks_data()
{
    QTest::addColumn<bool>("newFieldAscending");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("clause");
    // With no clicks the state sits on the first listed field, ascending.
    QTest::newRow("as loaded") << true << QStringList{} << "ORDER BY A ASC";
    QTest::newRow("the first column again turns the order")
        << true << QStringList{"A"} << "ORDER BY A DESC";
    QTest::newRow("twice turns it back") << true << QStringList{"A", "A"} << "ORDER BY A ASC";
    QTest::newRow("another column starts ascending")
        << true << QStringList{"A", "B"} << "ORDER BY B ASC";
    QTest::newRow("another column keeps the direction")
        << false << QStringList{"A", "B"} << "ORDER BY B DESC";
    // Trace: A ASC, B keeps ASC, B again gives B DESC, then C keeps DESC, so C DESC.
    QTest::newRow("keeping: a new column then turned")
        << false << QStringList{"B", "B", "C"} << "ORDER BY C DESC";
}

void TestSortState::clicks()
{
    QFETCH(bool, newFieldAscending);
    QFETCH(QStringList, clicks);
    QFETCH(QString, clause);
    // The bool picks the rule for a field that differs from the current one: start ascending, or
    // carry the present direction over.
    TSortState sort({"A", "B", "C"}, newFieldAscending ? TSortState::TNewField::Ascending
                                                       : TSortState::TNewField::KeepDirection);
    for (const QString& field : clicks)
        QVERIFY(sort.Click(field));
    QCOMPARE(Clause(sort), clause);
    // SelectedField and OrderBy must describe the same order as RowOrder, with OrderBy giving only
    // the direction word.
    QCOMPARE(QStringLiteral("ORDER BY ") + sort.SelectedField() + QLatin1Char(' ') + sort.OrderBy(),
             clause);
    // Reset goes back to the first field ascending, whatever the clicks left behind.
    sort.Reset();
    QCOMPARE(Clause(sort), QStringLiteral("ORDER BY A ASC"));
}

void TestSortState::aFieldOutsideTheListIsRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("unknown") << "D";
    QTest::newRow("other letter case") << "b";
    QTest::newRow("empty") << "";
    QTest::newRow("a statement") << "B; DELETE FROM draws";
    QTest::newRow("a direction inside") << "B DESC";
}

void TestSortState::aFieldOutsideTheListIsRefused()
{
    QFETCH(QString, field);
    TSortState sort({"A", "B"}, TSortState::TNewField::Ascending);
    // Two clicks on B leave B descending, a state unlike the initial one, so a refused click that
    // reset or moved the state would show in the clause below.
    QVERIFY(sort.Click("B"));
    QVERIFY(sort.Click("B"));
    // Matching is exact: other letter case, empty text, or a name with anything after it is
    // refused, and only a listed name can reach the ORDER BY clause.
    QVERIFY(!sort.Click(field));
    QCOMPARE(Clause(sort), QStringLiteral("ORDER BY B DESC"));
}

QTEST_GUILESS_MAIN(TestSortState)
#include "tst_sort_state.moc"
