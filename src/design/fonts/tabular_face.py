#!/usr/bin/python3
"""Derives a face whose default digits are its tabular ones.

Qt 6.4 cannot ask a font for an OpenType feature, so the tabular figures that
Inter keeps behind its `tnum` feature are moved into the character map itself:
every character whose glyph the font's own `tnum` substitution replaces is
mapped straight to the replacement. The face gets its own family name so it
can sit beside Inter in the font database.

Usage: tabular_face.py SOURCE.otf OUTPUT.otf FAMILY
"""

import sys

from fontTools.ttLib import TTFont


def tnum_mapping(font):
    """The single substitutions of the `tnum` feature, glyph name to glyph name."""
    gsub = font["GSUB"].table
    mapping = {}
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag != "tnum":
            continue
        for index in record.Feature.LookupListIndex:
            lookup = gsub.LookupList.Lookup[index]
            for sub in lookup.SubTable:
                if lookup.LookupType == 7:  # extension: the real subtable is inside
                    sub = sub.ExtSubTable
                if getattr(sub, "LookupType", lookup.LookupType) == 1:
                    mapping.update(sub.mapping)
    return mapping


def even_figures(font):
    """Gives the ten figures the width most of them share.

    Inter's own tabular four is a few units narrower than the other tabular
    figures in some weights (2 to 5 units of 2816): the four is widened, its
    outline unmoved, so a column of numbers keeps its width to the pixel.
    """
    cmap = font.getBestCmap()
    metrics = font["hmtx"].metrics
    glyphs = [cmap[ord(c)] for c in "0123456789"]
    widths = [metrics[g][0] for g in glyphs]
    common = max(set(widths), key=widths.count)
    for glyph in glyphs:
        advance, side = metrics[glyph]
        if advance != common:
            metrics[glyph] = (common, side)


def rename(font, old_family, family):
    """Replaces the family in every name record and in the CFF names."""
    ps_old = old_family.replace(" ", "")
    ps_new = family.replace(" ", "")
    for record in font["name"].names:
        text = record.toUnicode()
        if record.nameID == 6:
            record.string = text.replace(ps_old, ps_new)
        elif record.nameID in (1, 3, 4, 16, 21):
            record.string = text.replace(old_family, family, 1)
    if "CFF " in font:
        cff = font["CFF "].cff
        top = cff[cff.fontNames[0]]
        cff.fontNames = [name.replace(ps_old, ps_new) for name in cff.fontNames]
        for key in ("FamilyName", "FullName"):
            if hasattr(top, key):
                setattr(top, key, getattr(top, key).replace(old_family, family, 1))


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    source, output, family = argv[1:]
    font = TTFont(source)
    mapping = tnum_mapping(font)
    if not mapping:
        sys.stderr.write(f"{source}: no tnum substitution\n")
        return 1
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap = {code: mapping.get(glyph, glyph) for code, glyph in table.cmap.items()}
    even_figures(font)
    rename(font, font["name"].getDebugName(16) or font["name"].getDebugName(1).split(" ")[0], family)
    font.save(output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
