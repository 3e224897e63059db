#!/bin/sh
# Makes sure strace is here for the test that injects faults into the
# programs' system calls. Installs Debian's package when it is missing and
# this runs as root; otherwise fails, saying what to install.
set -u
have_strace() {
    command -v strace > /dev/null 2>&1
}
have_strace && exit 0
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get > /dev/null 2>&1; then
    echo "strace is missing: install Debian's package strace" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# The lock timeout rides out another apt run on the machine.
apt-get -o DPkg::Lock::Timeout=600 update -q &&
    apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends strace
have_strace && exit 0
echo "strace is missing: installing Debian's package strace failed" >&2
exit 1
