#!/usr/bin/env bash
# One task of a sweep on a Slurm cluster: task $SLURM_ARRAY_TASK_ID runs block number
# SLURM_ARRAY_TASK_ID of the seeds, SEEDS_PER_TASK seeds from FIRST_SEED on, on the cores
# Slurm gave it, and writes their rows without a header to $RESULTS/block-ID.csv. Submit it
# with ./submit, which also queues the merge into one CSV.
#SBATCH --job-name=wimmelfeld-sweep
#SBATCH --cpus-per-task=2
#SBATCH --output=wimmelfeld-sweep-%A_%a.log
set -euo pipefail

: "${FIRST_SEED:=1}" "${SEEDS_PER_TASK:=10}" "${TICKS:=1000000}" "${EVERY:=1000}"
: "${RESULTS:=results}"
first=$((FIRST_SEED + SLURM_ARRAY_TASK_ID * SEEDS_PER_TASK))
last=$((first + SEEDS_PER_TASK - 1))

mkdir -p "$RESULTS"
block=$RESULTS/block-$SLURM_ARRAY_TASK_ID.csv
# Under a temporary name: a task that fails or is cancelled leaves no block that the merge
# could take for complete.
wimmelfeld-run --seeds "$first-$last" --jobs "${SLURM_CPUS_PER_TASK:-1}" \
    --ticks "$TICKS" --every "$EVERY" --no-header >"$block.part"
mv "$block.part" "$block"
