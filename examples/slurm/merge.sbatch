#!/usr/bin/env bash
# The last step of a sweep: one header and the blocks of all TASKS tasks in the order of their
# numbers, which is the order of the runs, into $RESULTS/sweep.csv: the same bytes as one
# wimmelfeld-run --seeds over all the seeds, with the same CONDITIONS. Queued by ./submit to
# start when every task of the array has ended well.
#SBATCH --job-name=wimmelfeld-merge
#SBATCH --cpus-per-task=1
#SBATCH --output=wimmelfeld-merge-%j.log
set -euo pipefail

: "${TASKS:?number of tasks}" "${EVERY:=1000}" "${RESULTS:=results}" "${CONDITIONS:=}"
read -ra conditions <<<"$CONDITIONS"
{
    # The header has a column for each condition the sweep takes away from its default. One
    # run of no ticks: one row, written before head ends.
    wimmelfeld-run "${conditions[@]}" --seed 0 --runs 1 --ticks 0 --every "$EVERY" | head -n 1
    for ((id = 0; id < TASKS; id++)); do
        cat "$RESULTS/block-$id.csv" # a missing block fails the merge
    done
} >"$RESULTS/sweep.csv.part"
mv "$RESULTS/sweep.csv.part" "$RESULTS/sweep.csv"
