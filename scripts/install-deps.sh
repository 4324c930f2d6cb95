#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demos need.
# Quiet when everything is already there; needs root (or sudo) otherwise.
set -euo pipefail

paquetes=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libwxgtk3.2-dev portaudio19-dev libasound2-dev
  libespeak-ng-dev espeak-ng-data espeak-ng
  libfreeimage-dev
  xvfb xauth
  sox
  file desktop-file-utils appstream x11-utils   # make package, make package-test
)

faltan=()
for p in "${paquetes[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    faltan+=("$p")
  fi
done

[ ${#faltan[@]} -eq 0 ] && exit 0

echo "Instalando paquetes: ${faltan[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${faltan[@]}" >/dev/null
