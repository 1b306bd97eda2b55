#!/usr/bin/env python3
"""Checks the made sound pack as a listener would: every animal's sound and
spoken name at one loudness, recorded calls no longer than about 3 s, names
at a pace a small child follows, and the list of recorded calls true; each
language of Languages/ speaks a name for every English one, at the same
loudness and a pace as slow.

    check-sounds.py CONTENT_ROOT

Prints one line per fault and exits 1 when there is any.
"""

import json
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path
from statistics import median

TOLERANCE = 1.5  # LU between any clip and the names' median loudness


def measure(clip, tmp):
    """(seconds, integrated loudness in LUFS) of an Ogg clip. The meter needs
    0.4 s blocks, so it hears a short clip three times over."""
    wav = Path(tmp) / (re.sub(r"\W", "_", str(clip)) + ".wav")
    subprocess.run(["sox", clip, wav, "repeat", "2"], check=True)
    length = float(subprocess.run(["soxi", "-D", clip], capture_output=True, text=True,
                                  check=True).stdout)
    report = subprocess.run(["ffmpeg", "-nostdin", "-nostats", "-hide_banner", "-i", wav, "-af",
                             "ebur128", "-f", "null", "-"], capture_output=True, text=True,
                            check=True).stderr
    return length, float(re.findall(r"I:\s+(-?[\d.]+) LUFS", report)[-1])


def main():
    root = Path(sys.argv[1])
    names = sorted((root / "Sounds/Human/AnimalNames").glob("*.ogg"))
    calls = sorted((root / "Sounds/Animals").glob("*/Sound-*.ogg"))
    faults = []
    if not names or len(names) != len(calls):
        faults.append(f"{len(names)} spoken names for {len(calls)} animal sounds")
    spoken = {"English": names}
    for folder in sorted((root / "Languages").glob("*/Sounds/Human/AnimalNames")):
        language = folder.parent.parent.parent.name
        spoken[language] = sorted(folder.glob("*.ogg"))
        if [n.name for n in spoken[language]] != [n.name for n in names]:
            faults.append(f"{folder}: {len(spoken[language])} spoken names, not the English "
                          f"{len(names)}")
    every = [clip for clips in spoken.values() for clip in clips] + calls
    with tempfile.TemporaryDirectory() as tmp, ThreadPoolExecutor(8) as pool:
        measured = dict(zip(every, pool.map(lambda c: measure(c, tmp), every)))
    level = median(measured[n][1] for n in names)
    for clip, (length, loudness) in measured.items():
        if abs(loudness - level) > TOLERANCE:
            faults.append(f"{clip}: {loudness:.1f} LUFS, the names are at {level:.1f}")
    for language, clips in spoken.items():
        name_lengths = [measured[n][0] for n in clips]
        if name_lengths and (min(name_lengths) < 0.45 or median(name_lengths) < 0.7):
            faults.append(f"{language} names too fast: shortest {min(name_lengths):.2f} s, "
                          f"median {median(name_lengths):.2f} s")
    recorded = json.loads((root / "Sounds/Animals/Recorded.json").read_text())["calls"]
    for animal in recorded:
        clip = root / f"Sounds/Animals/{animal}/Sound-{animal}.ogg"
        if clip not in measured:
            faults.append(f"{clip}: listed as recorded but missing")
        elif not 0.2 <= measured[clip][0] <= 3.1:
            faults.append(f"{clip}: a recorded call of {measured[clip][0]:.2f} s")
    for fault in faults:
        print(fault)
    print(f"check-sounds: {len(measured)} clips, names at {level:.1f} LUFS in "
          f"{len(spoken)} languages, {len(recorded)} recorded calls, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
