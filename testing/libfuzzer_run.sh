#!/bin/sh
# A short libFuzzer run for CTest.
#
#   libfuzzer_run.sh FUZZER SEED_CORPUS WORK_DIRECTORY [LIBFUZZER OPTION...]
#
# libFuzzer adds what it finds to its first corpus directory, so it works on a fresh copy of the
# seed corpus (SEED_CORPUS may be "" for none) in WORK_DIRECTORY/corpus: the source tree is never
# written and every run starts from the same inputs. Crash, timeout and out-of-memory inputs
# are kept in WORK_DIRECTORY.
set -eu
fuzzer=$1
seeds=$2
work=$3
shift 3
rm -rf "$work/corpus"
mkdir -p "$work/corpus"
if [ -n "$seeds" ]; then
  cp -R "$seeds/." "$work/corpus/"
fi
exec "$fuzzer" -artifact_prefix="$work/" "$@" "$work/corpus"
