#!/usr/bin/env python3
"""Prints the cells of a workbook's first sheet, one line per sheet row: each cell as its reference,
then "=" and its text, or "=#" and its number. Reads the file with the standard library only."""
import sys
import xml.etree.ElementTree as ET
import zipfile

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"


def text_of(item):
    return "".join(t.text or "" for t in item.iter("{%s}t" % NS["m"]))


def main(path):
    with zipfile.ZipFile(path) as book:
        shared = []
        if "xl/sharedStrings.xml" in book.namelist():
            shared = [text_of(si) for si in ET.fromstring(book.read("xl/sharedStrings.xml")).findall("m:si", NS)]
        workbook = ET.fromstring(book.read("xl/workbook.xml"))
        first = workbook.find("m:sheets/m:sheet", NS).get(REL)
        rels = ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))
        target = next(r.get("Target") for r in rels if r.get("Id") == first)
        sheet = ET.fromstring(book.read("xl/" + target))
        for row in sheet.findall("m:sheetData/m:row", NS):
            cells = []
            for c in row.findall("m:c", NS):
                kind, value = c.get("t", "n"), c.findtext("m:v", default="", namespaces=NS)
                if kind == "s":
                    cells.append("%s=%s" % (c.get("r"), shared[int(value)]))
                elif kind == "inlineStr":
                    cells.append("%s=%s" % (c.get("r"), text_of(c)))
                elif kind == "str":
                    cells.append("%s=%s" % (c.get("r"), value))
                else:
                    cells.append("%s=#%s" % (c.get("r"), value))
            print(" ".join(cells))


if __name__ == "__main__":
    main(sys.argv[1])
