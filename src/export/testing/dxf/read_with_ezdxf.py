#!/usr/bin/python3
"""Prints, in UTF-8, what ezdxf (python3-ezdxf) reads of a drawing: its
encoding, how many errors its audit finds, its text styles with their fonts,
and each entity of model space, a block reference with its layer, insertion
point and attributes."""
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
    else:
        print("entity", entity.dxftype())
