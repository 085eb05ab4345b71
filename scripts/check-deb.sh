#!/usr/bin/env bash
# Proves the package on a fresh Debian 12 with no build tree: bootstraps a minimal system into a
# folder, installs the package there with apt (which brings every declared dependency, and
# nothing else), and starts the game headless from the shell, as a player would.
#   sudo bash scripts/check-deb.sh [PACKAGE.deb] [FOLDER]
# Defaults: the newest build/release/tessavor_*.deb and /var/tmp/tessavor-deb-check (reused by a
# later run, which only reinstalls the package). Needs root, debootstrap (installed if missing)
# and the Debian mirror that apt's own sources name. Not part of the test suite: it takes minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-$(ls -t build/release/tessavor_*.deb 2>/dev/null | head -1)}
root=${2:-/var/tmp/tessavor-deb-check}
[[ -f $deb ]] || { echo "check-deb: no package (run scripts/package.sh first)" >&2; exit 2; }
[[ $(id -u) -eq 0 ]] || { echo "check-deb: run as root (debootstrap and chroot need it)" >&2; exit 2; }
command -v debootstrap >/dev/null ||
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap

# The mirror apt already uses (deb822 sources first, then the one-line form).
mirror=$(awk '/^URIs:/ && !/security/ {print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
[[ -n $mirror ]] || mirror=$(awk '/^deb / && !/security/ {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
mirror=${mirror:-http://deb.debian.org/debian}

if [[ ! -x $root/usr/bin/apt-get ]]; then
  echo "== debootstrap bookworm from $mirror into $root"
  debootstrap --variant=minbase bookworm "$root" "$mirror"
fi
mounted=()
cleanup() { for m in "${mounted[@]}"; do umount -l "$m" || true; done; }
trap cleanup EXIT
for fs in proc sys dev; do
  if ! mountpoint -q "$root/$fs"; then
    mount --rbind "/$fs" "$root/$fs"
    mounted+=("$root/$fs")
  fi
done
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
cp "$deb" "$root/tmp/"
name=$(basename "$deb")

echo "== apt-get install ./$name inside the fresh system"
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
  sh -c "apt-get update -q && apt-get install -y -q ./tmp/$name"

echo "== tessavor --headless --screenshot /tmp/x.png --after 3, as a player (no build tree)"
# A player's PATH on Debian has the games folder.
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/games HOME=/root \
  SDL_VIDEODRIVER=offscreen sh -c 'rm -f /tmp/x.png && cd /root && tessavor --headless --screenshot /tmp/x.png --after 3 && ls -l /tmp/x.png'
cp "$root/tmp/x.png" build/release/deb-check-screenshot.png
echo "== the launcher, icon and entry the package put in place"
chroot "$root" sh -c "ls /usr/share/applications /usr/share/metainfo /usr/share/icons/hicolor/*/apps | head -40; ls -l /usr/share/tessavor/fonts /usr/share/man/man6/tessavor.6.gz /usr/share/doc/tessavor; dpkg -s tessavor | grep -E '^(Version|Depends|Installed-Size):'"
echo "check-deb: the package installs and the game runs on a fresh Debian 12"
echo "(its screenshot: build/release/deb-check-screenshot.png)"
