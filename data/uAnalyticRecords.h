#pragma once

#include <QList>

// One row of a frequency list: a number, a pair or a triplet, and how often it came.
struct TNumberFrequency
{
    QList<int> Numbers;
    int Frequency = 0;

    bool operator==(const TNumberFrequency& AOther) const
    {
        return Numbers == AOther.Numbers && Frequency == AOther.Frequency;
    }
};
