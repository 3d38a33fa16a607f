#!/usr/bin/python3
# Liest eine XLSX-Datei mit einem fremden Leser (openpyxl) und gibt aus,
# was ein Test prüft: je Blatt Name, fixierte Zeile, Filter, Breiten und
# jede nicht leere Zelle mit Typ, Wert und Zahlenformat, eine Zeile je Angabe.
# Mit --kurz je Blatt nur die Zahl der Zeilen und die letzte Zeile.
# Vorher prüft zipfile jede Prüfsumme des Behälters.
import sys
import zipfile

import openpyxl

datei = sys.argv[1]
kurz = "--kurz" in sys.argv[2:]
schlecht = zipfile.ZipFile(datei).testzip()
if schlecht is not None:
    sys.exit("Prüfsumme falsch: " + schlecht)


def zelle_zeigen(zelle):
    wert = zelle.value
    if zelle.data_type == "d":
        wert = wert.strftime("%d.%m.%Y")
    print(zelle.coordinate, zelle.data_type, wert, zelle.number_format)


mappe = openpyxl.load_workbook(datei)
for blatt in mappe.worksheets:
    print("Blatt", blatt.title)
    if kurz:
        print("Zeilen", blatt.max_row)
        zeilen = [list(blatt.iter_rows(min_row=blatt.max_row, max_row=blatt.max_row))[0]]
    else:
        print("fixiert", blatt.freeze_panes)
        print("Filter", blatt.auto_filter.ref)
        for spalte, angaben in sorted(blatt.column_dimensions.items()):
            if angaben.width:
                print("Breite", spalte, int(angaben.width))
        zeilen = blatt.iter_rows()
    for zeile in zeilen:
        for zelle in zeile:
            if zelle.value is not None:
                zelle_zeigen(zelle)
