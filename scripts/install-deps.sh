#!/usr/bin/env bash
# Installs the Debian packages that building and testing WUP need, when any is missing.
set -euo pipefail

packages=(cmake ninja-build g++ libncurses-dev libgtest-dev libbenchmark-dev tmux ncurses-term
  clang libclang-rt-14-dev libvterm-dev)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
