// The field's overlays in the history, as the desktop's history window has them: the habit
// colours (F5), the trails (F6) and the heat map (F7) turned on and off, with the legend of the
// habits' colours and of the heat map's scale. The run paints them (run.setOverlays through
// the page's app); this only shows and sets them.
//
// createOverlays(Module, app, changed) returns {controls: the check boxes and the legend, for the
// history's row of overlays, show(on, heatMaximum)}; changed() follows a box checked here.

import { checkbox, element, groupedNumber } from './dom.js';

// "Gewohnheit in Grad:" and a swatch for each turn, then the tie, in the field's habit colours
// (overlay/OverlayColours.h, HabitColour, through the module).
function habitLegend(Module) {
    const legend = element('span', { class: 'history-legend-habits', hidden: true }, 'Gewohnheit in Grad:');
    for (let entry = 1; entry <= 7; ++entry) {
        const habit = entry % 7;
        legend.append(
            element(
                'span',
                { class: 'history-legend-entry' },
                element('span', {
                    class: 'history-swatch',
                    style: `background-color: ${Module.habitColour(habit)}`,
                }),
                habit === 0 ? 'unentschieden' : `${60 * habit}`,
            ),
        );
    }
    return legend;
}

export function createOverlays(Module, app, changed) {
    const colours = checkbox(
        'Farben',
        'Jedes Tier in der Farbe seiner Gewohnheit, seiner wahrscheinlichsten Drehung; weiß, wo zwei gleich wahrscheinlich sind (F5)',
    );
    const trails = checkbox('Spuren', 'Der Weg jedes Tieres über seine letzten 200 Takte, verblassend (F6)');
    const heat = checkbox('Aufenthalt', 'Wo sich die Tiere aufgehalten haben, seit „Neu“ oder seit dem Einschalten (F7)');
    const habits = habitLegend(Module);
    const heatMost = element('span', { class: 'history-heat-most' }, '1');
    const heatLegend = element(
        'span',
        { class: 'history-legend-heat', hidden: true },
        'Aufenthalt: 1 ',
        element('span', {
            class: 'history-heat-scale',
            style: `background: linear-gradient(to right, ${Module.figureColours().heat.join(', ')})`,
        }),
        ' ',
        heatMost,
    );
    const legend = element(
        'span',
        {
            class: 'history-legend',
            title:
                'Die Farben der Gewohnheiten und die Skala des Aufenthalts: Besuche je Bildpunkt, von 1 bis zum häufigsten, logarithmisch',
        },
        habits,
        heatLegend,
    );
    for (const box of [colours, trails, heat])
        box.input.addEventListener('change', () => {
            app.setOverlays({ colours: colours.input.checked, trails: trails.input.checked, heat: heat.input.checked });
            changed();
        });

    return {
        controls: [colours.box, trails.box, heat.box, legend],
        // On: the overlays shown, {colours, trails, heat}; HeatMaximum() the heat map's largest
        // count, asked for only while the heat map is shown.
        show(on, heatMaximum) {
            colours.input.checked = !!on.colours;
            trails.input.checked = !!on.trails;
            heat.input.checked = !!on.heat;
            habits.hidden = !on.colours;
            heatLegend.hidden = !on.heat;
            // Visits per pixel, logarithmic as the field's colours: the bar's middle is the square
            // root of the most.
            if (on.heat) heatMost.textContent = groupedNumber(Math.max(heatMaximum(), 1));
        },
    };
}
