#!/usr/bin/env bash
# Speaker-held-out figures: for every fold, a model trained without the fold's human speakers,
# measured on them alone (closed sets of their phrases, and the game's judgement of their answers,
# through a 16 kHz microphone and a telephone band). Prints one table over all folds.
#
#   scripts/corpus/evaluar_locutores.sh [--rapido] [BUILD_DIR [CORPUS_TSV [WORK_DIR]]]
#
# --rapido trains smaller models (fewer passes, at most 4 Gaussians) for quick comparisons;
# without it each fold is trained as `make models` trains the shipped models.
# Extra trainer options can be given in ENTRENAR_OPCIONES; PESO_HUMANO=N trains on every human
# recording N times (default 2). SIN_PRACTICA=1 leaves out the practice's models (a comparison
# of the game's models or judgement needs none, and they take most of the time).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
rapido=0
if [ "${1:-}" = "--rapido" ]; then rapido=1; shift; fi
build=${1:-$raiz/build-modelos}
corpus=${2:-$raiz/trabajo/corpus/corpus.tsv}
trabajo=${3:-$raiz/trabajo/locutores}
bin=$build/bin
for p in sendrel-entrenar sendrel-reco sendrel-g2p juicio_turnos; do
  [ -x "$bin/$p" ] || { echo "evaluar_locutores: falta $bin/$p" >&2; exit 1; }
done
[ -f "$corpus" ] || { echo "evaluar_locutores: falta $corpus" >&2; exit 1; }
mkdir -p "$trabajo"
trabajo=$(cd "$trabajo" && pwd)
corpus=$(cd "$(dirname "$corpus")" && pwd)/$(basename "$corpus")
py="python3 $raiz/scripts/corpus/locutores.py"

opciones=(--hilos "${JOBS:-2}")
[ "$rapido" = 1 ] && opciones+=(--max-gauss 4 --iter-fonemas 3 --iter-subfonemas 2 --iter-mezclas 2)
[ -n "${BANDA:-}" ] && opciones+=(--banda "$BANDA")
# shellcheck disable=SC2206
opciones+=(${ENTRENAR_OPCIONES:-})

pliegues=${PLIEGUES:-$($py pliegues)}
for p in $pliegues; do
  echo "== pliegue $p: entrenamiento sin sus locutores" >&2
  $py manifiesto "$corpus" "$p" "$trabajo/$p.tsv" --peso-humano "${PESO_HUMANO:-2}"
  mkdir -p "$trabajo/modelos_$p"
  "$bin/sendrel-entrenar" entrenar "$trabajo/$p.tsv" "$trabajo/modelos_$p" "${opciones[@]}" \
    > "$trabajo/modelos_$p/informe.txt"
  cat "$trabajo/modelos_$p/informe.txt" >&2
  # The practice's own models, as `make models` makes them (bench/aprendizaje_fonemas
  # --pliegues measures them).
  if [ -z "${SIN_PRACTICA:-}" ]; then
    # Trained without the overdriven synthetic copies, as `make models` trains them; in
    # practica/, where its manifest and models are not taken for one more fold (a fold is a
    # PLIEGUE.tsv beside a folder modelos_PLIEGUE, as bench/aprendizaje_fonemas reads them).
    base="$trabajo/practica"
    mkdir -p "$base/modelos_$p"
    $py sin-saturadas "$trabajo/$p.tsv" "$base/$p.tsv"
    "$bin/sendrel-entrenar" entrenar "$base/$p.tsv" "$base/modelos_$p" "${opciones[@]}" \
      > "$base/modelos_$p/informe.txt"
    "$bin/sendrel-entrenar" discriminar "$base/modelos_$p" "$base/$p.tsv" \
      "$trabajo/modelos_$p/practica" --hilos "${JOBS:-2}" >&2
  fi
  echo "== pliegue $p: evaluacion en sus locutores" >&2
  $py evaluar "$bin" "$trabajo/modelos_$p" "$corpus" "$p" "$trabajo"
done
# shellcheck disable=SC2086
$py tabla "$trabajo" $pliegues
