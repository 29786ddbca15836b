// A legend of the field's overlays in the history window: the habit colours while "Farben"
// is on, or the heat map's scale while "Aufenthalt" is on; hidden otherwise (trails without
// "Farben" are in the beasts' own yellow). The two are widgets of their own, so that a
// narrow window wraps the scale to a line of its own.
#pragma once

#include "FieldOverlays.h"

#include <QWidget>

class TOverlayLegend : public QWidget {
    Q_OBJECT

public:
    explicit TOverlayLegend(QWidget* Parent = nullptr);

    enum class TPart { Habits, Heat };
    void SetPart(TPart Part); // the habits' colours until set

    // Shows the legend of the overlays in On; the heat map's scale reads its counts from
    // Overlays, which must outlive the legend (or be nullptr while the heat map is off).
    void ShowOverlays(wimmelfeld::TOverlayOptions On, const wimmelfeld::TFieldOverlays* Overlays);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    bool Shown() const;
    TPart FPart = TPart::Habits;
    wimmelfeld::TOverlayOptions FOn;
    const wimmelfeld::TFieldOverlays* FOverlays = nullptr;
};
