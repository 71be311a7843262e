#!/usr/bin/python3
"""Prints, in UTF-8, what ezdxf (python3-ezdxf) reads of a drawing: its
encoding, how many errors its audit finds, its text styles with their fonts,
and each entity of model space, a block reference with its layer, insertion
point and attributes, a polyline with its kind, layer, colour, closure and
vertices in order, a point with its place, a text with its layer, and the
groups; saved again into a second file where one is named."""
import sys

from ezdxf import recover

doc, auditor = recover.readfile(sys.argv[1])
print("encoding", doc.encoding)
print("errors", len(auditor.errors))
for style in doc.styles:
    print("style", style.dxf.name, style.dxf.font)
for entity in doc.modelspace():
    if entity.dxftype() == "INSERT":
        x, y, z = entity.dxf.insert
        attributes = " ".join("%s=%s" % (a.dxf.tag, a.dxf.text) for a in entity.attribs)
        print("insert %s %.3f %.3f %.3f %s" % (entity.dxf.layer, x, y, z, attributes))
    elif entity.dxftype() == "LWPOLYLINE":
        vertices = " ".join("%.3f,%.3f" % (x, y) for x, y in entity.get_points("xy"))
        print("lwpolyline %s %d %s %s" % (entity.dxf.layer, entity.dxf.color,
                                          "closed" if entity.closed else "open", vertices))
    elif entity.dxftype() == "POLYLINE":
        vertices = " ".join("%.3f,%.3f,%.3f" % tuple(v) for v in entity.points())
        kind = "3d" if entity.is_3d_polyline else "2d"
        print("polyline%s %s %d %s %s" % (kind, entity.dxf.layer, entity.dxf.color,
                                          "closed" if entity.is_closed else "open", vertices))
    elif entity.dxftype() == "POINT":
        x, y, z = entity.dxf.location
        print("point %s %.3f %.3f %.3f" % (entity.dxf.layer, x, y, z))
    elif entity.dxftype() == "TEXT":
        print("text %s %s" % (entity.dxf.layer, entity.dxf.text))
    else:
        print("entity", entity.dxftype())
for name, group in doc.groups:
    print("group", " ".join(sorted(entity.dxftype() for entity in group)))
# With a second file named, the drawing as ezdxf saves it again.
if len(sys.argv) > 2:
    doc.saveas(sys.argv[2])
