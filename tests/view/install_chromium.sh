#!/bin/sh
# Makes sure a headless Chromium is here for the test that renders the page:
# Debian's chromium-headless-shell, or chromium. Installs the first when
# neither is here and this runs as root; otherwise fails, saying what to
# install.
set -u
package=chromium-headless-shell
have_chromium() {
    command -v chromium-headless-shell > /dev/null 2>&1 ||
        command -v chromium > /dev/null 2>&1
}
have_chromium && exit 0
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get > /dev/null 2>&1; then
    echo "Chromium is missing: install Debian's package $package (or chromium)" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# The lock timeout rides out another apt run on the machine.
apt-get -o DPkg::Lock::Timeout=600 update -q &&
    apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $package
have_chromium && exit 0
echo "Chromium is missing: installing Debian's package $package failed" >&2
exit 1
