#!/usr/bin/env python3
# Das Bild der Übersicht im Handbuch (docs/aufnahmen/uebersicht.png):
# bestand bericht auf dem festen Bestand der Aufnahmen (bestand.sh) für den
# November 2026, fotografiert von headless Chromium.
#
#   uebersicht.py PROGRAMM
import os
import subprocess
import sys
import tempfile

HIER = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HIER, "..", "..", "tests", "browser"))
import chromium  # noqa: E402


def main():
    programm = os.path.abspath(sys.argv[1])
    browser = chromium.finden()
    if browser is None:
        sys.exit("uebersicht.py: kein Chromium (Paket chromium)")
    with tempfile.TemporaryDirectory(prefix="bestand-uebersicht-") as tmp:
        subprocess.run(["bash", "-c", 'source "$1" && bestand_schreiben', "-", os.path.join(HIER, "bestand.sh")],
                       cwd=tmp, check=True)
        seite = os.path.join(tmp, "uebersicht.html")
        subprocess.run([programm, "bericht", "1.11.2026", "30.11.2026", "-o", seite], cwd=tmp, check=True)
        ziel = os.path.join(HIER, "uebersicht.png")
        status, _ = chromium.laufen(browser, "file://" + seite, "--hide-scrollbars", "--window-size=820,1500",
                                    "--screenshot=" + ziel)
        if status != 0:
            sys.exit("uebersicht.py: Chromium endete mit %d" % status)
    print(ziel)


if __name__ == "__main__":
    main()
