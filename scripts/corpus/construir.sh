#!/usr/bin/env bash
# Builds the training corpus from nothing: Debian packages with a Spanish word list and real
# Spanish speech, synthetic speech from eSpeak NG, one manifest. Deterministic; nothing here
# goes into git.
#   scripts/corpus/construir.sh [WORK_DIR]   (default trabajo/corpus)
# Result: WORK_DIR/corpus.tsv (wav path, set, speaker, text in the converter's alphabet): the
# synthetic and human recordings, then their copies at other speeds and through a telephone band.
set -euo pipefail
aqui="$(cd "$(dirname "$0")" && pwd)"
trabajo="$(mkdir -p "${1:-trabajo/corpus}" && cd "${1:-trabajo/corpus}" && pwd)"
jobs="${JOBS:-2}"

echo "== paquetes con la lista de palabras y la voz humana"
mkdir -p "$trabajo/debs" "$trabajo/ext"
for p in wspanish tuxpaint-stamps-default drascula drascula-spanish; do
  if ! ls "$trabajo/debs/${p}_"*.deb >/dev/null 2>&1; then
    (cd "$trabajo/debs" && apt-get download "$p" >/dev/null 2>&1) || {
      apt-get update -qq >/dev/null 2>&1 || true
      (cd "$trabajo/debs" && apt-get download "$p" >/dev/null)
    }
  fi
  for d in "$trabajo/debs/${p}_"*.deb; do
    destino="$trabajo/ext/$(basename "$d" .deb)"
    [ -d "$destino" ] || { mkdir -p "$destino.tmp" && dpkg-deb -x "$d" "$destino.tmp" && mv "$destino.tmp" "$destino"; }
  done
done
lista="$(ls "$trabajo"/ext/wspanish_*/usr/share/dict/spanish | head -1)"

echo "== textos"
python3 "$aqui/textos.py" "$lista" "$trabajo/textos.tsv"

echo "== voz sintetica"
nice -n 19 python3 "$aqui/sintetizar.py" "$trabajo/textos.tsv" "$trabajo/sint" --jobs "$jobs"

echo "== voz humana"
nice -n 19 python3 "$aqui/humanos.py" "$trabajo/ext" "$trabajo/hum" --jobs "$jobs"

echo "== copias a otras velocidades y por un canal telefonico"
cat "$trabajo/sint/sinteticos.tsv" "$trabajo/hum/humanos.tsv" > "$trabajo/originales.tsv"
nice -n 19 python3 "$aqui/aumentar.py" "$trabajo/originales.tsv" "$trabajo/aum" --jobs "$jobs"

cat "$trabajo/originales.tsv" "$trabajo/aum/aumentados.tsv" > "$trabajo/corpus.tsv.tmp"
mv "$trabajo/corpus.tsv.tmp" "$trabajo/corpus.tsv"
awk -F'\t' '{n[$2]++} END {for (c in n) printf "  %s: %d enunciados\n", c, n[c]}' "$trabajo/corpus.tsv"
