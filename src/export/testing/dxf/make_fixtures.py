#!/usr/bin/python3
"""Writes the drawings of this folder that ezdxf writes (python3-ezdxf), as a
CAD program other than this one would: run it here to write them again.

  ezdxf_r2007_utf8.dxf      AutoCAD 2007: text in UTF-8; survey points as block
                            references with Chinese attribute tags, one named
                            by PT with its height only in the insertion point
  ezdxf_r2000_ansi936.dxf   AutoCAD 2000, code page 936: POINT entities with
                            TEXT and MTEXT labels, a height label beside a name
  ezdxf_r2000_ansi1252.dxf  AutoCAD 2000, code page 1252: the Chinese of labels
                            and layer names written as \\U+XXXX escapes
  ezdxf_r2000_desc_group.dxf  AutoCAD 2000: survey blocks with PT, ELEV and DESC
                            (a height in metres, "48.275 m"), and a POINT tied
                            by a GROUP to a TEXT too far for nearness to name it
"""
import ezdxf


def survey_block(doc, tags):
    block = doc.blocks.new(name="GCD")
    block.add_circle((0, 0), radius=0.1)
    for i, tag in enumerate(tags):
        block.add_attdef(tag, (0.3, 0.3 - i * 0.6), dxfattribs={"height": 0.5})


def r2007():
    doc = ezdxf.new("R2007")
    doc.header["$DWGCODEPAGE"] = "ANSI_936"  # what the code page says does not count from R2007 on
    survey_block(doc, ["点号", "编码", "高程"])
    msp = doc.modelspace()
    for name, code, x, y, z in [("K1", "导线点", 500000.0, 3500000.0, 10.0),
                                ("检修井2", "井", 500000.01, 3500000.0, 9.5)]:
        ref = msp.add_blockref("GCD", (x, y, 0), dxfattribs={"layer": "测量点"})
        ref.add_auto_attribs({"点号": name, "编码": code, "高程": "%.3f" % z})
    ref = msp.add_blockref("GCD", (500010.5, 3500020.25, 12.75), dxfattribs={"layer": "电杆"})
    ref.add_attrib("PT", "P3", (500010.8, 3500020.55))
    doc.saveas("ezdxf_r2007_utf8.dxf")


def points_with_labels(doc, layer_name):
    msp = doc.modelspace()
    msp.add_point((500000.0, 3500000.0, 10.0), dxfattribs={"layer": layer_name})
    msp.add_text("点1", dxfattribs={"insert": (500000.3, 3500000.2), "height": 0.5})
    msp.add_text("10.000", dxfattribs={"insert": (500000.3, 3499999.4), "height": 0.5})
    msp.add_point((500020.0, 3500000.0, 11.5), dxfattribs={"layer": layer_name})
    msp.add_mtext("{\\fSimSun|b0;检修井}", dxfattribs={"insert": (500020.3, 3500000.5),
                                                   "char_height": 0.5})


def r2000_ansi936():
    doc = ezdxf.new("R2000")
    doc.header["$DWGCODEPAGE"] = "ANSI_936"
    doc.layers.add("碎部点", color=3)
    points_with_labels(doc, "碎部点")
    doc.saveas("ezdxf_r2000_ansi936.dxf")


def r2000_ansi1252():
    doc = ezdxf.new("R2000")
    doc.header["$DWGCODEPAGE"] = "ANSI_1252"
    doc.layers.add("碎部点", color=3)
    points_with_labels(doc, "碎部点")
    doc.saveas("ezdxf_r2000_ansi1252.dxf")


def r2000_desc_group():
    doc = ezdxf.new("R2000")
    survey_block(doc, ["PT", "ELEV", "DESC"])
    msp = doc.modelspace()
    for name, elev, desc, x in [("1", "12.500", "TREE", 1000.0), ("2", "48.275 m", "POLE", 1010.0)]:
        ref = msp.add_blockref("GCD", (x, 2000.0, 0), dxfattribs={"layer": "SURVEY"})
        ref.add_auto_attribs({"PT": name, "ELEV": elev, "DESC": desc})
    point = msp.add_point((1100.0, 2100.0, 7.25), dxfattribs={"layer": "PTS"})
    text = msp.add_text("G7", dxfattribs={"insert": (1120.0, 2100.0), "height": 0.5})
    doc.groups.new("STAKE1").extend([point, text])
    doc.saveas("ezdxf_r2000_desc_group.dxf")


r2007()
r2000_ansi936()
r2000_ansi1252()
r2000_desc_group()
