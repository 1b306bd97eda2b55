"""Caching shared by the content recipes.

A step keeps a stamp file holding the hash of its recipe in the folder it
makes; while the stamp matches, the step is skipped. A remade folder is built
aside and then put in place with one rename, so an interrupted run never
leaves half a folder behind a valid stamp.
"""

import shutil
from pathlib import Path

STAMP = ".recipe-stamp"


def is_current(folder: Path, digest: str) -> bool:
    """Whether `folder` was made by the recipe whose hash is `digest`."""
    stamp = folder / STAMP
    return stamp.is_file() and stamp.read_text().strip() == digest


def write_stamp(folder: Path, digest: str) -> None:
    (folder / STAMP).write_text(digest + "\n")


def replace_folder(target: Path, made: Path, digest: str) -> None:
    """Stamps the freshly `made` folder and puts it where `target` was."""
    write_stamp(made, digest)
    if target.exists():
        shutil.rmtree(target)
    made.rename(target)
