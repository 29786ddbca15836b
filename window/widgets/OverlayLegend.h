// The legend of the field's overlays in the history window: the habit colours while "Farben"
// or "Spuren" is on, the heat map's scale while "Aufenthalt" is on; hidden while all are off.
#pragma once

#include "FieldOverlays.h"

#include <QWidget>

class TOverlayLegend : public QWidget {
    Q_OBJECT

public:
    explicit TOverlayLegend(QWidget* Parent = nullptr);

    // Shows the legend of the overlays in On; the heat map's scale reads its counts from
    // Overlays, which must outlive the legend (or be nullptr while the heat map is off).
    void ShowOverlays(wimmelfeld::TOverlayOptions On, const wimmelfeld::TFieldOverlays* Overlays);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    wimmelfeld::TOverlayOptions FOn;
    const wimmelfeld::TFieldOverlays* FOverlays = nullptr;
};
