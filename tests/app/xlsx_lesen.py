#!/usr/bin/python3
# Liest eine XLSX-Datei mit einem fremden Leser (openpyxl) und gibt aus,
# was ein Test prüft: je Blatt Name, fixierte Zeile, Filter, Breiten und
# jede nicht leere Zelle mit Typ, Wert und Zahlenformat, eine Zeile je Angabe.
import sys

import openpyxl

mappe = openpyxl.load_workbook(sys.argv[1])
for blatt in mappe.worksheets:
    print("Blatt", blatt.title)
    print("fixiert", blatt.freeze_panes)
    print("Filter", blatt.auto_filter.ref)
    for spalte, angaben in sorted(blatt.column_dimensions.items()):
        if angaben.width:
            print("Breite", spalte, int(angaben.width))
    for zeile in blatt.iter_rows():
        for zelle in zeile:
            if zelle.value is None:
                continue
            wert = zelle.value
            if zelle.data_type == "d":
                wert = wert.strftime("%d.%m.%Y")
            print(zelle.coordinate, zelle.data_type, wert, zelle.number_format)
