#!/usr/bin/env bash
# Builds mirvane.html, Mirvane as one web page that works offline (from the disk or any static web
# host), and prints the page's absolute path as the last line. Progress goes to standard error.
#   scripts/web.sh            build
#   scripts/web.sh --serve    build, then serve the page on http://127.0.0.1:PORT (printed) until
#                             interrupted; MIRVANE_PORT chooses the port (default: a free one)
set -euo pipefail
cd "$(dirname "$0")/.."

serve=false
case "${1:-}" in
  '') ;;
  --serve) serve=true ;;
  *) echo "usage: scripts/web.sh [--serve]" >&2; exit 2 ;;
esac

build=build/web
stamp=$build/.web-set-up
if [[ ! -e $stamp || scripts/deps.sh -nt $stamp ]]; then
  echo "mirvane: building $build/mirvane.html (the first build takes a few minutes)" >&2
  scripts/deps.sh web </dev/null >&2
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-web.cmake \
    -DCMAKE_BUILD_TYPE=Release -DMIRVANE_BUILD_TESTS=OFF </dev/null >&2
  touch "$stamp"
fi
ninja -C "$build" -j 2 mirvane_page </dev/null >&2
page=$(pwd)/$build/mirvane.html
echo "$page"
$serve || exit 0

# A static server of the page alone, on the loopback address.
exec node - "$page" "${MIRVANE_PORT:-0}" <<'SERVER'
const http = require('http');
const fs = require('fs');
const [page, port] = process.argv.slice(2);
const server = http.createServer((request, response) => {
  const path = new URL(request.url, 'http://127.0.0.1').pathname;
  if (path !== '/' && path !== '/mirvane.html') {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  fs.readFile(page, (error, body) => {
    if (error) response.writeHead(500, { 'Content-Type': 'text/plain' }).end(`${error.message}\n`);
    else response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(body);
  });
});
server.listen(Number(port), '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/mirvane.html`);
});
SERVER
