# Sourced by the tests that read the real program through the accessibility
# bus: finds the bus launcher ($launcher) and Debian's own Python, which holds
# python3-pyatspi ($python). Without either the test is skipped.
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$candidate" ] && launcher="$candidate" && break
done
[ -n "$launcher" ] || { echo "at-spi-bus-launcher missing"; exit 77; }
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "python3-pyatspi missing"; exit 77; }
