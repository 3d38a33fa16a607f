#!/usr/bin/env python3
# Die Übersicht in einem echten Browser: bestand bericht auf dem Laden des
# Handbuchs (dazu eine Kundin mit <&" im Namen und ein Verkauf in Monat
# 13), vom 1.11.2026 bis 31.1.2027 (Wochen), geladen in headless
# Chromium. Geprüft: keine Anfrage außer der Datei selbst (Netzprotokoll),
# kein Skript im DOM, die Summen im Text, ein Bildschirmfoto, das nicht
# einfarbig ist, und ein Druck als PDF auf A4-Seiten (595 × 842 Punkte).
#
#   bericht_im_browser.py PROGRAMM QUELLEN
# Ohne Chromium: Status 77 (übersprungen), mit CI=true ein Fehler.
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chromium  # noqa: E402

UEBERSPRUNGEN = 77


def fehler(text):
    print("FEHLER: " + text)
    sys.exit(1)


def laden_schreiben(quellen, ordner):
    skript = os.path.join(quellen, "docs", "aufnahmen", "bestand.sh")
    subprocess.run(["bash", "-c", 'source "$1" && bestand_schreiben && '
                    "kunde 8 'Ida' 'Weiß <&\"b>' '' '' '' && "
                    "artikel 8 1 'Krug <&\"> alt' 500 900 1.11.2026 20.11.2026 - X && "
                    "artikel 8 2 'Uhr' 100 200 1.11.2026 5.13.2026 - X", "-", skript],
                   cwd=ordner, check=True)


def png_farben(daten):
    """Die Zahl verschiedener Pixel eines PNG (8 Bit, RGB oder RGBA), bis 3."""
    if daten[:8] != b"\x89PNG\r\n\x1a\n":
        fehler("kein PNG")
    pos, idat, kopf = 8, b"", None
    while pos < len(daten):
        laenge, art = struct.unpack(">I4s", daten[pos:pos + 8])
        inhalt = daten[pos + 8:pos + 8 + laenge]
        if art == b"IHDR":
            kopf = struct.unpack(">IIBBBBB", inhalt)
        elif art == b"IDAT":
            idat += inhalt
        pos += 12 + laenge
    breite, hoehe, tiefe, farbart = kopf[0], kopf[1], kopf[2], kopf[3]
    if tiefe != 8 or farbart not in (2, 6):
        fehler("PNG-Art %d/%d nicht erwartet" % (tiefe, farbart))
    bpp = 3 if farbart == 2 else 4
    roh = zlib.decompress(idat)
    zeile_b = breite * bpp
    vorige = bytearray(zeile_b)
    farben = set()
    for y in range(hoehe):
        filt = roh[y * (zeile_b + 1)]
        z = bytearray(roh[y * (zeile_b + 1) + 1:(y + 1) * (zeile_b + 1)])
        for i in range(zeile_b):
            a = z[i - bpp] if i >= bpp else 0
            b = vorige[i]
            c = vorige[i - bpp] if i >= bpp else 0
            if filt == 1:
                z[i] = (z[i] + a) & 255
            elif filt == 2:
                z[i] = (z[i] + b) & 255
            elif filt == 3:
                z[i] = (z[i] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                z[i] = (z[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        vorige = z
        for x in range(0, zeile_b, bpp * 7):
            farben.add(bytes(z[x:x + 3]))
        if len(farben) >= 3:
            return len(farben)
    return len(farben)


def main():
    programm, quellen = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    browser = chromium.finden()
    if browser is None:
        if os.environ.get("CI") == "true":
            fehler("kein Chromium (Paket chromium), in CI Pflicht")
        print("übersprungen: kein Chromium (Paket chromium; ./pruefen installiert es als root)")
        sys.exit(UEBERSPRUNGEN)
    with tempfile.TemporaryDirectory(prefix="bestand-bericht-") as tmp:
        laden = os.path.join(tmp, "laden")
        os.mkdir(laden)
        laden_schreiben(quellen, laden)
        seite = os.path.join(tmp, "bericht.html")
        subprocess.run([programm, "bericht", "1.11.2026", "31.1.2027", "-o", seite], cwd=laden, check=True)
        summen = subprocess.run([programm, "export", "abrechnung", "1.11.2026", "31.1.2027"], cwd=laden,
                                check=True, stdout=subprocess.PIPE).stdout.decode("utf-8-sig")
        url = "file://" + seite

        # Das Netzprotokoll nennt jede Anfrage ins Netz; die der Seite haben
        # einen Ursprung ("null" für file://), die des Browsers selbst keinen.
        netz = os.path.join(tmp, "netz.json")
        status, dom = chromium.laufen(browser, url, "--log-net-log=" + netz, "--dump-dom")
        if status != 0 or "<h1>" not in dom:
            fehler("Chromium lud die Seite nicht (Status %d)" % status)
        with open(netz, encoding="utf-8", errors="replace") as f:
            protokoll = f.read()
        ursprung = set(re.findall(r'"initiator":"([^"]*)"', protokoll))
        if ursprung - {"not an origin"}:
            fehler("die Seite fragt im Netz an")
        # Eine Datei neben der Seite lädt file:// ohne Netz: das DOM nennt keine.
        if re.search(r"<script|\son[a-z]+=|\ssrc=|\shref=|url\(|@import|<link|<img|<iframe|<object|<embed",
                     dom, re.I):
            fehler("Skript oder Verweis auf etwas außerhalb in der Seite")

        # Die Summen der Ausfuhr stehen im Text, ebenso der maskierte Name.
        ev, ee, zeilen = 0, 0, 0
        for zeile in summen.split("\r\n")[1:]:
            if zeile:
                f = zeile.split(";")
                ee += round(float(f[4].replace(",", ".")) * 100)
                ev += round(float(f[5].replace(",", ".")) * 100)
                zeilen += 1

        def dm(pf):
            return "%s%d,%02d DM" % ("-" if pf < 0 else "", abs(pf) // 100, abs(pf) % 100)
        text = re.sub(r"<[^>]*>", "\n", dom)
        for wert in (dm(ev), dm(ee), dm(ev - ee)):
            if wert not in text:
                fehler("Summe %s fehlt im Text der Seite" % wert)
        if "Ohne Balken: 1 Artikel" not in text:
            fehler("der Hinweis zu Monat 13 fehlt")
        if 'Ida Weiß &lt;&amp;"b&gt;' not in dom:
            fehler("der Name mit <&\" steht nicht als Text in der Seite")

        bild = os.path.join(tmp, "bild.png")
        status, _ = chromium.laufen(browser, url, "--window-size=900,1400", "--screenshot=" + bild)
        with open(bild, "rb") as f:
            if status != 0 or png_farben(f.read()) < 3:
                fehler("das Bildschirmfoto ist leer")

        pdf = os.path.join(tmp, "bericht.pdf")
        status, _ = chromium.laufen(browser, url, "--no-pdf-header-footer", "--print-to-pdf=" + pdf)
        with open(pdf, "rb") as f:
            inhalt = f.read()
        seiten = re.findall(rb"/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\]", inhalt)
        if status != 0 or not seiten:
            fehler("kein PDF mit Seiten")
        for s in seiten:
            b, h = float(s[2]) - float(s[0]), float(s[3]) - float(s[1])
            if abs(b - 595.3) > 1 or abs(h - 841.9) > 1:
                fehler("Seite %.1f × %.1f statt A4" % (b, h))
        print("Übersicht im Browser: %d Zeilen verkauft, %d PDF-Seiten A4, Foto mit Inhalt" % (zeilen, len(seiten)))


if __name__ == "__main__":
    main()
