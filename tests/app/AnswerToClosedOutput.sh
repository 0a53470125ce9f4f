#!/bin/sh
# The answers to --help and --version with standard output closed: the
# write error on standard error and exit 1, as for a full disk, and never
# the answer written into some file the toolkit opened in its place.
program=$1
status=0
for option in --help --version; do
    err=$("$program" "$option" 2>&1 >&-)
    code=$?
    if [ "$code" != 1 ] || [ "$err" != "korvanix: write error: Bad file descriptor" ]; then
        echo "$option: exit $code, standard error: $err"
        status=1
    fi
done
exit $status
