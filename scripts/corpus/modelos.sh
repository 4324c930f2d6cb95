#!/usr/bin/env bash
# Rebuilds datos/cosas/modelo_Tesu.cdhmm, datos/cosas/subfonemas.uni and
# datos/cosas/tmp/lista_params.gui from nothing: corpus, then training; then the practice's own
# models in datos/cosas/practica (the same training without the overdriven synthetic copies,
# then frame discrimination). Deterministic.
#   scripts/corpus/modelos.sh [BUILD_DIR]   (default build-modelos)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-build-modelos}"
cd "$raiz"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"${JOBS:-2}" --target sendrel-entrenar >/dev/null
bash scripts/corpus/construir.sh trabajo/corpus
echo "== entrenamiento"
mkdir -p trabajo/modelos
# Every human recording trains the shipped models (the speaker-held-out folds of
# `make eval-models` are what measures them); the number of Gaussians is the one those folds
# chose.
python3 scripts/corpus/locutores.py manifiesto trabajo/corpus/corpus.tsv final trabajo/corpus/final.tsv \
  --peso-humano 2
nice -n 19 "$build/bin/sendrel-entrenar" entrenar trabajo/corpus/final.tsv trabajo/modelos \
  --hilos "${JOBS:-2}" --max-gauss "${GAUSSIANAS:-8}" | tee trabajo/modelos/informe.txt
echo "== modelos de la practica"
# The overdriven copies help the game through a telephone band but blur the sounds the practice
# marks (unheard voices' correct phrases with no sound wrong 90.1 -> 88.4 %, substitutions
# found 82.2 -> 78.6 %), so the practice's models are trained without them.
python3 scripts/corpus/locutores.py sin-saturadas trabajo/corpus/final.tsv trabajo/corpus/practica.tsv
mkdir -p trabajo/modelos_practica
nice -n 19 "$build/bin/sendrel-entrenar" entrenar trabajo/corpus/practica.tsv trabajo/modelos_practica \
  --hilos "${JOBS:-2}" --max-gauss "${GAUSSIANAS:-8}" > trabajo/modelos_practica/informe.txt
nice -n 19 "$build/bin/sendrel-entrenar" discriminar trabajo/modelos_practica trabajo/corpus/practica.tsv \
  trabajo/modelos/practica --hilos "${JOBS:-2}"
mkdir -p datos/cosas/tmp datos/cosas/practica
cp trabajo/modelos/modelo_Tesu.cdhmm trabajo/modelos/subfonemas.uni datos/cosas/
cp trabajo/modelos/tmp/lista_params.gui datos/cosas/tmp/
cp trabajo/modelos/practica/modelo_Tesu.cdhmm trabajo/modelos/practica/subfonemas.uni \
  datos/cosas/practica/
echo "modelos copiados a datos/cosas/"
