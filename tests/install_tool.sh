#!/bin/sh
# Makes sure an outside tool that some tests need is here: installs Debian's
# packages when the check fails and this runs as root; otherwise fails,
# saying what to install. Run by CTest as a fixture's setup.
# Usage: install_tool.sh NAME CHECK PACKAGE...   (CHECK is a shell command)
set -u
name=$1 check=$2
shift 2
packages="$*"
have_tool() {
    sh -c "$check" > /dev/null 2>&1
}
have_tool && exit 0
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get > /dev/null 2>&1; then
    echo "$name is missing: install Debian's packages $packages" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# The lock timeout rides out another apt run on the machine.
apt-get -o DPkg::Lock::Timeout=600 update -q &&
    apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $packages
have_tool && exit 0
echo "$name is missing: installing Debian's packages $packages failed" >&2
exit 1
