#include "ConditionsText.h"

#include "ChartScale.h"

#include <QStringList>

using wimmelfeld::ConditionTable;
using wimmelfeld::TConditionInfo;
using wimmelfeld::TConditions;

namespace {

// "Gartenradius 20". The unit stays in the dialog: in a line of several conditions it mostly
// repeats the label ("Tropfen im Feld 6 Tropfen").
QString Named(const TConditionInfo& Info, int Value) {
    return QString::fromUtf8(Info.Label.data(), qsizetype(Info.Label.size())) + QLatin1Char(' ') +
           QString::number(Value);
}

} // namespace

QString ConditionRangeText(int Min, int Max) {
    // The ranges are never negative (ConditionTable); a negative end would be a new kind of
    // condition that this text does not know.
    Q_ASSERT(Min >= 0 && Max >= Min);
    return wimmelfeld::charts::GroupedNumber(std::uint64_t(Min)) + QStringLiteral(" bis ") +
           wimmelfeld::charts::GroupedNumber(std::uint64_t(Max));
}

QString ConditionsSummary(const wimmelfeld::TRun& Run) {
    static const TConditions Defaults;
    QStringList InForce, Waiting;
    for (const TConditionInfo& Info : ConditionTable) {
        const int Now = Run.Conditions().*Info.Field;
        // A new world's condition shaped this world with the value it had at the last "Neu".
        const int Shaped = Info.NewWorld ? Run.StartConditions().*Info.Field : Now;
        if (Shaped != Defaults.*Info.Field)
            InForce << Named(Info, Shaped);
        if (Now != Shaped)
            Waiting << Named(Info, Now);
    }
    if (InForce.isEmpty() && Waiting.isEmpty())
        return QString();
    QString Text =
        QStringLiteral("Bedingungen: ") + (InForce.isEmpty() ? QStringLiteral("Grundeinstellung")
                                                             : InForce.join(QStringLiteral(", ")));
    if (!Waiting.isEmpty())
        Text += QStringLiteral("; bei „Neu“: ") + Waiting.join(QStringLiteral(", "));
    return Text;
}
