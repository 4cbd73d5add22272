#!/usr/bin/env python3
"""Checks that the platform's layers hold: each source of the project includes
a platform header only where its target links the library of that header,
directly or through the public links of what it links, and each platform
library links only the layers below it.

    check_layering.py TARGET_GRAPH SOURCE_ROOT

TARGET_GRAPH is the build's target_graph.txt: one line a target, with its
folder (absolute, or from SOURCE_ROOT), sources, links and public links,
tab-separated, lists split by ";".
"""
import os
import re
import sys

# What each platform library may link: the layers below it, nothing above.
LAYERS = {
    'meridun_text': set(),
    'meridun_os': {'meridun_text'},
    'meridun_printer': {'meridun_os', 'meridun_text'},
    'meridun_console': {'meridun_text'},
    'meridun_graphics': {'meridun_text'},
    'meridun_png': {'meridun_graphics', 'meridun_os', 'meridun_text'},
    'meridun_terminal': {'meridun_console', 'meridun_graphics', 'meridun_os', 'meridun_text'},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def split_list(field):
    if field.endswith('-NOTFOUND') or not field:
        return []
    return [item for item in field.split(';') if item]


def read_graph(path, root):
    targets = {}
    with open(path, encoding='utf-8') as graph:
        for line in graph:
            name, folder, sources, links, interface = line.rstrip('\n').split('\t')
            folder = os.path.join(root, folder)  # a folder may be given from the root
            targets[name] = {
                'folder': folder,
                'sources': [os.path.normpath(os.path.join(folder, s)) for s in split_list(sources) if '$<' not in s],
                'links': [link for link in split_list(links) if '$<' not in link],
                # A private link of a static library shows as $<LINK_ONLY:...>:
                # it is linked but its headers are not passed on.
                'public': [link for link in split_list(interface) if '$<' not in link],
            }
    return targets


def visible_libraries(targets, name):
    seen = set()
    pending = list(targets[name]['links'])
    while pending:
        library = pending.pop()
        if library in seen:
            continue
        seen.add(library)
        if library in targets:
            pending.extend(targets[library]['public'])
    return seen


def header_owners(targets, root):
    """The library of each platform header: the one that compiles the source of
    the same name beside it, else the library named for the header's folder."""
    by_source = {}
    for name, target in targets.items():
        for source in target['sources']:
            by_source[source] = name
    owners = {}
    platform = os.path.join(root, 'platform')
    for folder, _, files in os.walk(platform):
        for file in files:
            if not file.endswith('.h'):
                continue
            header = os.path.join(folder, file)
            source = header[:-2] + '.cpp'
            owner = by_source.get(source, 'meridun_' + os.path.basename(folder))
            owners[os.path.relpath(header, root)] = owner
    return owners


def project_includes(path):
    try:
        with open(path, encoding='utf-8', errors='replace') as source:
            return INCLUDE.findall(source.read())
    except OSError:
        return []


def include_faults(targets, owners, root):
    faults = []

    def check(where, name, visible):
        for header in project_includes(where):
            if not header.startswith('platform/'):
                # The layers stand below everything else of the program.
                if name in LAYERS and os.path.exists(os.path.join(root, header)):
                    faults.append(f'{os.path.relpath(where, root)}: includes {header}, from above the platform')
                continue
            owner = owners.get(header)
            if owner is None:
                faults.append(f'{os.path.relpath(where, root)}: includes {header}, which is no platform header')
            elif owner != name and owner not in visible:
                faults.append(f'{os.path.relpath(where, root)}: includes {header} of {owner}, '
                              f'which {name} does not link')

    for name, target in targets.items():
        visible = visible_libraries(targets, name)
        for source in target['sources']:
            check(source, name, visible)
    # A header is compiled wherever it is included: it may include only what
    # its own library sees.
    for header, owner in owners.items():
        if owner in targets:
            check(os.path.join(root, header), owner, visible_libraries(targets, owner))
    return faults


def link_faults(targets, root):
    faults = []
    platform = os.path.join(root, 'platform') + os.sep
    for name, target in targets.items():
        if not (target['folder'] + os.sep).startswith(platform) or 'test' in name:
            continue
        if name not in LAYERS:
            faults.append(f'{name}: a platform library that has no place in the layers')
            continue
        for link in target['links']:
            if link.startswith('meridun_') and link not in LAYERS[name]:
                faults.append(f'{name} links {link}, which is not below it')
    return faults


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: check_layering.py TARGET_GRAPH SOURCE_ROOT')
    root = os.path.abspath(sys.argv[2])
    targets = read_graph(sys.argv[1], root)
    faults = link_faults(targets, root) + include_faults(targets, header_owners(targets, root), root)
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(1)
    print(f'{len(targets)} targets: every platform include is linked and every layer links downward')


if __name__ == '__main__':
    main()
