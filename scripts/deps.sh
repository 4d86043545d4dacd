#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the program or the tests need and the
# machine lacks. Usage: scripts/deps.sh build|run|test
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
kind=${1:-build}

read_list() { grep -v '^\s*#' "$here/packages/$1.txt" | tr -s ' \n' ' '; }
pkgs="$(read_list build) $(read_list run)"
[ "$kind" = test ] && pkgs="$pkgs $(read_list test)"

missing=()
for p in $pkgs; do
  # "install ok installed" is the only state that counts: removed packages leave config behind.
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
