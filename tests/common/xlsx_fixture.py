#!/usr/bin/env python3
"""Makes a template the way another spreadsheet program would save it: the given workbook
with a second sheet, the title merged over A1:C1, a defined name over the data, a formula
over the data in X5 and row 8 filled yellow before any data is written.
Usage: xlsx_fixture.py <source> <target> <sheet>"""
import sys

import openpyxl
from openpyxl.styles import PatternFill
from openpyxl.workbook.defined_name import DefinedName


def main(source, target, sheet_name):
    book = openpyxl.load_workbook(source)
    sheet = book[sheet_name]
    sheet.merge_cells("A1:C1")
    sheet["X5"] = "=SUM(K8:K100)"
    yellow = PatternFill(fill_type="solid", fgColor="FFFFFF00")
    sheet.row_dimensions[8].fill = yellow
    other = book.create_sheet("Otra")
    other["A1"] = 42
    other["A2"] = "=SUM(%s!K8:K100)" % sheet_name
    name = DefinedName("Datos", attr_text="%s!$A$8:$V$100" % sheet_name)
    try:
        book.defined_names.append(name)
    except AttributeError:  # newer openpyxl keeps them in a dictionary
        book.defined_names["Datos"] = name
    book.save(target)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
