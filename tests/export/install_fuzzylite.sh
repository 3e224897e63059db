#!/bin/sh
# Makes sure fuzzylite is here for the tests that load exported engines: the
# `fuzzylite` program, and the library and headers that the README's example
# is built against. Installs Debian's packages when they are missing and this
# runs as root; otherwise fails, saying what to install.
set -u
packages="fuzzylite libfuzzylite-dev"
have_fuzzylite() {
    command -v fuzzylite > /dev/null 2>&1 && [ -f /usr/include/fl/Headers.h ]
}
have_fuzzylite && exit 0
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get > /dev/null 2>&1; then
    echo "fuzzylite is missing: install Debian's packages $packages" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# The lock timeout rides out another apt run on the machine.
apt-get -o DPkg::Lock::Timeout=600 update -q &&
    apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $packages
have_fuzzylite && exit 0
echo "fuzzylite is missing: installing Debian's packages $packages failed" >&2
exit 1
