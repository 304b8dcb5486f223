#!/usr/bin/python3
"""Second, independent computation of the three summary tables.

Reads the student-course records of a CSV file (one column per value the
summary reads; an empty tipoCurso, nhoras or edad is a null) and prints the
expected TablaAutorizaciones, TablaServicios and TablaEdadEscolaridad as JSON:
lists of rows, each cell a text or null (a counter never counted).
"""
import csv
import json
import math
import re
import sys

WHOLE = re.compile(r"^ *[+-]?[0-9]+$")


def whole(text):
    if not WHOLE.match(text):
        raise ValueError("'%s' is not a valid integer value" % text)
    return int(text)


def service_of(code, course_type):
    rules = [("CCO", 2, 1, "TRADICIONAL"), ("EBC", 2, 2, "EBC"), ("CCO", 4, 3, "ROCOTRAD"), ("EBC", 4, 4, "ROCBOEBC")]
    for piece, wanted_type, number, name in rules:
        if piece in code and course_type == wanted_type:
            return number, name
    if course_type == 1:
        return 5, "CAE"
    return 6, "CE"


def upper_ascii(text):
    return "".join(chr(ord(c) - 32) if "a" <= c <= "z" else c for c in text)


def bump(row, field):
    row[field] = (row[field] or 0) + 1


AUT_FIELDS = ["Autorizacion", "CCurso", "TipoCurso", "NHoras", "Curso", "Especialidad", "CEspecialidad", "Area",
              "Nalumnos", "ClaveCorta", "TipoServicio", "acreditados", "NoAcreditados", "Baja", "EnCurso"]
SERV_FIELDS = ["TipoCurso", "TipoServicio", "Servicio", "CCurso", "Curso", "Area", "CEspecialidad", "Especialidad",
               "Grupos", "NAlumnos", "Hombres", "Mujeres", "18oMenos", "19-24", "25-34", "35-44", "45-54", "55-64",
               "65oMas"]
STATUS_FIELD = {"ACREDITADO": "acreditados", "NO ACREDITADO": "NoAcreditados", "BAJA": "Baja", "CURSO": "EnCurso"}
SHEET_STATUS = {"CURSO": 3, "ACREDITADO": 5, "NO ACREDITADO": 7, "BAJA": 9}
AGE_LIMITS = [(18, "18oMenos"), (24, "19-24"), (34, "25-34"), (44, "35-44"), (54, "45-54"), (64, "55-64")]
LABELS = ["<14", "15-18", "19-24", "25-34", "35>", "TOTAL", "Prim I", "Prim C", "Secun I", "Secun C", "MedSup I",
          "MEdSup C", "Super I", "Super C", "Posgrado", "TOTAL"]


def main():
    with open(sys.argv[1], newline="", encoding="utf-8") as f:
        records = list(csv.DictReader(f))

    autorizaciones, aut_by_key = [], {}
    servicios, serv_by_key = [], {}
    # counts[label row 1..16][column 1..12]
    sheet = [[0] * 13 for _ in range(17)]

    for r in records:
        course_type = int(r["tipoCurso"]) if r["tipoCurso"] else 0
        hours = float(r["nhoras"]) if r["nhoras"] else 0.0
        age = math.trunc(float(r["edad"])) if r["edad"] else 0
        level = min(8, max(0, whole(r["cEscolaridad"] or "0")))
        scholarship = min(100, max(0, whole(r["beca"] or "0")))
        sex = upper_ascii(r["sexo"])
        if sex == "" or sex[0] not in "FM":
            sex = "F"
        male = sex == "M"
        number, name = service_of(r["ccurso"], course_type)
        status = r["status"]

        key = r["autorizacion"].casefold()
        if key not in aut_by_key:
            aut_by_key[key] = len(autorizaciones)
            row = dict.fromkeys(AUT_FIELDS)
            row.update(Autorizacion=r["autorizacion"], CCurso=r["ccurso"], TipoCurso=course_type,
                       NHoras=round(hours), Curso=r["curso"][:100], Especialidad=r["especialidad"][:50],
                       CEspecialidad=r["claveEspecialidad"][:15], Area=r["area"][:40], ClaveCorta=r["plantel"][:4],
                       TipoServicio=number)
            autorizaciones.append(row)
        row = autorizaciones[aut_by_key[key]]
        bump(row, "Nalumnos")
        if status in STATUS_FIELD:
            bump(row, STATUS_FIELD[status])

        skey = (number, r["ccurso"].casefold())
        if skey not in serv_by_key:
            serv_by_key[skey] = len(servicios)
            srow = dict.fromkeys(SERV_FIELDS)
            srow.update(TipoCurso=course_type, TipoServicio=number, Servicio=name, CCurso=r["ccurso"],
                        Curso=r["curso"][:100], Area=r["area"][:40], CEspecialidad=r["claveEspecialidad"][:15],
                        Especialidad=r["especialidad"][:50])
            servicios.append(srow)
        srow = servicios[serv_by_key[skey]]
        bump(srow, "Hombres" if male else "Mujeres")
        bump(srow, next((field for limit, field in AGE_LIMITS if age <= limit), "65oMas"))

        age_row = 1 if age <= 14 else 2 if age <= 18 else 3 if age <= 24 else 4 if age <= 34 else 5
        for sheet_row in (age_row, 7 + level):
            sheet[sheet_row][2 if male else 1] += 1
            if status in SHEET_STATUS:
                sheet[sheet_row][SHEET_STATUS[status] + (1 if male else 0)] += 1
            if scholarship > 0:
                sheet[sheet_row][12 if male else 11] += 1

    for row in autorizaciones:
        srow = servicios[serv_by_key[(row["TipoServicio"], row["CCurso"].casefold())]]
        bump(srow, "Grupos")
        srow["NAlumnos"] = (srow["NAlumnos"] or 0) + row["Nalumnos"]

    for col in range(1, 13):
        sheet[6][col] = sum(sheet[r][col] for r in range(1, 6))
        sheet[16][col] = sum(sheet[r][col] for r in range(7, 16))

    def cells(row, fields):
        return [None if row[f] is None else str(row[f]) for f in fields]

    json.dump({
        "TablaAutorizaciones": [cells(r, AUT_FIELDS) for r in autorizaciones],
        "TablaServicios": [cells(r, SERV_FIELDS) for r in servicios],
        "TablaEdadEscolaridad": [[LABELS[r - 1]] + [str(sheet[r][c]) for c in range(1, 13)] for r in range(1, 17)],
    }, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
