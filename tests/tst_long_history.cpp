// A history long enough to hold many marks, written in every order and corrected: the stored
// positions, gaps and marks against a count over the draws' texts, and every statistic over
// periods whose ends fall before, on and after marks against the reference.
#include "StatisticsCheck.h"
#include "TestDatabase.h"
#include "uNumberUtils.h"
#include "uQuery.h"

#include <QMap>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

const int kLotto6aus49 = 1; // 6 of 1..49, 1 extra of 0..9
const int kEurojackpot = 2; // 5 of 1..50, 2 extra of 1..12

QString RandomNumbers(QRandomGenerator& ARandom, int ACount, int AFrom, int ATo)
{
    QList<int> numbers;
    while (numbers.size() < ACount) {
        const int x = int(ARandom.bounded(AFrom, ATo + 1));
        if (!numbers.contains(x))
            numbers.append(x);
    }
    QStringList texts;
    for (int x : numbers)
        texts.append(QString::number(x));
    return texts.join(QLatin1Char(','));
}

QList<TRow> Select(const QString& AConnection, const QString& ASql, int ALottery)
{
    TQuery q(AConnection);
    q.SetSQL(ASql);
    q.SetParam(QStringLiteral("l"), ALottery);
    q.Open();
    return q.Rows();
}

QList<int> Distinct(const QString& AText)
{
    QList<int> numbers = TNumberUtils::ParseNumbers(AText);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

using TKey = QList<int>; // kind and number, or the numbers of a pair or triplet

struct TCount
{
    qint64 Cnt = 0;
    qint64 SqSum = 0;
    bool operator==(const TCount& A) const { return Cnt == A.Cnt && SqSum == A.SqSum; }
};

QString Describe(const QMap<TKey, TCount>& AMap)
{
    QStringList parts;
    for (auto it = AMap.begin(); it != AMap.end() && parts.size() < 8; ++it) {
        QStringList key;
        for (int x : it.key())
            key.append(QString::number(x));
        parts.append(QStringLiteral("%1:%2/%3")
                         .arg(key.join(QLatin1Char('-')))
                         .arg(it.value().Cnt)
                         .arg(it.value().SqSum));
    }
    return parts.join(QLatin1Char(' '));
}

// The stored positions, gaps and marks of a lottery against a count over its draws' texts in
// the order of the history; each block between marks stays short enough to be counted fast.
void VerifyStoredRunningValues(const QString& AConnection, int ALottery)
{
    const QList<TRow> draws = Select(AConnection,
                                     QStringLiteral("SELECT id, draw_date, seq, main_numbers, "
                                                    "extra_numbers FROM draws WHERE lottery_id = "
                                                    ":l ORDER BY draw_date, id"),
                                     ALottery);
    QMap<int, int> position;
    QMap<TKey, int> lastHit;
    QMap<QPair<int, TKey>, int> expectedGap; // (draw, kind and number)
    for (int i = 0; i < draws.size(); ++i) {
        const TRow& d = draws[i];
        const int id = d.Int(QStringLiteral("id"));
        QCOMPARE(d.Int(QStringLiteral("seq")), i + 1);
        position[id] = i + 1;
        for (int kind = 0; kind < 2; ++kind)
            for (int x : Distinct(d.Text(kind == 0 ? QStringLiteral("main_numbers")
                                                   : QStringLiteral("extra_numbers")))) {
                const TKey key{kind, x};
                expectedGap[{id, key}] = lastHit.contains(key) ? i + 1 - lastHit[key] : 0;
                lastHit[key] = i + 1;
            }
    }
    QMap<QPair<int, TKey>, int> storedGap;
    for (const TRow& r : Select(AConnection,
                                QStringLiteral("SELECT draw_id, kind, number, gap FROM "
                                               "draw_numbers WHERE lottery_id = :l"),
                                ALottery))
        storedGap[{r.Int(QStringLiteral("draw_id")),
                   {r.Int(QStringLiteral("kind")), r.Int(QStringLiteral("number"))}}] =
            r.Int(QStringLiteral("gap"));
    QVERIFY2(storedGap == expectedGap, "the gaps of the number rows differ from the texts");

    const QList<TRow> marks =
        Select(AConnection,
               QStringLiteral("SELECT mark_date, triplets FROM lottery_marks WHERE lottery_id = :l "
                              "ORDER BY 1"),
               ALottery);
    QVERIFY2(marks.size() >= 3, "the history is too short to test its marks");
    QVERIFY2(std::any_of(marks.begin(), marks.end(),
                         [](const TRow& m) { return m.Bool(QStringLiteral("triplets")); }),
             "no mark keeps triplets");
    int blockStart = 0;
    for (const TRow& m : marks) {
        const QDate markDate = m.Date(QStringLiteral("mark_date"));
        QMap<TKey, TCount> numbers;
        QMap<TKey, TCount> pairs;
        QMap<TKey, TCount> triplets;
        int blockEnd = 0;
        for (const TRow& d : draws) {
            if (d.Date(QStringLiteral("draw_date")) > markDate)
                break;
            ++blockEnd;
            const int id = d.Int(QStringLiteral("id"));
            for (int kind = 0; kind < 2; ++kind)
                for (int x : Distinct(d.Text(kind == 0 ? QStringLiteral("main_numbers")
                                                       : QStringLiteral("extra_numbers")))) {
                    const qint64 gap = expectedGap[{id, {kind, x}}];
                    numbers[{kind, x}].Cnt += 1;
                    numbers[{kind, x}].SqSum += gap * gap;
                }
            const QList<int> main = Distinct(d.Text(QStringLiteral("main_numbers")));
            for (int a = 0; a < main.size(); ++a)
                for (int b = a + 1; b < main.size(); ++b) {
                    pairs[{main[a], main[b]}].Cnt += 1;
                    for (int c = b + 1; c < main.size(); ++c)
                        triplets[{main[a], main[b], main[c]}].Cnt += 1;
                }
        }
        QVERIFY2(blockEnd - blockStart < 512,
                 qPrintable(QStringLiteral("the block before the mark of %1 holds %2 draws")
                                .arg(markDate.toString(Qt::ISODate))
                                .arg(blockEnd - blockStart)));
        blockStart = blockEnd;

        // A row whose count came down to 0 may stay; it counts as absent.
        auto compare = [&](const QString& ATable, const QStringList& AKey,
                           const QMap<TKey, TCount>& ACounted) {
            const bool squares = ATable == QLatin1String("mark_numbers");
            TQuery q(AConnection);
            q.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE lottery_id = :l AND mark_date = :m")
                         .arg(ATable));
            q.SetParam(QStringLiteral("l"), ALottery);
            q.SetParam(QStringLiteral("m"), markDate);
            q.Open();
            QMap<TKey, TCount> stored;
            for (const TRow& r : q.Rows()) {
                TKey key;
                for (const QString& column : AKey)
                    key.append(r.Int(column));
                const TCount count{r.Int(QStringLiteral("cnt")),
                                   squares ? r.Value(QStringLiteral("sq_sum")).toLongLong() : 0};
                if (count.Cnt != 0)
                    stored[key] = count;
            }
            QVERIFY2(stored == ACounted,
                     qPrintable(QStringLiteral("%1 at the mark of %2:\n stored  %3\n counted %4")
                                    .arg(ATable, markDate.toString(Qt::ISODate), Describe(stored),
                                         Describe(ACounted))));
        };
        compare(QStringLiteral("mark_numbers"), {QStringLiteral("kind"), QStringLiteral("number")},
                numbers);
        compare(QStringLiteral("mark_pairs"), {QStringLiteral("n1"), QStringLiteral("n2")}, pairs);
        // Triplets are kept at some marks only.
        compare(QStringLiteral("mark_triplets"),
                {QStringLiteral("n1"), QStringLiteral("n2"), QStringLiteral("n3")},
                m.Bool(QStringLiteral("triplets")) ? triplets : QMap<TKey, TCount>());
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY2(
        draws.size() - blockStart < 256,
        qPrintable(QStringLiteral("%1 draws after the last mark").arg(draws.size() - blockStart)));
}

} // namespace

class TestLongHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void storedRunningValues();
    void statisticsAroundMarks();
    void statisticsOverLongPeriods();

private:
    std::unique_ptr<TTestDatabase> FDb;
    QString FConnection;
    QList<QDate> FMarks;
    const QDate FFirst{2001, 1, 1};
    const int FInOrder = 1100;
};

// One history for every test here, as writing it is what takes time: in date order first, so
// that marks come as it grows; then many draws inside the first blocks, so that one of them
// must be split; then draws anywhere, before the first and after the last; then corrections
// that move draws across marks or change their numbers.
void TestLongHistory::initTestCase()
{
    FDb = std::make_unique<TTestDatabase>();
    FConnection = FDb->ConnectionName();
    const QString& c = FConnection;
    QRandomGenerator random(4711u);
    QList<int> ids;
    // Every forced-write commit waits for the disk: a hundred draws share one.
    auto transaction = std::make_unique<TTransaction>(c);
    auto add = [&](QDate ADate) {
        if (ids.size() % 100 == 99) {
            transaction->Commit();
            transaction = std::make_unique<TTransaction>(c);
        }
        const QString extra = random.bounded(12) == 0 ? QString() : RandomNumbers(random, 1, 0, 9);
        ids.append(AddDraw(c, kLotto6aus49, ADate, RandomNumbers(random, 6, 1, 49), extra));
        if (ids.size() % 10 == 0) // another lottery in between must not leak into this one
            AddDraw(c, kEurojackpot, ADate, RandomNumbers(random, 5, 1, 50),
                    RandomNumbers(random, 2, 1, 12));
    };
    for (int i = 0; i < FInOrder; ++i)
        add(FFirst.addDays(i));
    for (int i = 0; i < 300; ++i)
        add(FFirst.addDays(10 + int(random.bounded(190))));
    for (int i = 0; i < 120; ++i)
        add(FFirst.addDays(int(random.bounded(-60, FInOrder + 60))));
    for (int i = 0; i < 60; ++i) {
        const int id = ids.at(int(random.bounded(ids.size())));
        TQuery q(c);
        q.SetSQL(QStringLiteral("SELECT draw_date FROM draws WHERE id = :id"));
        q.SetParam(QStringLiteral("id"), id);
        q.Open();
        const QDate date = random.bounded(2)
                               ? FFirst.addDays(int(random.bounded(-60, FInOrder + 60)))
                               : q.Rows().at(0).Date(QStringLiteral("draw_date"));
        UpdateDraw(c, id, date, RandomNumbers(random, 6, 1, 49), RandomNumbers(random, 1, 0, 9));
    }
    transaction->Commit();
    for (const TRow& m : Select(
             c,
             QStringLiteral("SELECT mark_date FROM lottery_marks WHERE lottery_id = :l ORDER BY 1"),
             kLotto6aus49))
        FMarks.append(m.Date(QStringLiteral("mark_date")));
}

void TestLongHistory::storedRunningValues()
{
    VerifyStoredRunningValues(FConnection, kLotto6aus49);
}

// Periods that end on a mark, start just after one, or span one: each end may take the mark
// before it, the one after it, or none.
void TestLongHistory::statisticsAroundMarks()
{
    QRandomGenerator random(815u);
    const QDate from = FFirst.addDays(-60);
    const QDate to = FFirst.addDays(FInOrder + 60);
    for (const QDate& mark : FMarks) {
        CompareAllStatistics(FConnection, kLotto6aus49, from, mark);
        CompareAllStatistics(FConnection, kLotto6aus49, mark.addDays(1), to);
        CompareAllStatistics(FConnection, kLotto6aus49, mark.addDays(-int(random.bounded(1, 200))),
                             mark.addDays(int(random.bounded(1, 400))));
        if (QTest::currentTestFailed())
            return;
    }
}

void TestLongHistory::statisticsOverLongPeriods()
{
    QRandomGenerator random(816u);
    CompareAllStatistics(FConnection, kLotto6aus49, FFirst.addDays(-60),
                         FFirst.addDays(FInOrder + 60));
    for (int i = 0; i < 6 && !QTest::currentTestFailed(); ++i) {
        const QDate a = FFirst.addDays(int(random.bounded(-60, FInOrder / 2)));
        CompareAllStatistics(FConnection, kLotto6aus49, a,
                             a.addDays(int(random.bounded(FInOrder / 2, FInOrder))));
    }
}

QTEST_GUILESS_MAIN(TestLongHistory)
#include "tst_long_history.moc"
