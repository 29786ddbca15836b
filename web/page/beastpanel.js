// The characteristics panel "individuelle Merkmale" (Panel1), as the desktop window's: the
// generation, age, energy and turn chances of the beast clicked, read from the run at the click
// and shown as they were then; "Schließen" hides it.
//
// createInspection(panel, closeButton, run) returns {show(slot)}.

const ChanceLabels = ['Label12', 'Label14', 'Label16', 'Label18', 'Label20', 'Label22'];

export function createInspection(panel, closeButton, run) {
    const label = (id) => panel.querySelector(`#${id}`);
    closeButton.addEventListener('click', () => {
        panel.hidden = true;
    });
    return {
        show(slot) {
            const info = run.beastInfo(slot);
            panel.hidden = false;
            label('Label3').textContent = String(info.generation);
            label('Label5').textContent = String(info.age);
            label('Label7').textContent = String(info.energy);
            ChanceLabels.forEach((id, k) => {
                label(id).textContent = `${info.chances[k]} %`;
            });
        },
    };
}
