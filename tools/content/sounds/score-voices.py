#!/usr/bin/env python3
"""Scores the narrator's candidate voices by how well a recogniser hears them.

    score-voices.py [--voices NAME,...] [--jobs N] [--keep DIR]

Every animal name of the sound recipe is spoken in every candidate voice of
voices.py, at the pace the recipe uses, and Debian's offline recogniser
(pocketsphinx with its US English model) listens to each clip with a grammar
that allows exactly one of the animal names. A voice scores one point per
name it heard right. Prints a table, best first, and the names each voice
lost; the recipe's voice is voices.NARRATOR. Not part of the build: run it
again when a voice or the names change.
"""

import argparse
import json
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import voices


def run(*args):
    subprocess.run([str(a) for a in args], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.PIPE)

HERE = Path(__file__).resolve().parent
MODEL = Path("/usr/share/pocketsphinx/model/en-us")
RATE = 16000


def animal_names():
    """The distinct spoken animal names: the display table over the animal list."""
    lines = json.loads((HERE / "lines.json").read_text())
    animals = json.loads((HERE.parent / "animals.json").read_text())["animals"]
    return sorted({lines["display"].get(a["name"], a["name"]) for a in animals})


def dictionary(names):
    """Pronunciations of every word of the names; a word the dictionary lacks
    is spelt as two words it has ("dragonfly" as "dragon" + "fly")."""
    known = {}
    for line in (MODEL / "cmudict-en-us.dict").read_text().splitlines():
        word, _, phones = line.partition(" ")
        known.setdefault(word, phones.strip())
    entries = {}
    for word in sorted({w.lower() for name in names for w in name.split()}):
        if word in known:
            entries[word] = known[word]
            continue
        for cut in range(2, len(word) - 1):
            if word[:cut] in known and word[cut:] in known:
                entries[word] = known[word[:cut]] + " " + known[word[cut:]]
                break
        else:
            sys.exit(f"score-voices: no pronunciation for {word!r}")
    return "".join(f"{w} {p}\n" for w, p in entries.items())


def grammar(names):
    choices = " | ".join(name.lower() for name in names)
    return f"#JSGF V1.0;\ngrammar animals;\npublic <name> = {choices};\n"


def clip_id(name):
    return re.sub(r"[^a-z]", "_", name.lower())


def render(voice, name, folder):
    """The name in the voice as 16 kHz mono, trimmed, with a little silence
    around it; returns the length of the speech in seconds."""
    raw, wav = folder / (clip_id(name) + ".raw.wav"), folder / (clip_id(name) + ".wav")
    voices.speak(voice, name, raw)
    run("sox", "-R", "-q", raw, "-r", RATE, "-c", 1, "-b", 16, wav, "silence", 1, "0.01", "0.3%",
        "reverse", "silence", 1, "0.01", "0.3%", "reverse")
    seconds = float(subprocess.run(["soxi", "-D", wav], capture_output=True,
                                   text=True).stdout)
    run("sox", "-q", wav, raw, "pad", 0.3, 0.3)
    raw.replace(wav)
    return seconds


def recognise(folder, names, work):
    """Runs the recogniser over every clip of `folder`; returns {name: heard}."""
    (work / "animals.gram").write_text(grammar(names))
    (work / "animals.dict").write_text(dictionary(names))
    ids = [clip_id(name) for name in names]
    (folder / "clips.ctl").write_text("".join(i + "\n" for i in ids))
    hyp = folder / "clips.hyp"
    run("pocketsphinx_batch", "-hmm", MODEL / "en-us", "-dict", work / "animals.dict", "-jsgf",
        work / "animals.gram", "-adcin", "yes", "-adchdr", 44, "-samprate", RATE, "-cepdir",
        folder, "-cepext", ".wav", "-ctl", folder / "clips.ctl", "-hyp", hyp, "-logfn",
        folder / "log.txt")
    heard = {}
    for line in hyp.read_text().splitlines():
        match = re.match(r"(.*) \((\S+)( -?\d+)?\)$", line)
        if match:
            heard[match.group(2)] = match.group(1).strip()
    return {name: heard.get(clip_id(name), "") for name in names}


def score(voice, names, work, jobs):
    folder = work / voice
    folder.mkdir()
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        lengths = list(pool.map(lambda n: render(voice, n, folder), names))
    heard = recognise(folder, names, work)
    missed = [f"{name} (heard {heard[name] or 'nothing'!r})" for name in names
              if heard[name] != name.lower()]
    return len(names) - len(missed), sum(lengths) / len(lengths), min(lengths), missed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--voices", default=",".join(voices.CANDIDATES))
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--keep", type=Path, help="keep the clips and logs in this folder")
    args = parser.parse_args()
    if not shutil.which("pocketsphinx_batch") or not MODEL.is_dir():
        sys.exit("score-voices: needs pocketsphinx and pocketsphinx-en-us")
    names = animal_names()
    work = Path(tempfile.mkdtemp(prefix="score-voices-"))
    results = []
    try:
        for voice in args.voices.split(","):
            try:
                voices.version(voice)
            except RuntimeError as e:
                print(f"{voice}: left out: {e}")
                continue
            results.append((voice, *score(voice, names, work, args.jobs)))
        if args.keep:
            shutil.copytree(work, args.keep, dirs_exist_ok=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    results.sort(key=lambda r: (-r[1], r[0]))
    print(f"{'voice':<14} {'heard':>7}  mean s  shortest s")
    for voice, right, mean, shortest, _ in results:
        mark = "  <- the recipe's voice" if voice == voices.NARRATOR else ""
        print(f"{voice:<14} {right:>3}/{len(names):<3}  {mean:6.2f}  {shortest:10.2f}{mark}")
    for voice, _, _, _, missed in results:
        if missed:
            print(f"{voice} missed: {', '.join(missed)}")


if __name__ == "__main__":
    main()
