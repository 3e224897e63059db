#!/bin/sh
# Makes sure the browser tests can run: Node.js and npm from Debian's
# packages (as the other outside tools are installed), then puppeteer-core
# at the version pinned below into FOLDER, from the npm registry. Fails,
# saying what is missing, when it cannot. Run by CTest as a fixture's setup.
# usage: install_puppeteer.sh FOLDER INSTALL_TOOL.sh
set -u
folder=$1
install_tool=$2
# 24.x runs on Node 20; 25 and later need Node 22.12 or later.
version=24.43.1
sh "$install_tool" Node.js "command -v node && command -v npm" nodejs npm || exit 1
installed() {
    node -e "process.exit(require('$folder/node_modules/puppeteer-core/package.json')
        .version === '$version' ? 0 : 1)" > /dev/null 2>&1
}
installed && exit 0
mkdir -p "$folder" &&
    npm install --prefix "$folder" --no-save --no-audit --no-fund --no-package-lock \
        --loglevel=error "puppeteer-core@$version" > "$folder/npm.log" 2>&1
installed && exit 0
cat "$folder/npm.log" >&2
echo "puppeteer-core $version is missing: npm install --prefix $folder puppeteer-core@$version failed" >&2
exit 1
