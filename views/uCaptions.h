#pragma once

#include <QString>
#include <QStringList>

class QHeaderView;
class QLabel;
class QPushButton;

// Widths that hold a caption in every language of the table of texts, measured with the
// widget's own font and style: no language cuts a caption, and a change of language moves
// nothing on screen.
class TCaptions
{
public:
    // The text of AKey in each language of the table (the key itself where there is none).
    static QStringList AllTexts(const QString& AKey);

    // The width each widget needs to show the longest of ATexts in full, at least AMinimum.
    static int LabelWidth(const QLabel* ALabel, const QStringList& ATexts, int AMinimum);
    static int ButtonWidth(const QPushButton* AButton, const QStringList& ATexts, int AMinimum);
    static int TitleWidth(const QHeaderView* AHeader, const QStringList& ATexts, int AMinimum);
};
