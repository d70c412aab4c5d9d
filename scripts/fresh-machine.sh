#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries the README's two commands on a fresh minimal Debian 12, as a new player would: makes a
# debootstrap chroot (minbase bookworm, from the Debian mirror this machine's apt uses) that
# has nothing but git, clones this repository into it, then runs ./run.sh twice (the first
# build, then a start with everything built) and ./test.sh. Needs root and the network; it is
# not part of CI.
#
#   scripts/fresh-machine.sh [all|run|test]     (default all; run and test reuse the chroot)
#
# FRESH_ROOT    the chroot (default /var/tmp/trovenza-fresh); "all" makes it again from nothing
# FRESH_REF     what is cloned (default HEAD: commit first what you want tried)
# FRESH_SCREEN  the Xvfb screen the game's window opens on (default 800x600x24)
# DISPLAY       an X server of this machine to use instead of the script's own Xvfb
#
# The game's window is looked for on that screen with xdotool; the times printed run from the
# command to the window being shown. The game is then closed with SIGTERM, as a window
# manager's close would. Logs go to $FRESH_ROOT.logs/.
set -euo pipefail
cd "$(dirname "$0")/.."

stage=${1:-all}
root=${FRESH_ROOT:-/var/tmp/trovenza-fresh}
logs=$root.logs
ref=${FRESH_REF:-HEAD}
screen=${FRESH_SCREEN:-800x600x24}
case "$stage" in all|run|test) ;; *) echo "usage: $0 [all|run|test]" >&2; exit 2 ;; esac
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, chroot, mount)" >&2; exit 2; }
for tool in debootstrap xdotool Xvfb; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing on this machine" >&2; exit 2; }
done
mkdir -p "$logs"

log() { printf '%s  %s\n' "$(date +%T)" "$*" | tee -a "$logs/summary.txt"; }

# --- Mounts, undone on every exit --------------------------------------------------------
mounted=()
mount_in() {  # mount_in TARGET-IN-CHROOT MOUNT-ARGS...
  mkdir -p "$root$1"
  mount "${@:2}" "$root$1"
  mounted=("$root$1" "${mounted[@]}")
}
unmount_all() {
  local m
  for m in "${mounted[@]}"; do umount -l "$m" 2>/dev/null || true; done
  mounted=()
}
xvfb_pid=
cleanup() {
  unmount_all
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# A command in the chroot, run as a fresh root login would, with nothing of this environment.
# A simple command, so that a background one's $! is the chroot's process, which execs on.
chroot_command() {
  in_chroot=(chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8
             PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
             ${display:+DISPLAY=$display} TROVENZA_NO_DIALOGS=1 SDL_AUDIODRIVER=dummy /bin/bash -c)
}
in_chroot() { chroot_command; "${in_chroot[@]}" "$1"; }

# --- The fresh machine ----------------------------------------------------------------------
make_machine() {
  local mirror
  mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/* 2>/dev/null \
           | grep -oE 'https?://[^ ]+/debian/?( |$)' | sed -n '1{s/ //;p}' || true)
  mirror=${mirror%/}
  [ -n "$mirror" ] || { echo "$0: no Debian mirror in this machine's apt sources" >&2; exit 2; }
  rm -rf "$root"
  log "debootstrap --variant=minbase bookworm from $mirror"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$logs/debootstrap.txt" 2>&1
  cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $mirror-security bookworm-security main
EOF
  cp /etc/resolv.conf "$root/etc/resolv.conf"

  mount_in /proc -t proc proc
  log "installing git, and nothing else"
  in_chroot 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends git' \
    >"$logs/git.txt" 2>&1
  unmount_all

  git bundle create "$root/root/trovenza.bundle" "$ref" >/dev/null 2>&1
  in_chroot "git clone -q /root/trovenza.bundle /root/trovenza && rm /root/trovenza.bundle"
  log "cloned $(git rev-parse --short "$ref") into $root/root/trovenza"
}

mount_system() {
  mount_in /proc -t proc proc
  mount_in /sys --bind /sys
  mount_in /dev --bind /dev
  mount_in /dev/pts --bind /dev/pts
  mount_in /dev/shm --bind /dev/shm
}

# --- The run command ------------------------------------------------------------------------
wait_for_game_window() {  # prints the seconds from $1 (date +%s.%N) to the window being shown
  local started=$1 pid=$2
  while kill -0 "$pid" 2>/dev/null; do
    if DISPLAY=$display xdotool search --onlyvisible --class trovenza >/dev/null 2>&1; then
      awk -v now="$(date +%s.%N)" -v then="$started" 'BEGIN { printf "%.2f\n", now - then }'
      return 0
    fi
    sleep 0.05
  done
  return 1
}

run_once() {  # run_once NAME
  local started pid seconds= status=0
  started=$(date +%s.%N)
  chroot_command
  "${in_chroot[@]}" 'cd /root/trovenza && exec ./run.sh' >"$logs/$1.txt" 2>&1 &
  pid=$!
  if seconds=$(wait_for_game_window "$started" "$pid"); then
    log "$1: the game's window is shown ${seconds} s after ./run.sh"
    sleep 2
    kill -TERM "$pid" 2>/dev/null || true
  else
    log "$1: ./run.sh ended without showing the game's window (see $logs/$1.txt)"
  fi
  wait "$pid" || status=$?
  log "$1: exit status $status"
  [ -n "$seconds" ]
}

run_stage() {
  if [ -n "${DISPLAY:-}" ]; then
    display=$DISPLAY
  else
    local n=90
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    display=:$n
    Xvfb "$display" -screen 0 "$screen" -nolisten tcp >"$logs/xvfb.txt" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  fi
  mount_system
  # The host's X sockets, so that the game reaches the display above.
  mount_in /tmp/.X11-unix --bind /tmp/.X11-unix
  local ok=0
  run_once run-first || ok=1
  run_once run-second || ok=1
  unmount_all
  display=
  return $ok
}

# --- The test command -----------------------------------------------------------------------
test_stage() {
  # The tests start their own Xvfb inside the chroot, in its own /tmp.
  mount_system
  local started status=0
  started=$(date +%s)
  log "test: ./test.sh started"
  in_chroot 'cd /root/trovenza && ./test.sh' >"$logs/test.txt" 2>&1 || status=$?
  log "test: exit status $status after $(( $(date +%s) - started )) s; $(grep -E 'tests passed|tests failed' "$logs/test.txt" | tail -n1)"
  unmount_all
  return $status
}

display=
if [ "$stage" = all ] || [ ! -d "$root/root/trovenza" ]; then
  : >"$logs/summary.txt"
  make_machine
fi
status=0
if [ "$stage" != test ]; then run_stage || status=1; fi
if [ "$stage" != run ]; then test_stage || status=1; fi
log "logs in $logs"
exit $status
