#!/usr/bin/env bash
# One task of a sweep on a Slurm cluster: task $SLURM_ARRAY_TASK_ID runs block number
# SLURM_ARRAY_TASK_ID of the sweep's runs over TASKS x SEEDS_PER_TASK seeds from FIRST_SEED on
# (SEEDS_PER_TASK runs of each of the COMBINATIONS of CONDITIONS, numbered as wimmelfeld-run
# numbers them), on the cores Slurm gave it, and writes their rows without a header to
# $RESULTS/block-ID.csv. Submit it with ./submit, which also queues the merge into one CSV.
#SBATCH --job-name=wimmelfeld-sweep
#SBATCH --cpus-per-task=2
#SBATCH --output=wimmelfeld-sweep-%A_%a.log
set -euo pipefail

: "${TASKS:?number of tasks}" "${FIRST_SEED:=1}" "${SEEDS_PER_TASK:=10}" "${TICKS:=1000000}"
: "${EVERY:=1000}" "${RESULTS:=results}" "${CONDITIONS:=}" "${COMBINATIONS:=1}"
read -ra conditions <<<"$CONDITIONS"
last_seed=$((FIRST_SEED + TASKS * SEEDS_PER_TASK - 1))
runs=$((COMBINATIONS * SEEDS_PER_TASK))
first=$((1 + SLURM_ARRAY_TASK_ID * runs))
last=$((first + runs - 1))

mkdir -p "$RESULTS"
block=$RESULTS/block-$SLURM_ARRAY_TASK_ID.csv
# Under a temporary name: a task that fails or is cancelled leaves no block that the merge
# could take for complete.
wimmelfeld-run "${conditions[@]}" --seeds "$FIRST_SEED-$last_seed" --runs "$first-$last" \
    --jobs "${SLURM_CPUS_PER_TASK:-1}" --ticks "$TICKS" --every "$EVERY" --no-header \
    >"$block.part"
mv "$block.part" "$block"
