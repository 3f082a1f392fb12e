/*
 * Builds the head that each view puts on top of its body and fills it from the data module.
 * TViewHead::Build() creates the labels and TfrView::BuildHead() keeps them as members. TakeData()
 * reads the period, the rule changes within it and whether it holds any draws; ShowPeriodNotes()
 * turns these into the rules line and the note over an empty grid. TakeData() only reads: the
 * labels change when ApplyHeadLanguage() calls ShowPeriodNotes(), which shows what the last
 * TakeData() read. The note is a child of the host given to SetNoDrawsHost(), and an event filter
 * on that host re-centres it on each resize.
 */
#include "uViewHead.h"

#include "dmMain.h"
#include "uDateUtils.h"
#include "uFonts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The note on an empty period is at most this wide, so that its lines stay short enough to
// read at a glance over a wide grid.
constexpr int NoDrawsMaxWidth = 600;
// Space kept free between each edge of the host and the note.
constexpr int NoDrawsInset = 10;

// A rule set as the draw editor names it: "5 of 1-69 + 1 of 1-26".
QString RulesText(const QString& ALanguage, const TLotteryRules& ARules)
{
    // One pattern serves both kinds of numbers, filled with count, start and finish in that order.
    const QString count = TTranslations::GetText(ALanguage, QStringLiteral("DRAW_RULES_COUNT"));
    QString text =
        QString(count).arg(ARules.MainCount()).arg(ARules.MainStart()).arg(ARules.MainFinish());
    // The extra numbers are named only when the rules draw any.
    if (ARules.ExtraCount() > 0)
        text += QStringLiteral(" + ") + QString(count)
                                            .arg(ARules.ExtraCount())
                                            .arg(ARules.ExtraStart())
                                            .arg(ARules.ExtraFinish());
    return text;
}

} // namespace

QFont ViewFont(const QString& AFamily, int APixels, bool ABold, bool AItalic)
{
    // Sized in pixels, not points.
    QFont font(AFamily);
    font.setPixelSize(APixels);
    font.setBold(ABold);
    font.setItalic(AItalic);
    return font;
}

TViewHead TViewHead::Build(QWidget* AView, bool APeriodBold)
{
    TViewHead head;
    // The outer layout has no margins, so the container fills the view; the 10-pixel margins are
    // the container's.
    auto* outer = new QVBoxLayout(AView);
    outer->setContentsMargins(0, 0, 0, 0);
    head.Container = new QWidget(AView);
    head.Container->setObjectName(QStringLiteral("pnlContainer"));
    outer->addWidget(head.Container);
    head.Layout = new QVBoxLayout(head.Container);
    head.Layout->setContentsMargins(10, 10, 10, 10);
    head.Layout->setSpacing(0);

    head.Title = new QLabel(head.Container);
    head.Title->setObjectName(QStringLiteral("lblTitle"));
    head.Title->setFont(ViewFont(TitleFontFamily, 16, true));
    head.Layout->addWidget(head.Title);

    head.PeriodPanel = new QWidget(head.Container);
    head.PeriodPanel->setObjectName(QStringLiteral("pnlPeriod"));
    // The row keeps its 25 pixels whatever its labels hold.
    head.PeriodPanel->setFixedHeight(25);
    head.PeriodLayout = new QHBoxLayout(head.PeriodPanel);
    head.PeriodLayout->setContentsMargins(0, 0, 0, 0);
    head.Period = new QLabel(head.PeriodPanel);
    head.Period->setObjectName(QStringLiteral("lblPeriod"));
    head.Period->setFont(ViewFont(UiFontFamily, 12, APeriodBold));
    head.PeriodValue = new QLabel(head.PeriodPanel);
    head.PeriodValue->setObjectName(QStringLiteral("lblPeriodValue"));
    head.PeriodValue->setFont(ViewFont(UiFontFamily, 12, true));
    head.PeriodLayout->addWidget(head.Period);
    head.PeriodLayout->addWidget(head.PeriodValue);
    // The stretch keeps caption and value at the left; labels that a view adds to the period row
    // later go after it, at the right.
    head.PeriodLayout->addStretch(1);
    head.Layout->addWidget(head.PeriodPanel);

    // One line, bold and in a warm colour: a statistic over this period mixes two formats of
    // the game, and the user should see that before reading it.
    head.RulesChange = new QLabel(head.Container);
    head.RulesChange->setObjectName(QStringLiteral("lblRulesChange"));
    head.RulesChange->setFont(ViewFont(UiFontFamily, 12, true));
    // Plain text, so nothing in a translation or a rule set is read as markup.
    head.RulesChange->setTextFormat(Qt::PlainText);
    QPalette palette = head.RulesChange->palette();
    palette.setColor(QPalette::WindowText, QColor(170, 68, 0));
    head.RulesChange->setPalette(palette);
    // Hidden until ShowPeriodNotes() finds a change to name.
    head.RulesChange->hide();
    head.Layout->addWidget(head.RulesChange);
    return head;
}

QVBoxLayout* TfrView::BuildHead(bool APeriodBold)
{
    // The widgets are children of this view, so the struct only hands over pointers and can go
    // once they are kept.
    const TViewHead head = TViewHead::Build(this, APeriodBold);
    pnlContainer = head.Container;
    lblTitle = head.Title;
    pnlPeriod = head.PeriodPanel;
    lblPeriod = head.Period;
    lblPeriodValue = head.PeriodValue;
    lblRulesChange = head.RulesChange;
    FPeriodLayout = head.PeriodLayout;
    return head.Layout;
}

void TfrView::TakeData(TOptionalLottery ALottery)
{
    FLottery = std::move(ALottery);
    // Without a data module the old period stays and the period value shows empty.
    if (DM) {
        FPeriodFrom = DM->PeriodFrom();
        FPeriodTo = DM->PeriodTo();
    }
    lblPeriodValue->setText(DM ? TDateUtils::FormatDate(FPeriodFrom) + QStringLiteral(" - ") +
                                     TDateUtils::FormatDate(FPeriodTo)
                               : QString());

    // The notes are cleared before the checks, so a view with no lottery, no connection or an
    // invalid period shows none.
    FRuleChanges.clear();
    FPeriodEmpty = false;
    FStoredDraws = {};
    if (!FLottery || !DM || !DM->IsConnected() || !FPeriodFrom.isValid() || !FPeriodTo.isValid())
        return;
    const int id = FLottery->ID();
    FRuleChanges = TLotteryRules::ChangesIn(DM->GetLotteryRules(id), FPeriodFrom, FPeriodTo);
    // Only an empty period needs the span of the stored draws, for the second line of the note.
    FPeriodEmpty = DM->GetDrawsCount(id, FPeriodFrom, FPeriodTo) == 0;
    if (FPeriodEmpty)
        FStoredDraws = DM->GetDrawSpan(id);
}

void TfrView::SetNoDrawsHost(QWidget* AHost)
{
    FNoDrawsHost = AHost;
    // A child of the host, so it stands over the host's area.
    lblNoDraws = new QLabel(AHost);
    lblNoDraws->setObjectName(QStringLiteral("lblNoDraws"));
    lblNoDraws->setFont(ViewFont(UiFontFamily, 13, false));
    lblNoDraws->setTextFormat(Qt::PlainText);
    lblNoDraws->setWordWrap(true);
    lblNoDraws->setAlignment(Qt::AlignCenter);
    lblNoDraws->setMargin(12);
    lblNoDraws->setFrameShape(QFrame::StyledPanel);
    // It stands on the grid's own background, and the grid under it still takes the clicks.
    lblNoDraws->setBackgroundRole(QPalette::Base);
    // Without filling, the grid would show through the label's background.
    lblNoDraws->setAutoFillBackground(true);
    lblNoDraws->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblNoDraws->hide();
    // Through this filter the view re-places the note whenever the host is resized.
    AHost->installEventFilter(this);
}

bool TfrView::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // The event is passed on unfiltered, so the host still handles its own resize.
    if (AWatched == FNoDrawsHost && AEvent->type() == QEvent::Resize)
        PlaceNoDraws();
    return QWidget::eventFilter(AWatched, AEvent);
}

void TfrView::PlaceNoDraws()
{
    // Nothing to place while the note is hidden; ShowPeriodNotes() places it right after showing
    // it.
    if (!lblNoDraws || !FNoDrawsHost || lblNoDraws->isHidden())
        return;
    const QRect area =
        FNoDrawsHost->rect().adjusted(NoDrawsInset, NoDrawsInset, -NoDrawsInset, -NoDrawsInset);
    // A host 1000 wide gives an area of 980 and a note of 600; a host 15 wide gives an area of -5,
    // and the width floors at 1.
    const int width = std::max(std::min(area.width(), NoDrawsMaxWidth), 1);
    // As high as its wrapped lines need: the note is never cut, in any language.
    const QSize size(width, lblNoDraws->heightForWidth(width));
    // Centred in the inset area; a note taller than the area spills over it equally above and
    // below.
    lblNoDraws->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
    // Raised above the host's other children, such as ones created after it.
    lblNoDraws->raise();
}

void TfrView::ShowPeriodNotes()
{
    const QString code = LanguageCode();
    // Every text here comes from the language read once at the start of the call.
    const auto text = [&](const char* AKey) {
        return TTranslations::GetText(code, QLatin1String(AKey));
    };

    // The tooltip is cleared too, so no list of old changes stays on a hidden line.
    if (FRuleChanges.isEmpty()) {
        lblRulesChange->clear();
        lblRulesChange->setToolTip(QString());
        lblRulesChange->hide();
    } else {
        // One change is named in full; of several, the line names the latest and how many
        // there are, and the tooltip lists each, so that the line stays one line.
        const TLotteryRules& latest = FRuleChanges.last();
        const QString date = TDateUtils::FormatDate(latest.ValidFrom());
        const QString rules = RulesText(code, latest);
        lblRulesChange->setText(FRuleChanges.size() == 1
                                    ? text("VIEW_RULES_CHANGED").arg(date, rules)
                                    : text("VIEW_RULES_CHANGED_MANY")
                                          .arg(QString::number(FRuleChanges.size()), date, rules));
        QStringList changes;
        for (const TLotteryRules& change : std::as_const(FRuleChanges))
            changes.append(
                text("VIEW_RULES_CHANGED")
                    .arg(TDateUtils::FormatDate(change.ValidFrom()), RulesText(code, change)));
        lblRulesChange->setToolTip(changes.join(QLatin1Char('\n')));
        lblRulesChange->show();
    }

    // A view that never set a host has no note to show.
    if (!lblNoDraws)
        return;
    if (!FPeriodEmpty) {
        lblNoDraws->clear();
        lblNoDraws->hide();
        return;
    }
    // The second line gives the days of the lottery's stored draws, or says there are none.
    const QString stored = FStoredDraws.IsEmpty()
                               ? text("VIEW_NO_STORED_DRAWS")
                               : text("VIEW_STORED_DRAWS")
                                     .arg(TDateUtils::FormatDate(FStoredDraws.First),
                                          TDateUtils::FormatDate(FStoredDraws.Latest));
    lblNoDraws->setText(
        text("VIEW_NO_DRAWS")
            .arg(TDateUtils::FormatDate(FPeriodFrom), TDateUtils::FormatDate(FPeriodTo)) +
        QLatin1Char('\n') + stored);
    lblNoDraws->show();
    // Placed only after show(), because PlaceNoDraws() skips a hidden note.
    PlaceNoDraws();
}

QString TfrView::LanguageCode()
{
    // Without a data module the texts are English.
    return DM ? DM->LanguageCode() : QStringLiteral("en");
}

QString TfrView::Text(const QString& AKey)
{
    return TTranslations::GetText(LanguageCode(), AKey);
}

void TfrView::ApplyHeadLanguage(const QString& ATitle)
{
    lblTitle->setText(ATitle);
    lblPeriod->setText(Text(QStringLiteral("PERIOD")));
    // The notes are rebuilt in the new language from what TakeData() stored; nothing is read
    // again.
    ShowPeriodNotes();
}
