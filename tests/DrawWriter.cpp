// The victim of tst_durability: writes draws of "Lotto 6aus49" through the data module until it
// is killed. Usage: draw_writer DATA_FOLDER SEED [WRITES]
//
// Every write is announced on its own flushed line before it starts and again once the data
// module has returned from it, so the killer knows what was committed and what may have been
// cut off:
//   READY
//   BEGIN ADD yyyy-MM-dd MAIN EXTRA        then   COMMITTED ADD yyyy-MM-dd MAIN EXTRA
//   BEGIN UPDATE ID yyyy-MM-dd MAIN EXTRA  then   COMMITTED UPDATE ID yyyy-MM-dd MAIN EXTRA
#include "dmMain.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

namespace {

const QString LotteryName = QStringLiteral("Lotto 6aus49");

void Say(const QString& ALine)
{
    std::fputs(qPrintable(ALine + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

void Fail(const QString& AMessage)
{
    std::fputs(qPrintable(AMessage + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

QString MainNumbers(QRandomGenerator& ARandom)
{
    QList<int> numbers;
    while (numbers.size() < 6) {
        const int n = ARandom.bounded(1, 50);
        if (!numbers.contains(n))
            numbers.append(n);
    }
    QStringList texts;
    for (int n : numbers)
        texts.append(QString::number(n));
    return texts.join(QLatin1Char(','));
}

QString ExtraNumbers(QRandomGenerator& ARandom)
{
    return QString::number(ARandom.bounded(0, 10));
}

QString Payload(QDate ADate, const QString& AMain, const QString& AExtra)
{
    return ADate.toString(Qt::ISODate) + QLatin1Char(' ') + AMain + QLatin1Char(' ') + AExtra;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        Fail(QStringLiteral("Usage: draw_writer DATA_FOLDER SEED [WRITES]"));
        return 2;
    }
    QRandomGenerator random(args.at(2).toUInt());
    const int writes = args.size() > 3 ? args.at(3).toInt() : 1000000;

    QString error;
    DM = new TDM(args.at(1), [&error](const QString& AMessage) { error = AMessage; });
    if (!DM->IsConnected()) {
        Fail(error);
        return 2;
    }
    int lotteryId = 0;
    for (const TLottery& lottery : DM->GetLotteries())
        if (lottery.LotteryName() == LotteryName)
            lotteryId = lottery.ID();
    if (lotteryId == 0) {
        Fail(QStringLiteral("No lottery named ") + LotteryName);
        return 2;
    }
    const QDate first(2000, 1, 1);
    DM->SetPeriod(first, QDate(2100, 12, 31));
    QList<TDraw> draws = DM->GetDraws(lotteryId);
    QDate last = draws.isEmpty() ? first : draws.first().DrawDate();
    Say(QStringLiteral("READY"));

    try {
        for (int i = 0; i < writes; ++i) {
            const QString main = MainNumbers(random);
            const QString extra = ExtraNumbers(random);
            const int choice = random.bounded(10);
            if (choice < 2 && !draws.isEmpty()) {
                // A correction, half of them moving the draw to another day.
                const TDraw& old = draws.at(random.bounded(int(draws.size())));
                const QDate date = choice == 0
                                       ? old.DrawDate()
                                       : first.addDays(random.bounded(first.daysTo(last) + 1));
                const QString what =
                    QStringLiteral("UPDATE %1 ").arg(old.ID()) + Payload(date, main, extra);
                Say(QStringLiteral("BEGIN ") + what);
                DM->UpdateDraw(old.ID(), date, main, extra);
                Say(QStringLiteral("COMMITTED ") + what);
            } else {
                // Mostly the next draw day; the rest back-dated, which shifts every later row.
                const bool backDated = choice >= 7;
                const QDate date = backDated ? first.addDays(random.bounded(first.daysTo(last) + 1))
                                             : last.addDays(random.bounded(3, 5));
                last = std::max(last, date);
                const QString what = QStringLiteral("ADD ") + Payload(date, main, extra);
                Say(QStringLiteral("BEGIN ") + what);
                DM->AddDraw(lotteryId, date, main, extra);
                Say(QStringLiteral("COMMITTED ") + what);
            }
            if (i % 10 == 0)
                draws = DM->GetDraws(lotteryId);
        }
    } catch (const EDrawscopeError& e) {
        Fail(QStringLiteral("Error: ") + e.Message());
        return 3;
    }
    delete DM;
    DM = nullptr;
    return 0;
}
