#!/bin/sh
# Runs the examples of a Markdown page and compares what they print with
# what the page shows.
#
#   run_doc_examples.sh calls PAGE WORK TOOL [RUNNER...]
#     Each block fenced as ```kelcall holds lines "CALL -> RESULT", or
#     "CALL" alone for a method without a result. The calls of one block go
#     to one run of TOOL --echo on standard input, which must print the
#     block back line for line.
#
#   run_doc_examples.sh console PAGE WORK DIST
#     Each block fenced as ```console holds commands after "$ " and, below
#     each, what it prints (standard output and error together). Each
#     command runs with sh in WORK, which holds dist/ (the files of DIST
#     that make copies there) and scripts/. WORK's path as Wine names it is
#     shown on the page as Z:\home\you\kel.
set -e
mode="$1"
page="$2"
work="$3"
shift 3
export LC_ALL=C.UTF-8
rm -rf "$work"
mkdir -p "$work/blocks"

# One file per block: N.text, and for a console block N.K.command and
# N.K.expected per command. Fence lines are left out; "$ " is taken off.
awk -v mode="$mode" -v out="$work/blocks" '
  /^```/ {
    if (inside) { inside = 0; next }
    if ((mode == "calls" && $0 == "```kelcall") || (mode == "console" && $0 == "```console")) {
      inside = 1; block++; command = 0
      printf "%d\n", NR > (out "/" block ".line")
    }
    next
  }
  !inside { next }
  mode == "calls" { print > (out "/" block ".text"); next }
  /^\$ / { command++; print substr($0, 3) > (out "/" block "." command ".command");
           printf "" > (out "/" block "." command ".expected"); next }
  { print > (out "/" block "." command ".expected") }
' "$page"

blocks=$(ls "$work/blocks" | sed -n 's/^\([0-9]*\)\.line$/\1/p' | sort -n)
[ -n "$blocks" ] || { echo "run_doc_examples: no $mode blocks in $page" >&2; exit 1; }
failed=0
examples=0

if [ "$mode" = calls ]; then
  tool="$1"
  shift
  for block in $blocks; do
    text="$work/blocks/$block.text"
    # The call is what stands before " -> "; comment and blank lines are
    # neither run nor echoed.
    sed 's/ -> .*$//' "$text" >"$work/$block.calls"
    grep -v -e "^[[:space:]]*$" -e "^[[:space:]]*'" -e "^[[:space:]]*//" "$text" >"$work/$block.expected" || true
    "$@" "$tool" --echo <"$work/$block.calls" >"$work/$block.actual" 2>&1 || true
    examples=$((examples + $(wc -l <"$work/$block.expected")))
    if ! diff -u "$work/$block.expected" "$work/$block.actual" >"$work/$block.diff"; then
      echo "$page: the block at line $(cat "$work/blocks/$block.line") prints otherwise:" >&2
      cat "$work/$block.diff" >&2
      failed=$((failed + 1))
    fi
  done
else
  dist="$1"
  source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
  mkdir -p "$work/dist"
  cp "$dist/KelInStr.dll" "$dist/KelMid.dll" "$dist/KelText.dll" "$dist/kelcall.exe" "$work/dist/"
  ln -s "$source_dir/scripts" "$work/scripts"
  shown='Z:\\home\\you\\kel'
  wine_path=$(printf 'Z:%s' "$work" | sed 's|/|\\\\|g')
  for file in $(ls "$work/blocks" | grep '\.command$' | sort -t. -k1,1n -k2,2n); do
    example="$work/blocks/${file%.command}"
    (cd "$work" && sh -c "$(cat "$example.command")") 2>&1 | sed "s|$wine_path|$shown|g" >"$example.actual" || true
    examples=$((examples + 1))
    if ! diff -u "$example.expected" "$example.actual" >"$example.diff"; then
      block=${file%%.*}
      echo "$page: in the block at line $(cat "$work/blocks/$block.line"), \$ $(cat "$example.command")" >&2
      echo "prints otherwise:" >&2
      cat "$example.diff" >&2
      failed=$((failed + 1))
    fi
  done
fi

echo "run_doc_examples: $page: $examples lines checked, $failed block(s) differ"
[ "$failed" -eq 0 ]
