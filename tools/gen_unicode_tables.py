#!/usr/bin/env python3
"""Writes src/text/unicode_tables.hpp/.cpp: the lower-case mapping, Cased, Case_Ignorable,
White_Space, letter-or-digit, nonspacing-mark and canonical decomposition tables that
src/text/lower_case.cpp reads, and the column-width tables that src/text/columns.cpp reads,
from the Unicode Character Database.

Usage: gen_unicode_tables.py [--data DIR] [--out DIR]
(defaults: the data/unicode folder and the src/text folder of the checkout this script lies in)
"""

import argparse
import pathlib
import re
import sys

FINAL_SIGMA_UPPER = 0x03A3
FINAL_SIGMA_LOWER = 0x03C2
MAX_SPECIAL_LENGTH = 3
MAX_DECOMPOSITION_LENGTH = 4
# The Hangul syllables, whose decompositions the program works out rather than looks up.
HANGUL_SYLLABLES = (0xAC00, 0xD7A3)


def fail(message):
    sys.exit(f"gen_unicode_tables: {message}")


def data_lines(path):
    """Yields the fields of each data line, comments stripped."""
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [field.strip() for field in line.split(";")]


def file_version(path):
    """The version in the first line of a UCD file, such as '# PropList-15.0.0.txt'."""
    with open(path, encoding="utf-8") as handle:
        first = handle.readline()
    match = re.match(r"#\s*\w+-(\d+\.\d+\.\d+)\.txt", first)
    if not match:
        fail(f"no version in the first line of {path}")
    return match.group(1)


def readme_version(path):
    with open(path, encoding="utf-8") as handle:
        match = re.search(r"for Version (\d+\.\d+\.\d+) of the Unicode Standard", handle.read())
    if not match:
        fail(f"no version in {path}")
    return match.group(1)


def simple_lower(path):
    """Code point -> simple lower-case mapping (UnicodeData field 13), for the mapped ones."""
    mapping = {}
    for fields in data_lines(path):
        if len(fields) < 15:
            fail(f"short line in {path}: {fields}")
        if fields[13]:
            mapping[int(fields[0], 16)] = int(fields[13], 16)
    return mapping


def letter_or_digit_ranges(path):
    """Merged, sorted (first, last) ranges of the code points whose General_Category (UnicodeData
    field 2) is a letter or a number (L* or N*). A range that UnicodeData gives as a First and a
    Last line (the CJK ideographs, Hangul syllables) counts whole."""
    points = []
    first_of_range = None
    for fields in data_lines(path):
        code_point = int(fields[0], 16)
        name, category = fields[1], fields[2]
        if name.endswith(", First>"):
            first_of_range = (code_point, category)
            continue
        first = code_point
        if name.endswith(", Last>"):
            if first_of_range is None or first_of_range[1] != category:
                fail(f"range end without its start in {path}: {fields}")
            first = first_of_range[0]
        first_of_range = None
        if category[:1] in ("L", "N"):
            points.append((first, code_point))
    if first_of_range is not None:
        fail(f"range start without its end in {path}")
    return merge_ranges(points, f"letters or digits in {path}")


def canonical_decompositions(path):
    """Code point -> its full canonical decomposition (UnicodeData field 5 without a
    compatibility tag, applied again to each part until nothing decomposes), for the code points
    that have one."""
    single = {}
    for fields in data_lines(path):
        mapping = fields[5]
        if mapping and not mapping.startswith("<"):
            single[int(fields[0], 16)] = [int(unit, 16) for unit in mapping.split()]

    def full(code_point, depth=0):
        if depth > 8:
            fail(f"decomposition of U+{code_point:04X} does not end")
        if code_point not in single:
            return [code_point]
        return [part for unit in single[code_point] for part in full(unit, depth + 1)]

    decompositions = {code_point: full(code_point) for code_point in single}
    for code_point, parts in decompositions.items():
        if len(parts) > MAX_DECOMPOSITION_LENGTH:
            fail(f"decomposition of U+{code_point:04X} longer than {MAX_DECOMPOSITION_LENGTH}")
        if HANGUL_SYLLABLES[0] <= code_point <= HANGUL_SYLLABLES[1]:
            fail(f"U+{code_point:04X} is a Hangul syllable with a decomposition of its own")
    return decompositions


def merge_ranges(points, what):
    """`points` (first, last) sorted and merged into disjoint, non-adjacent ranges."""
    if not points:
        fail(f"no {what}")
    points.sort()
    merged = [list(points[0])]
    for first, last in points[1:]:
        if first <= merged[-1][1] + 1:
            merged[-1][1] = max(merged[-1][1], last)
        else:
            merged.append([first, last])
    return [tuple(r) for r in merged]


def special_lower(path, simple):
    """The unconditional lower-case entries of SpecialCasing.txt that differ from the simple
    mapping; checks that Final_Sigma is the one conditional entry the program handles."""
    special = {}
    final_sigma_seen = False
    for fields in data_lines(path):
        code_point = int(fields[0], 16)
        lower = [int(unit, 16) for unit in fields[1].split()]
        conditions = fields[4] if len(fields) > 4 else ""
        if conditions:
            if conditions == "Final_Sigma":
                if code_point != FINAL_SIGMA_UPPER or lower != [FINAL_SIGMA_LOWER]:
                    fail(f"unexpected Final_Sigma entry {fields}")
                final_sigma_seen = True
            # Language-specific and the other context entries are not the default mapping.
            continue
        if lower != [simple.get(code_point, code_point)]:
            if len(lower) > MAX_SPECIAL_LENGTH:
                fail(f"special lower form longer than {MAX_SPECIAL_LENGTH}: {fields}")
            special[code_point] = lower
    if not final_sigma_seen:
        fail("no Final_Sigma entry for U+03A3")
    return special


def property_ranges(path, name):
    """Merged, sorted (first, last) ranges of the code points that have property `name`."""
    points = []
    for fields in data_lines(path):
        if len(fields) >= 2 and fields[1] == name:
            first, _, last = fields[0].partition("..")
            points.append((int(first, 16), int(last or first, 16)))
    return merge_ranges(points, f"{name} in {path}")


def general_category_ranges(path, categories):
    """Merged, sorted (first, last) ranges of the code points whose General_Category (UnicodeData
    field 2) is one of `categories`; a First and Last pair of lines counts whole."""
    points = []
    first_of_range = None
    for fields in data_lines(path):
        code_point = int(fields[0], 16)
        name, category = fields[1], fields[2]
        if name.endswith(", First>"):
            first_of_range = code_point
            continue
        first = code_point if first_of_range is None or not name.endswith(", Last>") else first_of_range
        first_of_range = None
        if category in categories:
            points.append((first, code_point))
    return merge_ranges(points, f"{'/'.join(categories)} in {path}")


def east_asian_wide_ranges(path):
    """Merged, sorted (first, last) ranges of the code points whose East_Asian_Width is W (wide)
    or F (fullwidth): a console draws them two columns wide."""
    points = []
    for fields in data_lines(path):
        if len(fields) >= 2 and fields[1] in ("W", "F"):
            first, _, last = fields[0].partition("..")
            points.append((int(first, 16), int(last or first, 16)))
    return merge_ranges(points, f"wide characters in {path}")


def lower_runs(mapping):
    """Groups the sorted mapping into runs (first, count, stride, delta): `count` code points
    first, first + stride, ... each mapped to itself plus `delta`. Runs take consecutive
    entries of the sorted mapping, so no run's span holds a code point of another run."""
    runs = []
    for code_point in sorted(mapping):
        delta = mapping[code_point] - code_point
        if runs:
            first, count, stride, run_delta = runs[-1]
            last = first + (count - 1) * stride
            step = code_point - last
            if run_delta == delta and step in (1, 2) and (count == 1 or step == stride):
                runs[-1] = (first, count + 1, step, delta)
                continue
        runs.append((code_point, 1, 1, delta))
    for first, count, _, _ in runs:
        if count > 0xFFFF:
            fail(f"run at U+{first:04X} too long")
    return runs


def hex_cp(value):
    return f"0x{value:04X}"


def write_ranges(lines, name, ranges):
    lines.append(f"const std::array<CodePointRange, {len(ranges)}> {name} = {{{{")
    for first, last in ranges:
        lines.append(f"    {{{hex_cp(first)}, {hex_cp(last)}}},")
    lines.append("}};")
    lines.append("")


def main():
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=str(here.parent / "data" / "unicode"))
    parser.add_argument("--out", default=str(here.parent / "src" / "text"))
    args = parser.parse_args()
    data = pathlib.Path(args.data)
    out = pathlib.Path(args.out)

    version = readme_version(data / "ReadMe.txt")
    for name in ("SpecialCasing.txt", "DerivedCoreProperties.txt", "PropList.txt", "EastAsianWidth.txt"):
        if file_version(data / name) != version:
            fail(f"{name} is not version {version}")

    simple = simple_lower(data / "UnicodeData.txt")
    special = special_lower(data / "SpecialCasing.txt", simple)
    runs = lower_runs(simple)
    cased = property_ranges(data / "DerivedCoreProperties.txt", "Cased")
    ignorable = property_ranges(data / "DerivedCoreProperties.txt", "Case_Ignorable")
    white_space = property_ranges(data / "PropList.txt", "White_Space")
    letters_and_digits = letter_or_digit_ranges(data / "UnicodeData.txt")
    # A combining mark or a format character takes no column of its own; nor do the Hangul
    # vowels and final consonants that join the syllable before them. The soft hyphen is
    # drawn as a hyphen.
    zero_width = general_category_ranges(data / "UnicodeData.txt", ("Mn", "Me", "Cf"))
    zero_width = merge_ranges([r for r in zero_width if r != (0x00AD, 0x00AD)] + [(0x1160, 0x11FF)],
                              "zero-width characters")
    if any(first <= 0x00AD <= last for first, last in zero_width):
        fail("the soft hyphen is not alone in its range of zero-width characters")
    wide = east_asian_wide_ranges(data / "EastAsianWidth.txt")
    marks = general_category_ranges(data / "UnicodeData.txt", ("Mn",))
    decompositions = canonical_decompositions(data / "UnicodeData.txt")
    if any(first < 0x80 for first in special):
        fail("the ASCII fast path assumes no special lower form below U+0080")

    generated = f"Generated by tools/gen_unicode_tables.py from the Unicode {version} data; do not edit."

    header = [
        f"// Lower-case mapping, Cased, Case_Ignorable, White_Space, letter-or-digit, nonspacing-mark,",
        f"// canonical decomposition and column-width tables of Unicode {version}.",
        f"// {generated}",
        "#pragma once",
        "",
        "#include <array>",
        "#include <cstdint>",
        "#include <string_view>",
        "",
        "// The version of the Unicode Character Database the tables were generated from.",
        f'inline constexpr std::string_view UNICODE_TABLES_VERSION = "{version}";',
        "",
        "// The code points `first` to `last`, both included.",
        "struct CodePointRange {",
        "    char32_t first;",
        "    char32_t last;",
        "};",
        "",
        "// `count` code points `first`, `first + stride`, ... whose simple lower-case form is the",
        "// code point plus `delta`.",
        "struct LowerRun {",
        "    char32_t first;",
        "    std::int32_t delta;",
        "    std::uint16_t count;",
        "    std::uint16_t stride;",
        "};",
        "",
        "// A code point whose full lower-case form is not its simple one: `length` code points.",
        "struct SpecialLower {",
        "    char32_t code_point;",
        "    std::uint32_t length;",
        f"    std::array<char32_t, {MAX_SPECIAL_LENGTH}> lower;",
        "};",
        "",
        "// The simple lower-case mappings, sorted by `first`; runs do not overlap.",
        f"extern const std::array<LowerRun, {len(runs)}> LOWER_RUNS;",
        "",
        "// The unconditional full lower-case forms that differ from the simple ones, sorted.",
        f"extern const std::array<SpecialLower, {len(special)}> SPECIAL_LOWER;",
        "",
        "// Sorted, disjoint, non-adjacent ranges of the code points with the property.",
        f"extern const std::array<CodePointRange, {len(cased)}> CASED_RANGES;",
        f"extern const std::array<CodePointRange, {len(ignorable)}> CASE_IGNORABLE_RANGES;",
        f"extern const std::array<CodePointRange, {len(white_space)}> WHITE_SPACE_RANGES;",
        "",
        "// The same for the letters and digits: General_Category L* or N*.",
        f"extern const std::array<CodePointRange, {len(letters_and_digits)}> LETTER_OR_DIGIT_RANGES;",
        "",
        "// The same for the characters a console draws in no column of their own (General_Category",
        "// Mn, Me or Cf but the soft hyphen, and the Hangul jungseong and jongseong U+1160 to U+11FF),",
        "// and for those it draws two columns wide (East_Asian_Width W or F).",
        f"extern const std::array<CodePointRange, {len(zero_width)}> ZERO_WIDTH_RANGES;",
        f"extern const std::array<CodePointRange, {len(wide)}> WIDE_RANGES;",
        "",
        "// The same for the nonspacing marks: General_Category Mn.",
        f"extern const std::array<CodePointRange, {len(marks)}> NONSPACING_MARK_RANGES;",
        "",
        "// A code point's full canonical decomposition: `length` code points. The Hangul syllables",
        f"// (U+{HANGUL_SYLLABLES[0]:04X} to U+{HANGUL_SYLLABLES[1]:04X}) are not listed: theirs is worked out.",
        "struct Decomposition {",
        "    char32_t code_point;",
        "    std::uint32_t length;",
        f"    std::array<char32_t, {MAX_DECOMPOSITION_LENGTH}> parts;",
        "};",
        "",
        "// The code points that have a canonical decomposition, sorted.",
        f"extern const std::array<Decomposition, {len(decompositions)}> CANONICAL_DECOMPOSITIONS;",
        "",
        "// The capital sigma whose lower-case form depends on its place in a word.",
        f"inline constexpr char32_t FINAL_SIGMA_UPPER = {hex_cp(FINAL_SIGMA_UPPER)};",
        f"inline constexpr char32_t FINAL_SIGMA_LOWER = {hex_cp(FINAL_SIGMA_LOWER)};",
        "",
    ]

    source = [
        f"// Lower-case mapping, Cased, Case_Ignorable, White_Space, letter-or-digit, nonspacing-mark,",
        f"// canonical decomposition and column-width data of Unicode {version}.",
        f"// {generated}",
        '#include "text/unicode_tables.hpp"',
        "",
        f"const std::array<LowerRun, {len(runs)}> LOWER_RUNS = {{{{",
    ]
    for first, count, stride, delta in runs:
        source.append(f"    {{{hex_cp(first)}, {delta}, {count}, {stride}}},")
    source.append("}};")
    source.append("")
    source.append(f"const std::array<SpecialLower, {len(special)}> SPECIAL_LOWER = {{{{")
    for code_point in sorted(special):
        lower = special[code_point]
        padded = lower + [0] * (MAX_SPECIAL_LENGTH - len(lower))
        units = ", ".join(hex_cp(unit) for unit in padded)
        source.append(f"    {{{hex_cp(code_point)}, {len(lower)}, {{{units}}}}},")
    source.append("}};")
    source.append("")
    write_ranges(source, "CASED_RANGES", cased)
    write_ranges(source, "CASE_IGNORABLE_RANGES", ignorable)
    write_ranges(source, "WHITE_SPACE_RANGES", white_space)
    write_ranges(source, "LETTER_OR_DIGIT_RANGES", letters_and_digits)
    write_ranges(source, "ZERO_WIDTH_RANGES", zero_width)
    write_ranges(source, "WIDE_RANGES", wide)
    write_ranges(source, "NONSPACING_MARK_RANGES", marks)
    source.append(f"const std::array<Decomposition, {len(decompositions)}> CANONICAL_DECOMPOSITIONS = {{{{")
    for code_point in sorted(decompositions):
        parts = decompositions[code_point]
        padded = parts + [0] * (MAX_DECOMPOSITION_LENGTH - len(parts))
        units = ", ".join(hex_cp(unit) for unit in padded)
        source.append(f"    {{{hex_cp(code_point)}, {len(parts)}, {{{units}}}}},")
    source.append("}};")
    source.append("")
    while source[-1] == "":
        source.pop()
    source.append("")

    (out / "unicode_tables.hpp").write_text("\n".join(header), encoding="utf-8")
    (out / "unicode_tables.cpp").write_text("\n".join(source), encoding="utf-8")
    print(f"Unicode {version}: {len(simple)} simple lower mappings in {len(runs)} runs, "
          f"{len(special)} special, {len(cased)} Cased, {len(ignorable)} Case_Ignorable, "
          f"{len(white_space)} White_Space, {len(letters_and_digits)} letter-or-digit, {len(marks)} Mn ranges, "
          f"{len(decompositions)} canonical decompositions, {len(zero_width)} zero-width and {len(wide)} wide ranges")


if __name__ == "__main__":
    main()
