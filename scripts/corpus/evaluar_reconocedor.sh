#!/usr/bin/env bash
# Accuracy of the shipped models with the real recogniser: isolated words over a 300-word
# vocabulary (held-out corpus speech), the picture game's answer grammars and digit strings
# (synthesised with held-out voices), with the real-time factor of each.
#
#   scripts/corpus/evaluar_reconocedor.sh [BIN_DIR [MODELS_DIR [CORPUS_TSV [WORK_DIR]]]]
#
# BIN_DIR holds sendrel-reco and sendrel-g2p (default build-modelos/bin). Needs python3,
# espeak-ng and sox. The synthesised audio is made afresh in WORK_DIR on every run.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-$raiz/build-modelos/bin}
modelos=${2:-$raiz/datos/cosas}
corpus=${3:-$raiz/trabajo/corpus/corpus.tsv}
trabajo=${4:-$raiz/trabajo/evaluacion_reconocedor}

for p in "$bin/sendrel-reco" "$bin/sendrel-g2p"; do
  [ -x "$p" ] || { echo "evaluar_reconocedor: falta $p" >&2; exit 1; }
done
for f in "$modelos/modelo_Tesu.cdhmm" "$modelos/subfonemas.uni" "$corpus"; do
  [ -f "$f" ] || { echo "evaluar_reconocedor: falta $f" >&2; exit 1; }
done
for c in python3 espeak-ng sox; do
  command -v "$c" >/dev/null || { echo "evaluar_reconocedor: falta el programa $c" >&2; exit 1; }
done
# Only ever remove our own scratch folders inside the work directory.
mkdir -p "$trabajo"
rm -rf -- "$trabajo/juego" "$trabajo/digitos" "$trabajo/reco"
# Absolute paths: the flags files we write are read from the work directory.
bin=$(cd "$bin" && pwd)
modelos=$(cd "$modelos" && pwd)
corpus=$(cd "$(dirname "$corpus")" && pwd)/$(basename "$corpus")
exec python3 "$raiz/scripts/corpus/evaluar_reconocedor.py" "$bin" "$modelos" "$corpus" "$trabajo"
