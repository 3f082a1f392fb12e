/*
 * Builds a one-page report of a view and sends it to a printer or a PDF file. HeadOf gathers the
 * title, the shown lottery and period, the draw count, the rule sets of the period and a
 * fingerprint from DM. HeadLines and FootLine turn that head into translated text. Paint draws the
 * head at the top and the foot at the bottom, then scales the widget's own rendering into the
 * space between them. PrintWithDialog and WritePdf each hand Paint a device, and
 * ExportPdfWithDialog suggests a file name before calling WritePdf and showing any failure.
 */
#include "uViewPrinter.h"
#include "dmMain.h"
#include "uDateUtils.h"
#include "uMessages.h"
#include "uReport.h"
#include "uTranslations.h"
#include "uViewHead.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#ifndef DRAWSCOPE_VERSION
// Used both in the "made" line and in the PDF creator string when the build defines no version.
#define DRAWSCOPE_VERSION "0"
#endif

namespace {

QString Text(const QString& AKey)
{
    // Uses "en" whenever there is no DM.
    return TTranslations::GetText(DM ? DM->LanguageCode() : QStringLiteral("en"), AKey);
}

QString RulesText(const TLotteryRules& ARules)
{
    const QString count = Text(QStringLiteral("DRAW_RULES_COUNT"));
    QString text = count.arg(ARules.MainCount()).arg(ARules.MainStart()).arg(ARules.MainFinish());
    // The same count template formats the main numbers and, only when ExtraCount is above zero,
    // the extra ones, joined by " + ".
    if (ARules.ExtraCount() > 0)
        text += QStringLiteral(" + ") +
                count.arg(ARules.ExtraCount()).arg(ARules.ExtraStart()).arg(ARules.ExtraFinish());
    return text;
}

// The rule sets that held on some day of the period: the one of its first day, then each that
// began within it, the later ones with the day they began.
QString PeriodRules(const QList<TLotteryRules>& ARules, QDate AFrom, QDate ATo)
{
    QStringList parts;
    if (const std::optional<TLotteryRules> first = TLotteryRules::OfDate(ARules, AFrom))
        parts.append(RulesText(*first));
    // The strict "> AFrom" skips a set that began on AFrom itself, so it is not listed after the
    // first part a second time; a set begun before the period plus one begun inside it gives two
    // parts.
    for (const TLotteryRules& rules : ARules)
        if (rules.ValidFrom() > AFrom && rules.ValidFrom() <= ATo)
            parts.append(Text(QStringLiteral("PRINT_RULES_FROM"))
                             .arg(TDateUtils::FormatDate(rules.ValidFrom()), RulesText(rules)));
    // The result is empty when no set applies, and HeadLines then drops the rules line.
    return parts.join(QStringLiteral("; "));
}

} // namespace

TViewPrinter::TReportHead TViewPrinter::HeadOf(const QWidget* AView)
{
    TReportHead head;
    head.Made = QDate::currentDate();
    const auto* view = qobject_cast<const TfrView*>(AView);
    if (!view)
        return head;
    head.Title = view->lblTitle ? view->lblTitle->text() : QString();
    head.Lottery = view->ShownLottery();
    head.From = view->ShownFrom();
    head.To = view->ShownTo();
    // Without a lottery or DM, Draws stays 0 and Rules and Fingerprint stay empty.
    if (head.Lottery && DM) {
        const int id = head.Lottery->ID();
        head.Draws = DM->GetDrawsCount(id, head.From, head.To);
        head.Rules = PeriodRules(DM->GetLotteryRules(id), head.From, head.To);
        head.Fingerprint = TReport::Fingerprint(DM->ConnectionName(), id, head.From, head.To);
    }
    return head;
}

QStringList TViewPrinter::HeadLines(const TReportHead& AHead)
{
    QStringList lines;
    lines.append(AHead.Lottery ? AHead.Title + QStringLiteral(": ") + AHead.Lottery->LotteryName()
                               : AHead.Title);
    lines.append(Text(QStringLiteral("PRINT_PERIOD"))
                     .arg(TDateUtils::FormatDate(AHead.From), TDateUtils::FormatDate(AHead.To))
                     .arg(AHead.Draws));
    if (!AHead.Rules.isEmpty())
        lines.append(Text(QStringLiteral("PRINT_RULES")).arg(AHead.Rules));
    lines.append(Text(QStringLiteral("PRINT_MADE"))
                     .arg(TDateUtils::FormatDate(AHead.Made), QStringLiteral(DRAWSCOPE_VERSION)));
    return lines;
}

QString TViewPrinter::FootLine(const TReportHead& AHead)
{
    return Text(QStringLiteral("PRINT_FINGERPRINT")).arg(AHead.Fingerprint);
}

void TViewPrinter::Paint(QWidget* AView, const TReportHead& AHead, QPagedPaintDevice* ADevice)
{
    QPainter painter(ADevice);
    const QRect page(0, 0, ADevice->width(), ADevice->height());
    // Sizes follow the page, whatever the device's resolution.
    const int unit = page.height() / 60;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(unit);
    QFont bold = font;
    bold.setBold(true);
    // Example: a page 3000 units high gives a unit of 50, so body text is 50 px and the title line
    // is 75 px.
    bold.setPixelSize(unit * 3 / 2);

    int y = 0;
    const QStringList lines = HeadLines(AHead);
    for (int i = 0; i < lines.size(); ++i) {
        painter.setFont(i == 0 ? bold : font);
        // Word wrap can give one line several rows, so y moves below the measured rectangle plus
        // half a unit rather than by one fixed line height.
        const QRect r = painter.boundingRect(QRect(0, y, page.width(), page.height()),
                                             Qt::TextWordWrap, lines.at(i));
        painter.drawText(r, Qt::TextWordWrap, lines.at(i));
        y = r.bottom() + unit / 2;
    }
    y += unit / 2;
    painter.drawLine(0, y, page.width(), y);
    y += unit;

    painter.setFont(font);
    const QString foot = FootLine(AHead);
    // The foot is measured at the top only to learn its height, then drawn flush with the page
    // bottom.
    const QRect footRect =
        painter.boundingRect(QRect(0, 0, page.width(), page.height()), Qt::TextWordWrap, foot);
    const int footTop = page.height() - footRect.height();
    painter.drawText(QRect(0, footTop, page.width(), footRect.height()), Qt::TextWordWrap, foot);
    painter.drawLine(0, footTop - unit / 2, page.width(), footTop - unit / 2);

    // The view as it stands, as large as the room between head and foot allows.
    const QRect room(0, y, page.width(), footTop - unit - y);
    const QSize size = AView->size();
    // If the view has no size, or the head and foot leave no height, the page keeps only its head
    // and foot.
    if (size.isEmpty() || room.height() <= 0)
        return;
    // The smaller ratio keeps the aspect: a 1000×500 view in a 2800×1000 room gets min(2.8, 2.0) =
    // 2.0 and fills 2000×1000 at the left edge.
    const double scale =
        std::min(double(room.width()) / size.width(), double(room.height()) / size.height());
    painter.save();
    painter.translate(room.left(), room.top());
    painter.scale(scale, scale);
    AView->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.restore();
}

bool TViewPrinter::WritePdf(QWidget* AView, const QString& APath, QString& AError)
{
    const TReportHead head = HeadOf(AView);
    {
        QPdfWriter writer(APath);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(HeadLines(head).value(0));
        writer.setCreator(QStringLiteral("Drawscope " DRAWSCOPE_VERSION));
        Paint(AView, head, &writer);
    }
    // The writer says nothing of a failure: the file tells.
    QFile file(APath);
    // The file must open and begin with the PDF signature "%PDF-".
    if (!file.open(QIODevice::ReadOnly) || !file.read(5).startsWith("%PDF-")) {
        // A file that exists reports its own error string; otherwise the translated "not written"
        // text is used.
        AError = file.exists() ? file.errorString() : Text(QStringLiteral("PRINT_NOT_WRITTEN"));
        return false;
    }
    return true;
}

void TViewPrinter::PrintWithDialog(QWidget* AView)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, AView->window());
    dialog.setWindowTitle(Text(QStringLiteral("PRINT_TITLE")));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The head is read only after the dialog is accepted.
    TMessages::Guard(AView->window(), [&] { Paint(AView, HeadOf(AView), &printer); });
}

void TViewPrinter::ExportPdfWithDialog(QWidget* AView)
{
    const auto* view = qobject_cast<const TfrView*>(AView);
    QString name = QStringLiteral("Drawscope");
    if (view && view->ShownLottery())
        name =
            QStringLiteral("%1 %2 - %3")
                .arg(view->ShownLottery()->LotteryName(), view->ShownFrom().toString(Qt::ISODate),
                     view->ShownTo().toString(Qt::ISODate));
    // Slashes, backslashes and colons, for example inside the lottery name, become hyphens so the
    // name stays one file name.
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            c = QLatin1Char('-');
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path =
        QFileDialog::getSaveFileName(AView->window(), Text(QStringLiteral("EXPORT_PDF_TITLE")),
                                     QDir(folder).filePath(name + QStringLiteral(".pdf")),
                                     Text(QStringLiteral("EXPORT_PDF_FILTER")));
    // An empty path means the user cancelled the dialog.
    if (path.isEmpty())
        return;
    TMessages::Guard(AView->window(), [&] {
        QString error;
        // The message shows the path with the platform's separators, together with WritePdf's
        // error.
        if (!WritePdf(AView, path, error))
            TMessages::Show(AView->window(), Text(QStringLiteral("GRID_EXPORT_FAILED"))
                                                 .arg(QDir::toNativeSeparators(path), error));
    });
}
