#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows build's language where no locale variable is set, as on Windows: the user's
interface language decides. Wine takes its interface language from LC_ALL; the game is
started from Wine's cmd with LC_ALL and LANG taken out of its environment, so that only
Wine's interface language is left to tell it.

- Spanish (LC_ALL=es_ES.UTF-8 for Wine): --help in Spanish.
- French, and English: --help in English, as without a language.
- LANG=C.UTF-8 left for the game over a Spanish interface: the variable counts, --help in English.

usage: wine_language.py [--wine64 PATH] EXE OUT_DIR
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from wine_e2e import end_session, find_wine64, find_wineserver, own_home, run, test_main  # noqa: E402

SPANISH, ENGLISH = "Uso: trovenza [OPCIÓN]...", "Usage: trovenza [OPTION]..."
CASES = [  # Wine's LC_ALL, what the game's environment keeps of LANG, --help's first line
    ("es_ES.UTF-8", "", SPANISH),
    ("fr_FR.UTF-8", "", ENGLISH),
    ("en_US.UTF-8", "", ENGLISH),
    ("es_ES.UTF-8", "C.UTF-8", ENGLISH),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine64")
    parser.add_argument("exe")
    parser.add_argument("out_dir")
    args = parser.parse_args()
    exe = "Z:" + os.path.abspath(args.exe).replace("/", "\\")
    wine64 = args.wine64 or find_wine64()
    assert wine64, "wine64 not found"
    os.makedirs(args.out_dir, exist_ok=True)
    workdir = tempfile.mkdtemp(prefix="wine-language-")
    env = dict(os.environ)
    env.update(WINEPREFIX=os.path.join(workdir, "prefix"), WINEARCH="win64", WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", TROVENZA_NO_DIALOGS="1")
    own_home(env, workdir)
    try:
        for wine_locale, lang, first in CASES:
            env.update(LC_ALL=wine_locale)
            # cmd's "set NAME=" takes the variable out; the game is one of its children (its path
            # unquoted: Wine's cmd takes a quoted one apart).
            line = f'set LC_ALL=&& set LC_MESSAGES=&& set LANG={lang}&& {exe} --help'
            result = run([wine64, "cmd", "/c", line], env, timeout=120, capture_output=True)
            said = result.stdout.decode("utf-8", "replace").splitlines()
            assert result.returncode == 0 and said and said[0] == first, \
                f"Wine in {wine_locale}, LANG={lang!r}: status {result.returncode}, --help begins {said[:1]}"
            print(f"Wine in {wine_locale}, LANG={lang or '(none)'}: {said[0]}", flush=True)
        return 0
    finally:
        end_session(env, find_wineserver(wine64), None, workdir)


if __name__ == "__main__":
    test_main(main)
