#!/usr/bin/env python3
"""Checks the version resource of a built deskdig.exe against the project's version.

    check_version_resource.py EXE VERSION

Reads the PE file's resource section itself (no tools beyond Python), finds the
VERSIONINFO (RT_VERSION, id 1), and checks what Windows shows in the file's
Properties > Details: the fixed FILEVERSION and PRODUCTVERSION numbers are
VERSION's, x.y.z.0, and the US English / Unicode string table (040904b0) names
the product, the file and the licence and carries VERSION as its texts. Every
mismatch is one line on stdout; the exit status is 1 when there is one, 2 when
the file cannot be read as a program with a version resource.
"""
import struct
import sys

RT_VERSION = 16
FIXED_SIGNATURE = 0xFEEF04BD


class Unreadable(Exception):
    pass


def u16(data, offset):
    return struct.unpack_from("<H", data, offset)[0]


def u32(data, offset):
    return struct.unpack_from("<I", data, offset)[0]


def sections(data):
    """The section table: (virtual address, virtual size, file offset, file size) each."""
    if data[:2] != b"MZ":
        raise Unreadable("not a Windows program (no MZ header)")
    pe = u32(data, 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        raise Unreadable("not a Windows program (no PE header)")
    count = u16(data, pe + 6)
    optional_size = u16(data, pe + 20)
    optional = pe + 24
    magic = u16(data, optional)
    # The data directories follow the standard and Windows fields: 96 bytes
    # in PE32, 112 in PE32+ (64-bit); the resource table is entry 2.
    directories = optional + (112 if magic == 0x20B else 96)
    resource_rva = u32(data, directories + 2 * 8)
    table = optional + optional_size
    found = []
    for i in range(count):
        entry = table + 40 * i
        virtual_size, virtual_address, raw_size, raw_offset = struct.unpack_from("<IIII", data, entry + 8)
        found.append((virtual_address, max(virtual_size, raw_size), raw_offset, raw_size))
    return resource_rva, found


def file_offset(rva, table):
    for virtual_address, size, raw_offset, raw_size in table:
        if virtual_address <= rva < virtual_address + size and rva - virtual_address < raw_size:
            return raw_offset + rva - virtual_address
    raise Unreadable("address 0x%x lies in no section" % rva)


def directory_entries(data, base, offset):
    """(id or None for a named entry, points to a subdirectory, offset from the table's start)."""
    named, numbered = u16(data, base + offset + 12), u16(data, base + offset + 14)
    for i in range(named + numbered):
        name, target = struct.unpack_from("<II", data, base + offset + 16 + 8 * i)
        yield (None if name & 0x80000000 else name), bool(target & 0x80000000), target & 0x7FFFFFFF


def version_resource(data):
    resource_rva, table = sections(data)
    if resource_rva == 0:
        raise Unreadable("the program has no resources")
    base = file_offset(resource_rva, table)
    offset = 0
    # Type RT_VERSION, name 1, then the first language's data.
    for wanted in (RT_VERSION, 1):
        for ident, is_directory, target in directory_entries(data, base, offset):
            if ident == wanted and is_directory:
                offset = target
                break
        else:
            raise Unreadable("the program has no version resource")
    for _, is_directory, target in directory_entries(data, base, offset):
        if not is_directory:
            rva, size = struct.unpack_from("<II", data, base + target)
            start = file_offset(rva, table)
            return data[start:start + size]
    raise Unreadable("the version resource holds no data")


def align4(offset):
    return (offset + 3) & ~3


def node(block, offset):
    """One VERSIONINFO node at `offset`: (key, value bytes, value is text, children, end)."""
    length, value_length, value_type = struct.unpack_from("<HHH", block, offset)
    end = offset + length
    key_start = offset + 6
    key_end = key_start
    while block[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = block[key_start:key_end].decode("utf-16-le")
    value_start = align4(key_end + 2)
    # A text value's length counts UTF-16 units, a binary one's bytes.
    value_bytes = value_length * 2 if value_type == 1 else value_length
    value = block[value_start:value_start + value_bytes]
    children = []
    child = align4(value_start + value_bytes)
    while child + 6 <= end:
        child_node = node(block, child)
        if child_node[4] <= child:
            raise Unreadable("a version node of length 0")
        children.append(child_node)
        child = align4(child_node[4])
    return key, value, value_type == 1, children, end


def text(value):
    return value.decode("utf-16-le").rstrip("\0")


def check(exe, version):
    with open(exe, "rb") as program:
        data = program.read()
    root = node(version_resource(data), 0)
    key, fixed, _, children, _ = root
    if key != "VS_VERSION_INFO" or len(fixed) < 52 or u32(fixed, 0) != FIXED_SIGNATURE:
        raise Unreadable("the version resource has no fixed part")

    mismatches = []
    parts = [int(part) for part in version.split(".")]
    expected = (parts + [0, 0, 0])[:3] + [0]
    for name, offset in (("FILEVERSION", 8), ("PRODUCTVERSION", 16)):
        most, least = u32(fixed, offset), u32(fixed, offset + 4)
        found = [most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF]
        if found != expected:
            mismatches.append("%s is %s, the project's version is %s" %
                              (name, ",".join(map(str, found)), ",".join(map(str, expected))))

    blocks = {child_key: grandchildren for child_key, _, _, grandchildren, _ in children}
    strings = {}
    for table_key, _, _, entries, _ in blocks.get("StringFileInfo", []):
        if table_key.lower() == "040904b0":
            strings = {entry_key: text(value) for entry_key, value, _, _, _ in entries}
    # Explorer looks up the string table by the languages Translation lists.
    translations = [struct.unpack_from("<%dH" % (len(value) // 2), value)
                    for var_key, value, _, _, _ in blocks.get("VarFileInfo", []) if var_key == "Translation"]
    if not any(pairs[i:i + 2] == (0x0409, 0x04B0) for pairs in translations for i in range(0, len(pairs), 2)):
        mismatches.append("Translation does not list 0409 / 04b0: %s" % translations)
    if not strings:
        mismatches.append("no string table 040904b0 (US English, Unicode)")
    else:
        wanted = {
            "ProductName": "deskdig",
            "FileVersion": version,
            "ProductVersion": version,
            "OriginalFilename": "deskdig.exe",
            "InternalName": "deskdig",
        }
        for name, value in wanted.items():
            if strings.get(name) != value:
                mismatches.append("%s is %r, not %r" % (name, strings.get(name), value))
        if not strings.get("FileDescription", "").strip():
            mismatches.append("FileDescription is empty")
        if "MIT License" not in strings.get("LegalCopyright", ""):
            mismatches.append("LegalCopyright %r does not name the MIT License" % strings.get("LegalCopyright"))
    return strings, expected, mismatches


def main(arguments):
    if len(arguments) != 3:
        print("usage: check_version_resource.py EXE VERSION", file=sys.stderr)
        return 2
    exe, version = arguments[1], arguments[2]
    try:
        strings, numbers, mismatches = check(exe, version)
    except (OSError, Unreadable, struct.error, UnicodeDecodeError, ValueError) as error:
        print("%s: %s" % (exe, error))
        return 2
    for mismatch in mismatches:
        print(mismatch)
    if mismatches:
        return 1
    print("%s: version %s (%s), %s" % (exe, version, ",".join(map(str, numbers)),
                                      "; ".join("%s=%s" % item for item in sorted(strings.items()))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
