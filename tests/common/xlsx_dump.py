#!/usr/bin/env python3
"""Prints one sheet of a workbook as JSON, as openpyxl reads it: the sheet names, the
defined names, the merged ranges, whether formulas are computed on opening, and every
cell with its type, value, font and format.
Used by the tests to read the program's workbooks with a reader that is not ours."""
import datetime
import json
import sys

import openpyxl


def plain(value):
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return value.isoformat()
    if isinstance(value, datetime.timedelta):
        return value.total_seconds()
    return value


def main(path, sheet_name):
    book = openpyxl.load_workbook(path)
    sheet = book[sheet_name]
    try:
        names = {d.name: d.attr_text for d in book.defined_names.definedName}
    except AttributeError:  # newer openpyxl keeps them in a dictionary
        names = {n: d.attr_text for n, d in book.defined_names.items()}
    cells = {}
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None and not cell.has_style:
                continue
            fill = cell.fill.fgColor.rgb if cell.fill is not None and cell.fill.fill_type == "solid" else None
            cells[cell.coordinate] = {
                "type": cell.data_type,
                "value": plain(cell.value),
                "bold": bool(cell.font.b),
                "italic": bool(cell.font.i),
                "format": cell.number_format,
                "fill": fill if isinstance(fill, str) else None,
            }
    json.dump({
        "sheets": book.sheetnames,
        "names": names,
        "merged": sorted(str(r) for r in sheet.merged_cells.ranges),
        "fullCalcOnLoad": bool(book.calculation is not None and book.calculation.fullCalcOnLoad),
        "cells": cells,
    }, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
