#!/usr/bin/env bash
# Installs the Debian 12 packages Velnori needs to build, run and test. Installs only what
# is missing, so running it again does nothing.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libssl3 libssl-dev openssl
  libsqlcipher-dev sqlcipher libgmime-3.0-dev libxlsxwriter-dev liblunar-date-dev
  libbenchmark-dev libicu-dev
  fonts-noto-cjk
  python3 python3-openpyxl python3-aiosmtpd dovecot-pop3d radicale
  python3-vobject python3-icalendar libical-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
