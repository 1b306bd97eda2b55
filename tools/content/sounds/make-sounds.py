#!/usr/bin/env python3
"""Makes the app's sound pack under CONTENT_ROOT/Sounds.

    make-sounds.py CONTENT_ROOT [--animals FILE] [--jobs N] [--force]

Spoken clips come from espeak-ng, effects and animal calls from sox's
synthesiser, the music loops from the small synthesiser below; sox trims,
normalises and encodes everything as mono Ogg Vorbis. The result depends
only on this folder, the animal list and the two tools' versions: sox runs
with -R (repeatable noise and stream numbers) and espeak-ng has no
randomness. A stamp with the hash of all of those skips the work when
nothing changed. The pack is built beside the old one and swapped in whole.
"""

import argparse
import hashlib
import json
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import recipe  # noqa: E402  (tools/content/recipe.py)

HERE = Path(__file__).resolve().parent
TOP = HERE.parent.parent.parent
# The picture recipe names the feed game's foods and the benefit game's
# products; their spoken clips take the same names from it.
PICTURES = HERE.parent / "pictures.json"
RATE = 22050
QUALITY = "1"  # Vorbis quality: small files, clear enough for speech

# espeak-ng voices: (voice, pitch 0-99, words per minute, extra SSML prosody).
VOICES = {
    "narrator": ("en-us+f3", 62, 130, None),
    "cheer": ("en-us+f2", 72, 150, 'pitch="+15%" range="x-high"'),
    "girl": ("en-us+f4", 85, 145, 'range="x-high"'),
    "critter": ("en-us+m3", 80, 140, 'range="x-high"'),
    "playful": ("en-us+f2", 78, 145, 'pitch="+25%" range="x-high"'),
}

# The call synthesised under each animal's word: the category's kind unless
# the animal is listed below.
CATEGORY_CALLS = {
    "PetHouse": "squeak",
    "PetFarm": "moo",
    "Wild": "hoot",
    "WildPredators": "growl",
    "Sea": "bubble",
    "Birds": "chirp",
    "Insects": "buzz",
}
ANIMAL_CALLS = {
    "Owl": "hoot", "Pigeon": "hoot", "Dove": "hoot", "Duck": "quack", "Goose": "quack",
    "Penguin": "quack", "Chicken": "quack", "Rooster": "quack", "Turkey": "quack",
    "Snake": "hiss", "Frog": "croak", "Elephant": "trumpet", "Lion": "roar", "Tiger": "roar",
    "Bear": "roar", "Sheep": "bleat", "Goat": "bleat", "Deer": "bleat", "Antelope": "bleat",
    "Horse": "neigh", "Donkey": "neigh", "Zebra": "neigh", "Dog": "bark", "DogFarm": "bark",
    "Fox": "bark", "Wolf": "howl", "Whale": "howl", "Cat": "meow", "CatFarm": "meow",
    "Mouse": "squeak", "Hamster": "squeak", "Bat": "squeak", "Dolphin": "chirp",
    "Cheetah": "chirp", "Chick": "chirp", "Bird": "chirp", "Fish": "bubble", "Pig": "grunt",
    "Hippopotamus": "grunt", "Rhino": "grunt", "Rabbit": "thump", "Kangaroo": "thump",
    "Ostrich": "thump", "Woodpecker": "tap",
}


def sha(*parts):
    h = hashlib.sha256()
    for part in parts:
        h.update(part if isinstance(part, bytes) else str(part).encode())
        h.update(b"\0")
    return h.hexdigest()


def fraction(key, salt=""):
    """A stable number in [0, 1) for one animal, so calls differ from animal to animal."""
    return int(sha(key, salt)[:8], 16) / 2**32


def run(*args):
    subprocess.run([str(a) for a in args], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.PIPE)


def sox(*args):
    run("sox", "-R", "-q", *args)


def synth(out, length, *generator_and_effects):
    sox("-n", "-r", RATE, "-c", 1, "-b", 16, out, "synth", length, *generator_and_effects)


def encode(source, out, trim):
    """Mono Ogg at RATE, peak at -3 dB; speech also loses its rumble and silent ends.

    Loops are left unfiltered: a filter's start-up would mark the seam."""
    effects = []
    if trim:
        effects += ["highpass", "60", "silence", "1", "0.01", "0.3%", "reverse",
                    "silence", "1", "0.01", "0.3%", "fade", "q", "0.02", "reverse", "fade", "q", "0.005"]
    effects += ["norm", "-3"]
    out.parent.mkdir(parents=True, exist_ok=True)
    sox(source, "-r", RATE, "-c", 1, "-C", QUALITY, out, *effects)


def speak(text, voice, out):
    name, pitch, rate, prosody = VOICES[voice]
    args = ["espeak-ng", "-v", name, "-p", pitch, "-s", rate, "-w", out]
    if prosody:
        args += ["-m", f"<speak><prosody {prosody}>{text}</prosody></speak>"]
    else:
        args += [text]
    run(*args)


# --- animal calls -------------------------------------------------------


def call(kind, v, out, tmp):
    """Writes an animal-like call of `kind` to `out`; v in [0, 1) varies it."""
    if kind == "chirp":
        f = 2000 + 1500 * v
        synth(out, 0.07, "sine", f"{f:.0f}-{f * 1.5:.0f}", "fade", "q", 0.005, 0.07, 0.03,
              "pad", 0, 0.05, "repeat", 1 + int(v * 3), "vol", 0.6)
    elif kind == "hoot":
        f = 330 + 160 * v
        synth(out, 0.35, "sine", f"{f:.0f}-{f * 0.85:.0f}", "fade", "h", 0.05, 0.35, 0.15,
              "pad", 0, 0.1, "repeat", 1)
    elif kind == "quack":
        f = 230 + 120 * v
        synth(out, 0.16, "sawtooth", f"{f:.0f}-{f * 0.8:.0f}", "lowpass", 1400, "fade", "q",
              0.01, 0.16, 0.05, "pad", 0, 0.07, "repeat", 1)
    elif kind == "bark":
        f = 300 + 150 * v
        synth(out, 0.14, "sawtooth", f"{f * 1.3:.0f}-{f:.0f}", "brownnoise", "mix",
              "lowpass", 1200, "fade", "q", 0.005, 0.14, 0.08, "pad", 0, 0.12, "repeat", 1)
    elif kind == "growl":
        f = 60 + 40 * v
        synth(out, 0.9, "sawtooth", f"{f:.0f}", "brownnoise", "mix", "tremolo", 25, 70,
              "lowpass", 700, "overdrive", 8, "fade", "h", 0.1, 0.9, 0.3, "vol", 0.7)
    elif kind == "roar":
        f = 90 + 40 * v
        synth(out, 1.0, "sawtooth", f"{f:.0f}-{f * 0.7:.0f}", "brownnoise", "mix", "tremolo",
              18, 60, "lowpass", 900, "overdrive", 15, "fade", "h", 0.15, 1.0, 0.4, "vol", 0.7)
    elif kind == "buzz":
        f = 170 + 220 * v
        synth(out, 1.0, "square", f"{f:.0f}-{f * 1.1:.0f}", "tremolo", 30, 50, "lowpass", 2500,
              "fade", "h", 0.1, 1.0, 0.2, "vol", 0.4)
    elif kind == "bubble":
        rng = random.Random(v)
        parts = []
        for i in range(5):
            f = rng.uniform(350, 900)
            part = tmp / f"bubble{i}.wav"
            synth(part, 0.06, "sine", f"{f:.0f}-{f * 2.2:.0f}", "fade", "q", 0.005, 0.06, 0.03,
                  "pad", 0, f"{rng.uniform(0.03, 0.12):.3f}")
            parts.append(part)
        sox(*parts, out)
    elif kind == "squeak":
        f = 900 + 400 * v
        synth(out, 0.12, "sine", f"{f:.0f}-{f * 1.4:.0f}", "fade", "q", 0.01, 0.12, 0.05,
              "pad", 0, 0.08, "repeat", 1, "vol", 0.7)
    elif kind == "moo":
        f = 105 + 40 * v
        synth(out, 0.9, "sawtooth", f"{f:.0f}-{f * 0.8:.0f}", "lowpass", 700, "tremolo", 5, 15,
              "fade", "h", 0.15, 0.9, 0.3)
    elif kind == "bleat":
        f = 280 + 120 * v
        synth(out, 0.7, "sawtooth", f"{f:.0f}", "lowpass", 1500, "tremolo", 9, 60,
              "fade", "h", 0.05, 0.7, 0.2)
    elif kind == "neigh":
        f = 420 + 150 * v
        synth(out, 0.9, "sawtooth", f"{f * 1.5:.0f}-{f:.0f}", "tremolo", 12, 40, "lowpass", 2000,
              "fade", "h", 0.05, 0.9, 0.3, "vol", 0.6)
    elif kind == "howl":
        f = 380 + 150 * v
        synth(out, 1.1, "sine", f"{f:.0f}-{f * 1.5:.0f}", "tremolo", 6, 20, "fade", "h", 0.3,
              1.1, 0.4)
    elif kind == "meow":
        f = 600 + 200 * v
        synth(tmp / "up.wav", 0.25, "sawtooth", f"{f:.0f}-{f * 1.4:.0f}", "lowpass", 1800,
              "fade", "q", 0.03, 0.25, 0)
        synth(tmp / "down.wav", 0.4, "sawtooth", f"{f * 1.4:.0f}-{f * 0.8:.0f}", "lowpass", 1800,
              "fade", "q", 0, 0.4, 0.2)
        sox(tmp / "up.wav", tmp / "down.wav", out, "vol", 0.6)
    elif kind == "grunt":
        f = 70 + 40 * v
        synth(out, 0.2, "sawtooth", f"{f * 1.2:.0f}-{f:.0f}", "brownnoise", "mix", "lowpass", 800,
              "fade", "q", 0.01, 0.2, 0.1, "pad", 0, 0.1, "repeat", 1)
    elif kind == "thump":
        f = 70 + 30 * v
        synth(out, 0.15, "sine", f"{f * 1.5:.0f}-{f * 0.6:.0f}", "fade", "q", 0.002, 0.15, 0.12,
              "pad", 0, 0.15, "repeat", 1)
    elif kind == "tap":
        synth(out, 0.03, "pinknoise", "bandpass", 1500 + 1000 * v, 600, "fade", "q", 0.001, 0.03,
              0.025, "pad", 0, 0.07, "repeat", 4)
    elif kind == "hiss":
        synth(out, 0.9, "whitenoise", "highpass", 3000, "fade", "h", 0.2, 0.9, 0.3, "vol", 0.4)
    elif kind == "croak":
        f = 90 + 40 * v
        synth(out, 0.12, "square", f"{f:.0f}", "lowpass", 600, "tremolo", 40, 90, "pad", 0, 0.1,
              "repeat", 2)
    elif kind == "trumpet":
        f = 350 + 100 * v
        synth(out, 0.8, "sawtooth", f"{f:.0f}-{f * 1.3:.0f}", "lowpass", 2500, "tremolo", 7, 20,
              "overdrive", 10, "fade", "h", 0.1, 0.8, 0.3, "vol", 0.6)
    else:
        raise ValueError(f"unknown call kind {kind}")


def make_animal_sound(key, category, word, out, tmp):
    """The call, and the playful word starting 0.45 s into it, about 1-2 s together."""
    kind = ANIMAL_CALLS.get(key, CATEGORY_CALLS.get(category, "squeak"))
    call(kind, fraction(key), tmp / "call.wav", tmp)
    speak(word, "playful", tmp / "word.wav")
    sox(tmp / "word.wav", tmp / "word-trim.wav", "silence", "1", "0.01", "0.3%", "reverse",
        "silence", "1", "0.01", "0.3%", "reverse", "norm", "-1", "pad", 0.45)
    sox("-m", "-v", 0.55, tmp / "call.wav", "-v", 1, tmp / "word-trim.wav", tmp / "mix.wav",
        "trim", 0, 2.2, "reverse", "fade", "q", 0.1, "reverse")
    encode(tmp / "mix.wav", out, trim=True)


# --- effects --------------------------------------------------------------

NOTE = {n: 440 * 2 ** ((i - 9) / 12) for i, n in enumerate(
    ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def hz(name):
    """Frequency of a note name such as "C5" or "F#4"."""
    return NOTE[name[:-1]] * 2 ** (int(name[-1]) - 4)


def notes(out, tmp, sequence, wave_type="triangle", length=0.3):
    """Plays (note, start seconds, seconds) triples with a bell-like decay."""
    parts = []
    for i, (note, start, seconds) in enumerate(sequence):
        part = tmp / f"note{i}.wav"
        synth(part, seconds, wave_type, f"{hz(note):.2f}", "sine", "mix", f"{hz(note) * 2:.2f}",
              "fade", "q", 0.005, seconds, seconds * 0.8, "pad", start)
        parts.append(part)
    if len(parts) == 1:
        shutil.copy(parts[0], out)
    else:
        sox("-m", *parts, out, "vol", 1.0)


def make_effect(name, out, tmp):
    raw = tmp / "raw.wav"
    if name == "GoodStep":
        notes(raw, tmp, [("E6", 0, 0.5), ("B6", 0.08, 0.6)], "sine")
    elif name == "FailStep":
        synth(raw, 0.3, "square", 140, "lowpass", 700, "fade", "q", 0.01, 0.3, 0.12, "vol", 0.5)
    elif name == "Looser":
        parts = []
        for i, (a, b) in enumerate([(392, 370), (370, 349), (349, 311)]):
            p = tmp / f"wah{i}.wav"
            seconds = 0.3 if i < 2 else 0.6
            synth(p, seconds, "sawtooth", f"{a}-{b}", "lowpass", 900, "tremolo", 6 if i == 2 else 1,
                  30, "fade", "q", 0.02, seconds, 0.1)
            parts.append(p)
        sox(*parts, raw)
    elif name == "StartDragging":
        synth(raw, 0.07, "sine", "300-1200", "fade", "q", 0, 0.07, 0.05)
    elif name == "Winner1":
        notes(raw, tmp, [("C5", 0, 0.2), ("E5", 0.12, 0.2), ("G5", 0.24, 0.2),
                         ("C6", 0.36, 0.6), ("E6", 0.36, 0.6)])
    elif name == "Winner2":
        notes(raw, tmp, [("G4", 0, 0.18), ("G4", 0.2, 0.18), ("G4", 0.4, 0.18), ("C5", 0.6, 0.5),
                         ("E5", 0.6, 0.5), ("G5", 1.0, 0.3), ("E5", 1.2, 0.3), ("C6", 1.4, 0.9),
                         ("G5", 1.4, 0.9), ("E5", 1.4, 0.9)], "square")
    elif name == "WinGame":
        notes(tmp / "tune.wav", tmp, [
            ("C5", 0, 0.25), ("E5", 0.2, 0.25), ("G5", 0.4, 0.25), ("C6", 0.6, 0.4),
            ("A5", 0.9, 0.25), ("C6", 1.1, 0.25), ("E6", 1.3, 1.2), ("C6", 1.3, 1.2),
            ("G5", 1.3, 1.2)], "square")
        # Clapping: short noise bursts at uneven times.
        rng = random.Random(7)
        claps = []
        for i in range(14):
            p = tmp / f"clap{i}.wav"
            synth(p, 0.05, "pinknoise", "highpass", 800, "fade", "q", 0.002, 0.05, 0.04, "pad",
                  f"{1.2 + i * 0.11 + rng.uniform(0, 0.05):.3f}", "vol", 0.5)
            claps.append(p)
        sox("-m", tmp / "tune.wav", *claps, raw)
    elif name == "Screenshot":
        synth(tmp / "c1.wav", 0.03, "whitenoise", "highpass", 2500, "fade", "q", 0.001, 0.03, 0.025)
        synth(tmp / "c2.wav", 0.05, "whitenoise", "bandpass", 1800, 800, "fade", "q", 0.001, 0.05,
              0.04, "pad", 0.09)
        sox("-m", tmp / "c1.wav", tmp / "c2.wav", raw)
    elif name == "Oops":
        speak("Oops!", "critter", tmp / "word.wav")
        synth(tmp / "slide.wav", 0.5, "sine", "900-300", "fade", "q", 0.02, 0.5, 0.15, "vol", 0.4)
        sox(tmp / "word.wav", tmp / "word-pad.wav", "pad", 0.15)
        sox("-m", tmp / "slide.wav", tmp / "word-pad.wav", raw)
    else:
        raise ValueError(f"unknown effect {name}")
    encode(raw, out, trim=False)


EFFECTS = {
    "Sounds/Games/GoodStep": "GoodStep", "Sounds/Games/FailStep": "FailStep",
    "Sounds/Games/Looser": "Looser", "Sounds/Games/StartDragging": "StartDragging",
    "Sounds/Games/Winner1": "Winner1", "Sounds/Games/Winner2": "Winner2",
    "Sounds/Games/WinGame": "WinGame", "Sounds/Drawing/Screenshot": "Screenshot",
    "Sounds/Games/FeedGame/Oops": "Oops",
}

# --- music ----------------------------------------------------------------

SCALES = {"major": [0, 2, 4, 5, 7, 9, 11], "pentatonic": [0, 2, 4, 7, 9]}
PROGRESSIONS = [[0, 5, 3, 4], [0, 3, 4, 0], [0, 4, 5, 3], [0, 3, 0, 4]]


def make_music(seed, out):
    """A gentle loop: a music-box melody over soft chords and a plucked bass.

    Notes are added into a ring buffer, so a tail running past the end sounds
    at the start and the loop has no seam."""
    rng = random.Random(seed)
    bpm = rng.choice([92, 100, 108])
    beat = 60 / bpm
    bars = 8
    total = int(round(bars * 4 * beat * RATE))
    buf = [0.0] * total
    root = 60 + rng.choice([0, 2, 5, 7])  # MIDI note of the key
    major = SCALES["major"]
    progression = rng.choice(PROGRESSIONS)

    shapes = {}

    def add(midi, start, seconds, level, decay, harmonics):
        """Adds one note; notes of one pitch and kind share their computed shape."""
        shape_key = (midi, seconds, decay, tuple(harmonics))
        shape = shapes.get(shape_key)
        if shape is None:
            w = 2 * math.pi * 440 * 2 ** ((midi - 69) / 12) / RATE
            count = int(seconds * RATE)
            attack, release = 0.01 * RATE, 0.05 * RATE
            shape = [math.exp(-decay * i / RATE) * min(1.0, i / attack, (count - i) / release) *
                     sum(a * math.sin(w * k * i) for k, a in harmonics) for i in range(count)]
            shapes[shape_key] = shape
        begin = int(start * RATE)
        for i, s in enumerate(shape):
            buf[(begin + i) % total] += level * s

    def degree(step, octave=0):
        return root + 12 * (octave + step // 7) + major[step % 7]

    for bar in range(bars):
        chord = progression[bar % 4]
        t = bar * 4 * beat
        for tone in (0, 2, 4):
            add(degree(chord + tone), t, 4 * beat, 0.05, 0.6, [(1, 1.0), (2, 0.15)])
        for b in (0, 2):
            add(degree(chord, -1), t + b * beat, 1.5 * beat, 0.16, 2.5, [(1, 1.0), (2, 0.3)])
        step = chord + rng.choice([0, 2, 4])
        for eighth in range(8):
            if rng.random() < 0.25:
                continue
            step += rng.choice([-2, -1, 1, 2, 0])
            step = max(chord - 2, min(chord + 9, step))
            add(degree(step, 1), t + eighth * beat / 2, 0.9, 0.12, 4.0,
                [(1, 1.0), (2, 0.25), (3, 0.08)])
    peak = max(1e-9, max(abs(s) for s in buf))
    with wave.open(str(out), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s / peak * 30000)) for s in buf))


# --- the pack -------------------------------------------------------------


def load_animals(path, lines):
    """(key, display name, category, playful word) for every animal of the list."""
    animals = []
    for entry in json.loads(path.read_text())["animals"]:
        key, word = entry["name"], entry["sound"]
        # A sound word with hyphens is one call ("hee-haw"); a plain one is said twice.
        text = lines["respell"].get(word) or (
            word.replace("-", " ") if "-" in word else f"{word} {word}")
        animals.append((key, lines["display"].get(key, key), entry["category"],
                        text[0].upper() + text[1:] + "!"))
    return animals


def game_words(lines):
    """The feed game's foods and the benefit game's (product, spoken result) pairs."""
    pictures = json.loads(PICTURES.read_text())
    products = [entry["product"] for entry in pictures["benefit"]]
    results = lines["benefit"]["results"]
    if len(results) != len(products):
        raise RuntimeError(f"lines.json has {len(results)} benefit results for "
                           f"{len(products)} products in pictures.json")
    return sorted(pictures["foods"]), list(zip(products, results))


def jobs(lines, animals):
    """Every clip: (content path without extension, maker(out, tmp))."""
    out = []
    foods, benefits = game_words(lines)

    def spoken(path, text, voice="narrator"):
        def make(o, tmp):
            speak(text, voice, tmp / "speech.wav")
            encode(tmp / "speech.wav", o, trim=True)
        out.append((path, make))

    for key, display, category, word in animals:
        spoken(f"Sounds/Human/AnimalNames/{key}", display)
        out.append((f"Sounds/Animals/{key}/Sound-{key}",
                    lambda o, tmp, k=key, c=category, w=word: make_animal_sound(k, c, w, o, tmp)))
    # Single capitals list in alphabet order; zero-padded numbers in number order.
    for i in range(26):
        letter = chr(ord("A") + i)
        spoken(f"Sounds/Search/{letter}", letter)
    width = len(str(lines["numbers"]))
    for n in range(1, lines["numbers"] + 1):
        spoken(f"Sounds/Numbers/{n:0{width}d}", str(n))
    for path, text, voice in lines["praise"] + lines["feed"]:
        spoken(path, text, voice)
    for food in foods:
        spoken(f"Sounds/Games/FeedGame/Food/{food}", food)
    for n, (product, result) in enumerate(benefits, 1):
        spoken(f"Sounds/Games/Benefit/{product}", product)
        spoken(f"Sounds/Games/Benefit/Result/{n}", result)
    for colour in lines["colours"]:
        spoken(f"Sounds/Drawing/{colour}", colour)
    for path, name in EFFECTS.items():
        out.append((path, lambda o, tmp, n=name: make_effect(n, o, tmp)))
    for path in lines["music"]:
        def music(o, tmp, seed=path):
            # The synthesiser is pure Python: run it in its own process so
            # the loops are made in parallel.
            run(sys.executable, __file__, "--music", seed, tmp / "music.wav")
            encode(tmp / "music.wav", o, trim=False)
        out.append((path, music))
    return out


def tool_version(tool):
    try:
        return subprocess.run([tool, "--version"], capture_output=True, text=True).stdout
    except FileNotFoundError:
        sys.exit(f"make-sounds: {tool} is missing (tools/install-packages.sh installs it)")


def recipe_hash(animals_file):
    parts = [p.read_bytes() for p in sorted(HERE.iterdir()) if p.is_file()]
    parts.append(PICTURES.read_bytes())
    parts.append(animals_file.read_bytes() if animals_file.is_file() else b"no animals")
    parts += [tool_version("espeak-ng"), tool_version("sox")]
    return sha(*parts)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", type=Path)
    parser.add_argument("--animals", type=Path, default=TOP / "tools/content/animals.json")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--force", action="store_true")
    parser.add_argument("--music", nargs=2, metavar=("SEED", "WAV"), help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.music:
        make_music(args.music[0], Path(args.music[1]))
        return
    if not args.root:
        parser.error("the content root is missing")

    sounds = args.root / "Sounds"
    digest = recipe_hash(args.animals)
    if not args.force and recipe.is_current(sounds, digest):
        print("sounds: up to date")
        return

    lines = json.loads((HERE / "lines.json").read_text())
    animals = []
    if args.animals.is_file():
        animals = load_animals(args.animals, lines)
    else:
        print(f"sounds: no {args.animals}; animal names and sounds are left out", file=sys.stderr)
    todo = jobs(lines, animals)

    args.root.mkdir(parents=True, exist_ok=True)
    staging = Path(tempfile.mkdtemp(prefix=".Sounds-", dir=args.root))
    try:
        def one(job):
            path, make = job
            with tempfile.TemporaryDirectory(dir=staging) as tmp:
                try:
                    make(staging / (path + ".ogg"), Path(tmp))
                except subprocess.CalledProcessError as e:
                    raise RuntimeError(f"{path}: {' '.join(map(str, e.cmd))}\n"
                                       f"{e.stderr.decode(errors='replace')}") from None
        with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            list(pool.map(one, todo))
        recipe.replace_folder(sounds, staging / "Sounds", digest)
    finally:
        shutil.rmtree(staging, ignore_errors=True)
    size = sum(f.stat().st_size for f in sounds.rglob("*.ogg"))
    print(f"sounds: {len(todo)} clips, {size / 1e6:.1f} MB in {sounds}")


if __name__ == "__main__":
    try:
        main()
    except RuntimeError as e:
        sys.exit(f"make-sounds: {e}")
