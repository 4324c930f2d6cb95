#!/usr/bin/env bash
# Our recogniser and front-end beside PocketSphinx and sphinx_fe from Debian's archive, paired
# runs on grammars of the same shapes and audio of the same lengths; prints the ratio table.
# Installs what it needs (PocketSphinx, its en-us model, sphinxbase-utils, a Spanish word list,
# eSpeak NG, sox) with apt-get: run it as root or with sudo. Not part of make test.
#
#   bench/comparar_pocketsphinx.sh [BUILD_DIR [REPETICIONES]]     (defaults: build, 5)
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$raiz/build}
repeticiones=${2:-5}
paquetes=(pocketsphinx pocketsphinx-en-us sphinxbase-utils wspanish espeak-ng sox python3 time)
faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done
if [ ${#faltan[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends "${faltan[@]}" >/dev/null
fi
for p in sendrel-reco sendrel-param sendrel-g2p; do
  [ -x "$build/bin/$p" ] || { echo "comparar_pocketsphinx: falta $build/bin/$p (make build)" >&2; exit 1; }
done
trabajo=$(mktemp -d "${TMPDIR:-/tmp}/comparar_pocketsphinx.XXXXXX")
trap 'rm -rf -- "$trabajo"' EXIT
python3 "$raiz/bench/comparar_pocketsphinx.py" "$build" "$trabajo" "$repeticiones"
