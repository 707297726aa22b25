#!/usr/bin/env bash
# Checks the library layering and that every source is built:
#   base <- atl <- core <- io <- widgets <- common; base <- product;
#   setup, uninstall -> common, product, widgets, io, core, base;
#   in each program: product, io <- engine <- ui <- main (the engine never includes its windows)
# 1. no project include crosses a layer (an include names its folder from the top: "base/x.h");
# 2. every .cpp in the tree is named in a CMakeLists.txt of its folder or one above;
# 3. with build folders as arguments: CMake's target graph of each has no cycle.
# Prints each fault and exits 1 when there is one.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
status=0
builds=()
for b in "$@"; do builds+=("$(cd "$b" 2>/dev/null && pwd || echo "$b")"); done
cd "$top"

# Each layer: its folder and the include prefixes it must not use. The deepest folder
# that holds a file gives its layer; a layer's tests/ may also use the test support, and
# its window test helpers (tests/support/ui/, on the toolkit core) where the layer may use
# the toolkit core.
others="picresizer/ plugins/ bench/ tests/"
rules="
base                   toolkit/ setupv2/ $others
toolkit/atl            toolkit/core/ toolkit/io/ toolkit/widgets/ setupv2/ $others
toolkit/core           toolkit/io/ toolkit/widgets/ setupv2/ $others
toolkit/io             toolkit/widgets/ setupv2/ $others
toolkit/widgets        setupv2/ $others
setupv2/product        toolkit/ setupv2/common/ setupv2/setup/ setupv2/uninstall/ setupv2/demo/ $others
setupv2/common         setupv2/setup/ setupv2/uninstall/ setupv2/demo/ $others
setupv2/setup          setupv2/common/ setupv2/setup/ui/ setupv2/uninstall/ setupv2/demo/ $others
setupv2/setup/ui       setupv2/uninstall/ setupv2/demo/ $others
setupv2/setup/main     setupv2/uninstall/ setupv2/demo/ $others
setupv2/uninstall      setupv2/common/ setupv2/uninstall/ui/ setupv2/setup/ setupv2/demo/ $others
setupv2/uninstall/ui   setupv2/setup/ setupv2/demo/ $others
setupv2/uninstall/main setupv2/setup/ setupv2/demo/ $others
tests/support          toolkit/ setupv2/ picresizer/ plugins/ bench/
tests/support/ui       toolkit/io/ toolkit/widgets/ setupv2/ picresizer/ plugins/ bench/
picresizer             base/ toolkit/ setupv2/ plugins/ bench/ tests/
plugins                base/ toolkit/ setupv2/ picresizer/ bench/ tests/
"
files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
# shellcheck disable=SC2086
grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $files /dev/null |
  awk -v rules="$rules" '
    function forbids(l, path,    m, b, k) {
      m = split(layer[l], b, " ")
      for (k = 1; k <= m; k++) if (index(path, b[k]) == 1) return 1
      return 0
    }
    BEGIN {
      n = split(rules, lines, "\n")
      for (i = 1; i <= n; i++) {
        if (split(lines[i], w, " ") < 2) continue
        layer[w[1]] = ""
        for (j = 2; j in w; j++) layer[w[1]] = layer[w[1]] " " w[j]
      }
    }
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      inc = rest; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
      best = ""
      for (l in layer)
        if (index(file, l "/") == 1 && length(l) > length(best)) best = l
      if (best == "") next
      m = split(layer[best], bad, " ")
      for (k = 1; k <= m; k++) {
        if (index(inc, bad[k]) != 1) continue
        if (file ~ /\/tests\// && index(inc, "tests/support/") == 1 &&
            (index(inc, "tests/support/ui/") != 1 || !forbids(best, "toolkit/core/"))) continue
        printf "layering: %s:%s includes \"%s\" (%s must not use %s)\n", file, line, inc, best, bad[k]
        fault = 1
      }
    }
    END { exit fault }' || status=1

# Explicit source lists: a source no CMakeLists.txt names would silently not be built.
# shellcheck disable=SC2046
awk '
  FNR == 1 { dir = FILENAME; sub(/\/?CMakeLists\.txt$/, "", dir); if (dir == "") dir = "." }
  FILENAME ~ /CMakeLists\.txt$/ {
    n = split($0, w, /[^A-Za-z0-9_]+/)
    for (i = 1; i <= n; i++) if (w[i] != "") named[dir SUBSEP w[i]] = 1
    next
  }
  /\.cpp$/ {
    name = $0; sub(/.*\//, "", name); sub(/\.cpp$/, "", name)
    dir = $0
    found = 0
    while (!found) {
      if (dir !~ /\//) dir = "."; else sub(/\/[^\/]*$/, "", dir)
      if ((dir SUBSEP name) in named) found = 1
      if (dir == ".") break
    }
    if (!found) { printf "sources: %s is named in no CMakeLists.txt\n", $0; fault = 1 }
  }
  END { exit fault }' $(git ls-files --cached --others --exclude-standard -- 'CMakeLists.txt' '*/CMakeLists.txt') \
  <(git ls-files --cached --others --exclude-standard -- '*.cpp') || status=1

# CMake's target graph: an edge per link; a cycle means two libraries use each other.
for b in "${builds[@]}"; do
  [ -f "$b/CMakeCache.txt" ] || continue
  dot=$(mktemp -d)
  (cd "$dot" && cmake --graphviz=targets.dot "$b" >/dev/null)
  # node lines: "node3" [ label = "ktbase", ... ];  edge lines: "node3" -> "node7" ...
  if ! sed -nE 's/^[[:space:]]*"(node[0-9]+)"[[:space:]]*->[[:space:]]*"(node[0-9]+)".*/\1 \2/p' \
        "$dot/targets.dot" | tsort >/dev/null 2>"$dot/loop"; then
    echo "targets: the link graph of $b has a cycle:"
    labels=$(sed -nE 's/^[[:space:]]*"(node[0-9]+)"[[:space:]]*\[[[:space:]]*label[[:space:]]*=[[:space:]]*"([^"]*)".*/s#\\b\1\\b#\2#g/p' \
             "$dot/targets.dot")
    sed -E "$labels" "$dot/loop"
    status=1
  fi
  rm -rf "$dot"
done
exit $status
