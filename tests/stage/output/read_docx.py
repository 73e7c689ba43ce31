#!/usr/bin/python3
"""Reads a .docx with python-docx and prints what the Word report tests compare, as JSON:
the paragraphs' texts, every table as rows of cell texts, the number of pictures, whether a
content control (w:sdt) is left in the body, and every section's page (orientation, size and
margins in twips).

  read_docx.py FILE               the above
  read_docx.py FILE --body        also "body": the body's elements but the section properties,
                                  each as canonical XML
  read_docx.py FILE --block KEY   also "block": the content of the template's block KEY (the
                                  body-level content control tagged KEY), each element as
                                  canonical XML"""
import json
import sys

import docx
from docx.enum.section import WD_ORIENT
from docx.oxml.ns import qn
from lxml import etree


def canonical(element):
    # Exclusive canonical form: the same element reads the same whatever its document declares.
    return etree.tostring(element, method="c14n", exclusive=True).decode("utf-8")


def twips(length):
    return None if length is None else round(length.twips)


document = docx.Document(sys.argv[1])
body = document.element.body
tables = []
for table in document.tables:
    rows = []
    for row in table.rows:
        cells = []
        seen = set()
        for cell in row.cells:
            # A cell spanning columns is returned once per column.
            if id(cell._tc) in seen:
                continue
            seen.add(id(cell._tc))
            cells.append(cell.text)
        rows.append(cells)
    tables.append(rows)
sections = [{
    "orientation": "landscape" if s.orientation == WD_ORIENT.LANDSCAPE else "portrait",
    "width": twips(s.page_width), "height": twips(s.page_height),
    "top": twips(s.top_margin), "bottom": twips(s.bottom_margin),
    "left": twips(s.left_margin), "right": twips(s.right_margin),
    "header": twips(s.header_distance), "footer": twips(s.footer_distance),
    "gutter": twips(s.gutter),
} for s in document.sections]
result = {
    "paragraphs": [p.text for p in document.paragraphs],
    "tables": tables,
    "pictures": len(document.inline_shapes),
    "contentControls": len(body.xpath(".//w:sdt")),
    "sections": sections,
}
if "--body" in sys.argv[2:]:
    result["body"] = [canonical(e) for e in body if e.tag != qn("w:sectPr")]
if "--block" in sys.argv[2:]:
    key = sys.argv[sys.argv.index("--block") + 1]
    result["block"] = [canonical(e) for e in body.xpath(
        f"./w:sdt[w:sdtPr/w:tag/@w:val='{key}']/w:sdtContent/*")]
print(json.dumps(result, ensure_ascii=False))
