"""Reads a 64-bit Windows executable's headers and resource section the way the loader finds them:
the PE headers, the section table, and the three-level resource tree (type, name, language).
Every offset is checked against the file before it is followed."""

import struct

RT_ICON = 3
RT_GROUP_ICON = 14
RT_MANIFEST = 24

IMAGE_FILE_MACHINE_AMD64 = 0x8664
PE32_PLUS_MAGIC = 0x20B
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
RESOURCE_DIRECTORY_INDEX = 2


class PeError(Exception):
    pass


def _unpack(fmt, data, offset):
    size = struct.calcsize(fmt)
    if offset < 0 or offset + size > len(data):
        raise PeError("%d bytes at offset %d lie outside the %d read" % (size, offset, len(data)))
    return struct.unpack_from(fmt, data, offset)


class PeFile:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise PeError("no MZ header")
        (pe_offset,) = _unpack("<I", data, 0x3C)
        if data[pe_offset:pe_offset + 4] != b"PE\0\0":
            raise PeError("no PE signature at %d" % pe_offset)
        coff = pe_offset + 4
        self.machine, section_count, _, _, _, optional_size, _ = _unpack("<HHIIIHH", data, coff)
        optional = coff + 20
        (self.magic,) = _unpack("<H", data, optional)
        if self.magic != PE32_PLUS_MAGIC:
            raise PeError("optional header magic 0x%x is not PE32+" % self.magic)
        (self.subsystem,) = _unpack("<H", data, optional + 68)
        (directory_count,) = _unpack("<I", data, optional + 108)
        self.directories = [_unpack("<II", data, optional + 112 + 8 * i) for i in range(directory_count)]
        self.sections = []
        for i in range(section_count):
            at = optional + optional_size + 40 * i
            name = data[at:at + 8].rstrip(b"\0").decode("latin-1")
            virtual_size, virtual_address, raw_size, raw_pointer = _unpack("<IIII", data, at + 8)
            self.sections.append((name, virtual_address, max(virtual_size, raw_size), raw_pointer, raw_size))

    def offset_of(self, rva, size=0):
        """The file offset of `size` bytes at the relative virtual address `rva`."""
        for _, address, extent, raw_pointer, raw_size in self.sections:
            if address <= rva and rva + size <= address + min(extent, raw_size):
                return raw_pointer + (rva - address)
        raise PeError("address 0x%x (%d bytes) lies in no section's file data" % (rva, size))

    def resources(self):
        """{(type, name, language): bytes} for every resource whose type and name are numbers."""
        if len(self.directories) <= RESOURCE_DIRECTORY_INDEX:
            return {}
        root_rva, root_size = self.directories[RESOURCE_DIRECTORY_INDEX]
        if root_rva == 0:
            return {}
        root = self.offset_of(root_rva, 16)
        found = {}

        def entries(directory):
            named, numbered = _unpack("<HH", self.data, root + directory + 12)
            for i in range(named + numbered):
                name, target = _unpack("<II", self.data, root + directory + 16 + 8 * i)
                yield (None if name & 0x80000000 else name), target

        def walk(directory, path, depth):
            if depth > 3:
                raise PeError("resource tree deeper than type, name and language")
            for name, target in entries(directory):
                if target & 0x80000000:
                    walk(target & 0x7FFFFFFF, path + (name,), depth + 1)
                    continue
                data_rva, size, _, _ = _unpack("<IIII", self.data, root + target)
                start = self.offset_of(data_rva, size)
                key = path + (name,)
                if len(key) == 3 and None not in key[:2]:
                    found[key] = bytes(self.data[start:start + size])

        walk(0, (), 1)
        return found


def read(path):
    with open(path, "rb") as f:
        return PeFile(f.read())


def resource(resources, kind, name):
    """The one resource of `kind` and `name`, whatever its language; None when there is none."""
    matches = [data for (t, n, _), data in resources.items() if t == kind and n == name]
    if len(matches) > 1:
        raise PeError("%d resources of type %d named %d" % (len(matches), kind, name))
    return matches[0] if matches else None


def icon_group_entries(group):
    """The entries of a group icon resource: (width, height, bits per pixel, bytes, icon id)."""
    reserved, kind, count = _unpack("<HHH", group, 0)
    if reserved != 0 or kind != 1:
        raise PeError("not an icon group header")
    entries = []
    for i in range(count):
        width, height, _, _, _, bits, size, icon_id = _unpack("<BBBBHHIH", group, 6 + 14 * i)
        entries.append((width or 256, height or 256, bits, size, icon_id))
    return entries
