"""Shader files crafted against the platform's rules for reading bytecode, made from the game's own
compiled shaders: the device reads each instruction's operands by its opcode and finds the next by
the length field; D3DX looks at every word for the first comment whose next word is 'CTAB' and
follows the table's offsets without a check. Each function takes a shader's bytes and returns them
changed in one way."""

import struct

CTAB = 0x42415443
END = 0x0000FFFF


def words_of(data):
    return list(struct.unpack("<%dI" % (len(data) // 4), data))


def bytes_of(words):
    return struct.pack("<%dI" % len(words), *words)


def split(data):
    """(version, table comment with its token, body without the end token)"""
    words = words_of(data)
    table_words = 1 + ((words[1] >> 16) & 0x7FFF)
    return words[0], words[1:1 + table_words], words[1 + table_words:-1]


def join(version, *parts):
    words = [version]
    for part in parts:
        words += part
    return bytes_of(words + [END])


def _table_word(table, offset):
    return table[2 + offset // 4]


def _set_table_word(table, offset, value):
    table[2 + offset // 4] = value


def _first_type(table):
    infos = _table_word(table, 16)
    return _table_word(table, infos + 12)


# -- refused before the platform sees them: not a whole shader of the version asked for ----------
def version(value):
    def change(data):
        _, table, body = split(data)
        return join(value, table, body)
    return change


def first_length_short(opcode):
    """The first instruction of `opcode` says one token fewer follows than its operands take."""
    def change(data):
        v, table, body = split(data)
        at = next(i for i, w in enumerate(body) if w & 0xFFFF == opcode and w >> 31 == 0)
        body[at] -= 1 << 24
        return join(v, table, body)
    return change


def last_source_relative_uncounted(data):
    """The last instruction's source addresses relatively, but its length does not count the
    address token that then follows it."""
    v, table, body = split(data)
    body[-1] |= 1 << 13
    return join(v, table, body)


# -- handed to the device, never to D3DX: a table D3DX would read outside of ---------------------
def zero_length_table_in_def_values(data):
    """def c20 whose values read, word by word, as a comment of length 0, 'CTAB' and a header size
    of 28: D3DX takes it before the real table (moved behind the instructions) and copies
    (0 - 1) * 4 bytes from it."""
    v, table, body = split(data)
    definition = [0x05000051, 0xA00F0014, 0x0000FFFE, CTAB, 28, 0]
    return join(v, definition + body, table)


def struct_members_outside(data):
    v, table, body = split(data)
    t = _first_type(table)
    _set_table_word(table, t, 5)  # class STRUCT
    _set_table_word(table, t + 8, 1 | 1 << 16)  # one element, one member
    _set_table_word(table, t + 12, 0x7FFF0000)
    return join(v, table, body)


def struct_contains_itself(data):
    v, table, body = split(data)
    t = _first_type(table)
    infos = _table_word(table, 16)
    member = _table_word(table, 24)  # over the target string, which D3DX only logs
    _set_table_word(table, 24, 0)
    _set_table_word(table, member, _table_word(table, infos))
    _set_table_word(table, member + 4, t)
    _set_table_word(table, t, 5)
    _set_table_word(table, t + 8, 1 | 1 << 16)
    _set_table_word(table, t + 12, member)
    return join(v, table, body)


# -- unusual, and read safely by the platform: not refused ----------------------------------------
def matrix_with_member_fields(data):
    """Member fields are followed only for structures."""
    v, table, body = split(data)
    t = _first_type(table)
    _set_table_word(table, t + 8, 1 | 7 << 16)
    _set_table_word(table, t + 12, 0xFFFFFFF0)
    return join(v, table, body)


def table_after_instructions(data):
    v, table, body = split(data)
    return join(v, body, table)
