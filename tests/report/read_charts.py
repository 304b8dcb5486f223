"""Prints the charts of a workbook's "Gráficas" sheet as JSON, read by openpyxl.

For each chart: its title, kind (barDir, grouping) and series, each with the
references of its name, categories and values; the categories and values
those references hold on the sheet; the values cached in the sheet's cells;
and the values of the cells' formulas worked out here from the other sheets
(SUMIF over two ranges, cell references added, a negated sum), so that a
test can tell that the formulas point at the summary cells.
"""
import json
import re
import sys

import openpyxl

REF = re.compile(r"'((?:[^']|'')+)'!\$([A-Z]+)\$(\d+)(?::\$([A-Z]+)\$(\d+))?")


def cells(book, ref):
    m = REF.fullmatch(ref.strip())
    if not m:
        raise ValueError("not a reference: " + ref)
    sheet = book[m.group(1).replace("''", "'")]
    col1, row1 = m.group(2), int(m.group(3))
    col2, row2 = (m.group(4), int(m.group(5))) if m.group(4) else (col1, row1)
    out = []
    for row in sheet[f"{col1}{row1}:{col2}{row2}"]:
        for c in row:
            out.append(c.value)
    return out


def number(v):
    return 0 if v is None or v == "" else float(v)


def evaluate(book, formula):
    f = formula.lstrip("=")
    sign = 1
    if f.startswith("-(") and f.endswith(")"):
        sign, f = -1, f[2:-1]
    m = re.fullmatch(r"SUMIF\(([^,]+),(-?\d+),([^,]+)\)", f)
    if m:
        keys, values = cells(book, m.group(1)), cells(book, m.group(3))
        return sign * sum(number(v) for k, v in zip(keys, values) if k is not None and number(k) == int(m.group(2)))
    return sign * sum(number(cells(book, part)[0]) for part in f.split("+"))


def main(path):
    book = openpyxl.load_workbook(path)
    cached = openpyxl.load_workbook(path, data_only=True)
    ws = book["Gráficas"]
    charts = []
    for chart in ws._charts:
        title = "".join(r.t for p in chart.title.tx.rich.p for r in (p.r or []))
        series = []
        for s in chart.series:
            name_ref = s.tx.strRef.f
            cat_ref = s.cat.strRef.f
            val_ref = s.val.numRef.f
            formulas = cells(book, val_ref)
            series.append({
                "nameRef": name_ref, "catRef": cat_ref, "valRef": val_ref,
                "name": cells(book, name_ref)[0],
                "categories": cells(book, cat_ref),
                "cached": [number(v) for v in cells(cached, val_ref)],
                "evaluated": [evaluate(book, v) for v in formulas],
                "formulas": formulas,
            })
        charts.append({"title": title, "barDir": chart.barDir, "grouping": chart.grouping, "series": series})
    print(json.dumps({"sheets": book.sheetnames, "charts": charts}))


if __name__ == "__main__":
    main(sys.argv[1])
