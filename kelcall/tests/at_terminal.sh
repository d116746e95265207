#!/bin/sh
# Runs a command with a terminal for its standard input, output and error,
# through script(1), for what kelcall does only at a terminal: the prompt,
# and File("-") with nothing piped in. What the command prints, on either
# stream, comes out on standard output; its exit status is script's.
command=""
for argument in "$@"; do
  quoted=$(printf '%s' "$argument" | sed "s/'/'\\\\''/g")
  command="$command '$quoted'"
done
exec script -qec "$command" /dev/null
