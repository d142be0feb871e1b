#!/usr/bin/env python3
"""Writes the committed hostile documents under tests/hostile/<kind>/ (small files only; the large
ones and those git cannot hold, such as FIFOs, folders and names that are not UTF-8, are made by the
test at run time). Run from the repository's root; the output is deterministic."""
import os
import plistlib
import random
import struct
import zlib

ROOT = os.path.dirname(os.path.abspath(__file__))
FUZZ = os.path.join(ROOT, '..', 'fuzz', 'corpus')
FIXTURES = os.path.join(ROOT, '..', 'fixtures')
rng = random.Random(28)


def read(*parts):
    with open(os.path.join(*parts), 'rb') as f:
        return f.read()


def write(kind, name, data):
    folder = os.path.join(ROOT, kind)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def common(kind, ext, valid, magic_length=8):
    """The entries every kind has: a valid sample, truncated, random bytes, wrong magic, empty."""
    write(kind, 'valid.' + ext, valid)
    write(kind, 'truncated.' + ext, valid[:len(valid) // 2])
    write(kind, 'random.' + ext, bytes(rng.getrandbits(8) for _ in range(2048)))
    write(kind, 'wrong-magic.' + ext, b'XXXXXXXXXXXXXXXX'[:magic_length] + valid[magic_length:])
    write(kind, 'empty.' + ext, b'')


def binary_plist_with_amplification(depth=9, width=10):
    """Arrays of `width` references to the next array, `depth` deep: width ** depth leaves when
    shared references are followed as a tree. Written by hand: each array is one object."""
    objects = []
    for level in range(depth):
        if level == depth - 1:
            objects.append(b'\x10\x01')   # the integer 1
        else:
            objects.append(bytes([0xA0 | width]) + bytes([level + 1]) * width)
    return finish_binary_plist(objects, top=0)


def finish_binary_plist(objects, top, declared_count=None):
    body = b'bplist00'
    offsets = []
    for item in objects:
        offsets.append(len(body))
        body += item
    offset_table = len(body)
    offset_size = 2 if offset_table < 65536 else 4
    for offset in offsets:
        body += offset.to_bytes(offset_size, 'big')
    count = declared_count if declared_count is not None else len(objects)
    body += struct.pack('>6xBBQQQ', offset_size, 1, count, top, offset_table)
    return body


# ---- timelines: the property-list form and the older text form
timeline_xml = read(FUZZ, 'timeline_dictionary', 'two_rows.TLcodes')
common('timelines', 'TLcodes', timeline_xml, magic_length=5)
legacy = os.path.join(FIXTURES, 'legacy_timelines')
write('timelines', 'legacy-valid.TLcodes', read(legacy, 'version_10_full.txt'))
write('timelines', 'legacy-valid.cd', read(legacy, 'version_8_full.txt'))
write('timelines', 'legacy-truncated.TLcodes', read(legacy, 'truncated_after_rows.txt'))
write('timelines', 'legacy-huge-instance-count.TLcodes', read(legacy, 'oversized_instance_count.txt'))
write('timelines', 'legacy-huge-row-count.TLcodes', read(legacy, 'oversized_row_count.txt'))
write('timelines', 'legacy-bad-version.TLcodes', read(legacy, 'version_10_full.txt').replace(b'10', b'97', 1))
write('timelines', 'legacy-random-text.TLcodes', bytes(rng.choice(b'0123456789\t\r\nabc ') for _ in range(4096)))

# ---- dictionaries: the timeline dictionary as a binary property list
timeline = plistlib.loads(timeline_xml)
timeline_binary = plistlib.dumps(timeline, fmt=plistlib.FMT_BINARY)
common('dictionaries', 'TLcodes', timeline_binary)
write('dictionaries', 'shared-references.TLcodes', binary_plist_with_amplification())
write('dictionaries', 'huge-declared-count.TLcodes',
      finish_binary_plist([b'\xA1\x00'], top=0, declared_count=(1 << 40)))
write('dictionaries', 'huge-array-length.TLcodes',
      finish_binary_plist([b'\xAF\x13' + (1 << 31).to_bytes(8, 'big') + b'\x00'], top=0))
write('dictionaries', 'self-reference.TLcodes', finish_binary_plist([b'\xA1\x00'], top=0))
write('dictionaries', 'rows-not-an-array.TLcodes',
      plistlib.dumps(dict(timeline, rows='not rows'), fmt=plistlib.FMT_BINARY))

# ---- code windows: "QMCWDOC\n", version, length, then a compressed keyed archive
code_window = read(FUZZ, 'code_window_file', 'two_buttons_and_a_link')


def code_window_file(archive, declared=None):
    raw = plistlib.dumps(archive, fmt=plistlib.FMT_BINARY)
    length = declared if declared is not None else len(raw)
    return b'QMCWDOC\n' + struct.pack('>II', 1, length) + zlib.compress(raw, 9)


archive = plistlib.loads(zlib.decompress(code_window[16:]))
common('codewindows', 'CWcode2GZ', code_window)
write('codewindows', 'empty-document.CWcode2GZ', read(FUZZ, 'code_window_file', 'empty_document'))
write('codewindows', 'huge-declared-length.CWcode2GZ', code_window_file(archive, declared=0xFFFFFFF0))
objects = archive['$objects']
document = objects[archive['$top']['root'].data]
buttons = objects[document['m_buttons'].data]
button = buttons['NS.objects'][0]
many = dict(archive)
many['$objects'] = list(objects)
many['$objects'][document['m_buttons'].data] = dict(buttons, **{'NS.objects': [button] * 99000})
write('codewindows', '99000-references-to-one-button.CWcode2GZ', code_window_file(many))
looped = dict(archive)
looped['$objects'] = list(objects)
looped['$objects'][document['m_buttons'].data] = dict(buttons, **{'NS.objects': [document['m_buttons']]})
write('codewindows', 'array-holding-itself.CWcode2GZ', code_window_file(looped))
write('codewindows', 'random.CWcode', bytes(rng.getrandbits(8) for _ in range(2048)))

# ---- matrices
matrices = os.path.join(FUZZ, 'matrix_file')
common('matrices', 'GZmatx', read(matrices, 'swapped_two_by_three.GZmatx'))
for name in ('oversized_counts', 'damaged_shared_long_texts', 'shared_columns', 'wrong_shapes', 'wrong_values'):
    write('matrices', name.replace('_', '-') + '.GZmatx', read(matrices, name + '.GZmatx'))
write('matrices', 'valid-xml.GZmatx', read(matrices, 'swapped_two_by_three_xml.GZmatx'))

# ---- organisers
organisers = os.path.join(FUZZ, 'organiser_file')
common('organisers', 'GZmOrg', read(organisers, 'full.GZmOrg'))
for name in ('huge_counts', 'long_ids', 'bad_base64', 'bad_indexes', 'cut_short', 'trailing_escape'):
    write('organisers', name.replace('_', '-') + '.GZmOrg', read(organisers, name + '.GZmOrg'))
full = read(organisers, 'full.GZmOrg')
write('organisers', 'ids-of-255-characters.GZmOrg', full.replace(b'Picture 1', b'i' * 255, 1))
write('organisers', 'damaged-row-section.GZmOrg', full.replace(b'Row: 2', b'Rxw: 2', 1))
write('organisers', 'damaged-colour-section.GZmOrg', full.replace(b'// NEW ROW COLOURS', b'// NEW ROW COLOURS\t\xff\xfe-', 1))

# ---- text windows
text = {'text': 'A text window\nwith two lines', '2000': '100', '2001': '100', '2002': '400', '2003': '600',
        '1955': 'Quillmatch'}
text_xml = plistlib.dumps(text)
common('textwindows', 'GZtxt', text_xml, magic_length=5)
damaged = {
    'not-a-dictionary': plistlib.dumps(['text']),
    'text-not-a-string': plistlib.dumps(dict(text, text=12)),
    'edges-not-numbers': plistlib.dumps(dict(text, **{'2000': 'top', '2003': '1e309'})),
    'edges-huge': plistlib.dumps(dict(text, **{'2000': '-2147483648', '2002': '2147483647'})),
    'no-text': plistlib.dumps({k: v for k, v in text.items() if k != 'text'}),
    'binary': plistlib.dumps(text, fmt=plistlib.FMT_BINARY)[:-10],
    'plain-text': b'Just some text, not a property list.\n',
    'utf16-text': 'A text window'.encode('utf-16'),
    'xml-entity': text_xml.replace(b'<plist', b'<!DOCTYPE x [<!ENTITY a "aaaaaaaaaa">]><plist', 1),
}
for name, data in damaged.items():
    write('textwindows', 'damaged-' + name + '.GZtxt', data)

# ---- movie files
movies = os.path.join(FUZZ, 'movie_file')
common('movies', 'mov', read(movies, 'mpeg4.mov'))
write('movies', 'valid.mp4', read(movies, 'h264-aac.mp4'))
write('movies', 'valid.ts', read(movies, 'h264-aac.ts'))
write('movies', 'huge-picture-tiny-file.mov', read(movies, 'huge-picture-tiny-file.mov'))
mp4 = read(movies, 'mpeg4.mov')
at = mp4.find(b'stsz')
write('movies', 'huge-sample-count.mov', mp4[:at + 12] + struct.pack('>I', 0xFFFFFFF0) + mp4[at + 16:] if at > 0 else mp4)
at = mp4.find(b'moov')
write('movies', 'huge-atom-size.mov', mp4[:at - 4] + struct.pack('>I', 0xFFFFFFF0) + mp4[at:] if at > 0 else mp4)

# ---- reference movies: our own description of a movie, pointing at media files
references = read(movies, 'reference-v2.mov')
common('references', 'mov', references, magic_length=1)
write('references', 'damaged.mov', read(movies, 'damaged-reference.mov'))
for name, target in (('dev-zero', '/dev/zero'), ('proc-self-mem', '/proc/self/mem'), ('etc-shadow', '/etc/shadow'),
                     ('a-folder', '/tmp'), ('relative-escape', '../../../../../../etc/passwd')):
    write('references', 'media-' + name + '.mov', references.replace(b'/nonexistent/part.mov', target.encode(), 1)
          .replace(b'"part.mov"', ('"' + target + '"').encode(), 1))
write('references', 'huge-duration.mov', references.replace(b'"duration": 600', b'"duration": 9223372036854775807', 1))
write('references', 'huge-time-scale.mov', references.replace(b'"timeScale": 600', b'"timeScale": 1e308', 1))
write('references', 'deep-nesting.mov', b'{"format": "Quillmatch reference movie", "tracks": ' + b'[' * 20000 + b']' * 20000 + b'}')

# ---- preferences and option files (the file's role is the part of its name before "--")
write('preferences', 'standard--random', bytes(rng.getrandbits(8) for _ in range(2048)))
write('preferences', 'standard--header-only', b'Preferences\t2.00\r')
write('preferences', 'standard--huge-numbers', b'Preferences\t2.00\r' + b'99999999999999999999999\t\r' * 200)
write('preferences', 'standard--empty', b'')
write('preferences', 'pane--random', bytes(rng.getrandbits(8) for _ in range(2048)))
write('preferences', 'pane--wrong-types', plistlib.dumps({'auto_load_files': 'yes', 'font_size': [1, 2]}))
write('preferences', 'pane--not-a-dictionary', plistlib.dumps([1, 2, 3]))
write('preferences', 'pane--shared-references', binary_plist_with_amplification())
write('preferences', 'options--random', bytes(rng.getrandbits(8) for _ in range(2048)))
write('preferences', 'options--wrong-types', plistlib.dumps({'movie_type': 'MooV', 'movie_settings': 'text'}))
write('preferences', 'options--shared-references', binary_plist_with_amplification())
write('preferences', 'options--huge-settings', plistlib.dumps({'movie_type': 1297044054,
                                                               'movie_settings': struct.pack('>I4s', 0xFFFFFFF0, b'sean')}))

legacy_code_input = os.path.join(FUZZ, 'legacy_code_input_file')
common('legacycodewindows', 'CWcode', read(legacy_code_input, 'two_buttons_with_wide_names'), magic_length=15)
for seed in sorted(os.listdir(legacy_code_input)):
    if seed != 'two_buttons_with_wide_names':
        name = 'legacy-valid' if seed == 'older_two_buttons' else seed.replace('_', '-')
        write('legacycodewindows', name + '.CWcode', read(legacy_code_input, seed))
