"""Prints the cells of a workbook as JSON: {sheet name: [[cell, ...], ...]}.

An independent reader of what tabulex-report writes: openpyxl for .xlsx,
xlrd for .xls. A cell is null (empty), a number, a text, or {"date": ISO}.
"""
import datetime
import json
import sys


def cell_json(value):
    if isinstance(value, datetime.datetime):
        return {"date": value.date().isoformat()}
    if isinstance(value, datetime.date):
        return {"date": value.isoformat()}
    return value


def read_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path, read_only=True)
    sheets = {}
    for ws in book.worksheets:
        sheets[ws.title] = [[cell_json(v) for v in row] for row in ws.iter_rows(values_only=True)]
    return {"sheets": sheets, "order": book.sheetnames}


def read_xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)  # keeps the blank footer row
    sheets = {}
    for sheet in book.sheets():
        rows = []
        for r in range(sheet.nrows):
            row = []
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    row.append(None)
                elif cell.ctype == xlrd.XL_CELL_DATE:
                    row.append(cell_json(xlrd.xldate.xldate_as_datetime(cell.value, book.datemode)))
                else:
                    row.append(cell.value)
            rows.append(row)
        sheets[sheet.name] = rows
    return {"sheets": sheets, "order": book.sheet_names()}


path = sys.argv[1]
result = read_xls(path) if path.lower().endswith(".xls") else read_xlsx(path)
json.dump(result, sys.stdout, ensure_ascii=False)
