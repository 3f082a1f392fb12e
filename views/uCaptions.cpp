/*
 * Measures the width a label, button or header title needs so that its caption fits in every
 * language of the translation table. AllTexts collects one text per language. Each width function
 * then takes the largest need over those texts, never less than the given minimum, using the
 * widget's own font and style.
 */
#include "uCaptions.h"

#include "uTranslations.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>

#include <algorithm>

QStringList TCaptions::AllTexts(const QString& AKey)
{
    QStringList texts;
    for (const QString& lang : TTranslations::Languages())
        texts.append(TTranslations::GetText(lang, AKey));
    // Without any languages the key itself is measured, so the width functions always see at least
    // one text.
    if (texts.isEmpty())
        texts.append(AKey);
    return texts;
}

int TCaptions::LabelWidth(const QLabel* ALabel, const QStringList& ATexts, int AMinimum)
{
    const QFontMetrics metrics(ALabel->font());
    const QMargins margins = ALabel->contentsMargins();
    int width = AMinimum;
    for (const QString& text : ATexts)
        width = std::max(width, metrics.horizontalAdvance(text) + margins.left() + margins.right() +
                                    2 * ALabel->margin());
    return width;
}

int TCaptions::ButtonWidth(const QPushButton* AButton, const QStringList& ATexts, int AMinimum)
{
    const QFontMetrics metrics(AButton->font());
    int width = AMinimum;
    for (const QString& text : ATexts) {
        QStyleOptionButton option;
        option.initFrom(AButton);
        option.text = text;
        // Qt::TextShowMnemonic sizes an ampersand as the underline it becomes, not as a character.
        // The style then adds the button's frame and padding.
        const QSize content = metrics.size(Qt::TextShowMnemonic, text);
        width =
            std::max(width, AButton->style()
                                ->sizeFromContents(QStyle::CT_PushButton, &option, content, AButton)
                                .width());
    }
    return width;
}

int TCaptions::TitleWidth(const QHeaderView* AHeader, const QStringList& ATexts, int AMinimum)
{
    // Measured in bold, as the header itself sizes its sections, so that a title fits also
    // where the style shows it highlighted.
    QFont font = AHeader->font();
    font.setBold(true);
    int width = AMinimum;
    for (const QString& text : ATexts) {
        QStyleOptionHeader option;
        // A fresh option is made for each text and set from the header, so the style measures it
        // in the header's own state.
        option.initFrom(AHeader);
        option.orientation = Qt::Horizontal;
        option.fontMetrics = QFontMetrics(font);
        option.text = text;
        width = std::max(width,
                         AHeader->style()
                             ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), AHeader)
                             .width());
    }
    return width;
}
