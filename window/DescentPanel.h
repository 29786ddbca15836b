// The line of descent beside the history window's chart: the beast clicked in the field, its
// ancestor, the chart of its ancestors' turn chances at birth, and for the ancestor under the
// mouse when and where it was born and how many of the living descend from it. The line is
// read at the click and shown as it was then; the run goes on beside it.
#pragma once

#include "Descent.h"

#include <QString>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Ui {
class TDescentPanel;
}

// What a run without lineage (a world loaded from a file that carries no ids) says instead of
// a line or a tree.
QString NoLineageNote();

class TDescentPanel : public QWidget {
    Q_OBJECT

public:
    explicit TDescentPanel(QWidget* Parent = nullptr);
    ~TDescentPanel() override;

    // Shows Line as read at tick Now and the panel with it.
    void ShowLine(wimmelfeld::TDescent Line, std::uint64_t Now);
    // Shows the note that the run keeps no lineage (a world loaded from a file without one).
    void ShowUnknown();
    // The tick of the line shown, 0 for the note.
    std::uint64_t Tick() const { return Now; }
    // Whether a line is shown rather than the note.
    bool ShowsLine() const;

private:
    void ShowStep(std::size_t Step);

    std::unique_ptr<Ui::TDescentPanel> ui;
    std::uint64_t Now = 0;
};
