"""Prints what an SVG chart holds as JSON, read by Python's own XML parser.

The document's title and description; every text in document order with its
anchor and rotation; every rectangle's fill, and the patterns the fills name.
"""
import json
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.w3.org/2000/svg}"

root = ET.parse(sys.argv[1]).getroot()
out = {
    "root": root.tag,
    "viewBox": root.get("viewBox"),
    "width": root.get("width"),
    "height": root.get("height"),
    "title": root.findtext(NS + "title"),
    "desc": root.findtext(NS + "desc"),
    "texts": [],
    "rectFills": [],
    "patterns": [p.get("id") for p in root.iter(NS + "pattern")],
}
for element in root:
    if element.tag == NS + "text":
        out["texts"].append({"text": element.text or "", "anchor": element.get("text-anchor", "start"),
                             "transform": element.get("transform", "")})
    elif element.tag == NS + "rect":
        out["rectFills"].append(element.get("fill"))
json.dump(out, sys.stdout, ensure_ascii=False)
