#include "uViewHead.h"

#include "dmMain.h"
#include "uDateUtils.h"
#include "uFonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QFont ViewFont(const QString& AFamily, int APixels, bool ABold, bool AItalic)
{
    QFont font(AFamily);
    font.setPixelSize(APixels);
    font.setBold(ABold);
    font.setItalic(AItalic);
    return font;
}

TViewHead TViewHead::Build(QWidget* AView, bool APeriodBold)
{
    TViewHead head;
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
    head.PeriodLayout->addStretch(1);
    head.Layout->addWidget(head.PeriodPanel);
    return head;
}

QVBoxLayout* TfrView::BuildHead(bool APeriodBold)
{
    const TViewHead head = TViewHead::Build(this, APeriodBold);
    pnlContainer = head.Container;
    lblTitle = head.Title;
    pnlPeriod = head.PeriodPanel;
    lblPeriod = head.Period;
    lblPeriodValue = head.PeriodValue;
    FPeriodLayout = head.PeriodLayout;
    return head.Layout;
}

void TfrView::TakeData(TOptionalLottery ALottery)
{
    FLottery = std::move(ALottery);
    if (DM) {
        FPeriodFrom = DM->PeriodFrom();
        FPeriodTo = DM->PeriodTo();
    }
    lblPeriodValue->setText(DM ? TDateUtils::FormatDate(FPeriodFrom) + QStringLiteral(" - ") +
                                     TDateUtils::FormatDate(FPeriodTo)
                               : QString());
}

QString TfrView::LanguageCode()
{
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
}
