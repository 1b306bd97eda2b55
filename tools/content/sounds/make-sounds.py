#!/usr/bin/env python3
"""Makes the app's sound pack under CONTENT_ROOT/Sounds.

    make-sounds.py CONTENT_ROOT [--animals FILE] [--jobs N] [--force]

The narrator speaks with the voice chosen in voices.py, the characters of
the games with espeak-ng; an animal covered by the stamp collection
(../stamps.json) plays its recorded call, every other one a sound
synthesised by sox from the review list below; effects come from sox's
synthesiser and the music loops from the small synthesiser below. sox trims
and encodes everything as mono Ogg Vorbis, speech and animal sounds at one
loudness (measured by ffmpeg's EBU R128 meter). The result depends only on
this folder, the animal list, the stamp table and its recordings and the
tools' versions: sox runs with -R (repeatable noise and stream numbers) and
the speech engines have no randomness. A stamp with the hash of all of
those skips the work when nothing changed. The pack is built beside the old
one and swapped in whole; Sounds/Animals/Recorded.json lists the animals
whose sound is a recording, and from which stamp.
"""

import argparse
import hashlib
import json
import math
import os
import random
import re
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
import voices  # noqa: E402  (beside this file)

HERE = Path(__file__).resolve().parent
TOP = HERE.parent.parent.parent
# The picture recipe names the feed game's foods and the benefit game's
# products; their spoken clips take the same names from it.
PICTURES = HERE.parent / "pictures.json"
STAMPS = HERE.parent / "stamps.json"
RATE = 22050
QUALITY = "1"  # Vorbis quality: small files, clear enough for speech
# Integrated loudness (LUFS) of every spoken clip and every animal sound, so
# that a name and the call after it sound equally loud.
LOUDNESS = -18.0
CALL_SECONDS = 3.0  # the longest recorded call; a longer recording fades out

# The characters' espeak-ng voices: (voice, pitch 0-99, words per minute,
# extra SSML prosody). The narrator is voices.NARRATOR.
VOICES = {
    "cheer": ("en-us+f2", 72, 150, 'pitch="+15%" range="x-high"'),
    "girl": ("en-us+f4", 85, 145, 'range="x-high"'),
    "critter": ("en-us+m3", 80, 140, 'range="x-high"'),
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


def length_of(wav):
    return float(subprocess.run(["soxi", "-D", wav], capture_output=True, text=True,
                                check=True).stdout)


def loudness(wav, tmp):
    """The integrated loudness of a clip in LUFS. The meter needs 0.4 s blocks,
    so it hears the clip three times over (which leaves the loudness as it is)."""
    looped = tmp / "measured.wav"
    sox(wav, looped, "repeat", 2)
    report = subprocess.run(["ffmpeg", "-nostdin", "-nostats", "-hide_banner", "-i", looped,
                             "-af", "ebur128", "-f", "null", "-"], capture_output=True,
                            text=True, check=True).stderr
    found = re.findall(r"I:\s+(-?[\d.]+) LUFS", report)
    if not found:
        raise RuntimeError(f"ffmpeg measured no loudness of {wav}")
    return float(found[-1])


def encode(source, out, tmp, trim=False, level=False):
    """Mono Ogg at RATE. Speech (`trim`) loses its rumble and silent ends;
    speech and animal sounds (`level`) are brought to LOUDNESS, a limiter
    keeping their peaks below full scale; everything else peaks at -3 dB.

    Loops are left unfiltered: a filter's start-up would mark the seam."""
    effects = []
    if trim:
        effects += ["highpass", "60", "silence", "1", "0.01", "0.3%", "reverse",
                    "silence", "1", "0.01", "0.3%", "fade", "q", "0.02", "reverse", "fade", "q", "0.005"]
    if level:
        shaped = tmp / "shaped.wav"
        sox(source, "-r", RATE, "-c", 1, "-b", 16, shaped, *effects, "norm", -6)
        gain = LOUDNESS - loudness(shaped, tmp)
        # A raise that would clip goes through vol's peak limiter.
        source, effects = shaped, ["vol", f"{gain:.2f}", "dB", *(["0.05"] if gain > 0 else [])]
    else:
        effects += ["norm", "-3"]
    out.parent.mkdir(parents=True, exist_ok=True)
    sox(source, "-r", RATE, "-c", 1, "-C", QUALITY, out, *effects)


def speak(text, voice, out):
    if voice == "narrator":
        voices.speak(voices.NARRATOR, text, out)
        return
    name, pitch, rate, prosody = VOICES[voice]
    args = ["espeak-ng", "-v", name, "-p", pitch, "-s", rate, "-w", out]
    if prosody:
        args += ["-m", f"<speak><prosody {prosody}>{text}</prosody></speak>"]
    else:
        args += [text]
    run(*args)


# --- animal calls -------------------------------------------------------
#
# An animal the stamp collection covers plays its recorded call (stamps.json).
# Every other one gets a synthesised sound from the review list below: what
# the animal sounds like, or, for an animal that makes no sound of its own, a
# soft effect of what it does (bubbles, a flutter, a twinkle) that does not
# pretend to be a voice. Each kind is a few parts, (start s, length s, sox
# synth generator and effects), mixed together.

SYNTHESISED = {
    # Animals with a voice (or a sound they are known by).
    "Hamster": "squeak", "Bat": "bat squeak", "Chick": "cheep", "Raccoon": "chitter",
    "Beaver": "tail slap", "Rhino": "snort", "Hedgehog": "huff", "Antelope": "bleat",
    "Panda": "soft bleat", "Monkey": "ooh-aah", "Kangaroo": "hops", "Giraffe": "hum",
    "Hyena": "laugh", "Cheetah": "chirp", "Crocodile": "growl and snap", "Wolf": "howl",
    "Snake": "hiss", "Pigeon": "roll coo", "Dove": "soft coo", "Parrot": "squawk",
    "Peacock": "may-awe", "Ostrich": "boom", "Stork": "bill clatter", "Pelican": "bill clap",
    "Swallow": "twitter", "Woodpecker": "drum", "Hoopoe": "oop-oop", "Eagle": "screech",
    "Canary": "trill", "Fly": "buzz",
    # Animals that make no sound: a soft, friendly effect.
    "Fish": "bubbles", "FishSea": "bubbles", "Octopus": "bubbles", "Seahorse": "clicks",
    "Lobster": "claw clicks", "Crab": "snips", "Shark": "swish", "Squid": "double swish",
    "TurtleSea": "slow swish", "Jellyfish": "bloop", "Starfish": "twinkle", "Oyster": "clack",
    "Turtle": "munch", "Worm": "nibble", "Snail": "slide", "Spider": "tiptoe", "Ant": "tiptoe",
    "Dragonfly": "whirr", "Butterfly": "flutter", "Ladybug": "tiny twinkle", "Mole": "dig",
}


def fade(length, attack, release):
    """A smooth start and end; the end never reaches back into the start."""
    return ["fade", "q", attack, length, f"{min(release, length - attack):.4f}"]


def tone(length, wave, f0, f1=None, *effects, attack=0.01, release=None):
    """A synth generator with a pitch glide (f0 to f1) and a smooth start and end."""
    sweep = f"{f0:.0f}" if f1 is None else f"{f0:.0f}-{f1:.0f}"
    return [wave, sweep, *effects, *fade(length, attack, length * 0.4 if release is None else release)]


def noise(length, colour, *effects, attack=0.002, release=None):
    return [colour, *effects, *fade(length, attack, length * 0.7 if release is None else release)]


def pulses(count, every, length, parts):
    """`count` parts `every` s apart: one part, or parts(i) for the i-th."""
    return [(i * every, length, parts(i) if callable(parts) else parts) for i in range(count)]


def synthesised_parts(kind, v, rng):
    """The parts of one kind of sound; v in [0, 1) and rng vary it per animal."""
    if kind in ("squeak", "bat squeak"):
        f = (1800 if kind == "squeak" else 3600) + 500 * v
        n, every = (3, 0.16) if kind == "squeak" else (5, 0.09)
        return pulses(n, every, 0.07, tone(0.07, "sine", f, f * 1.35, attack=0.005))
    if kind == "cheep":
        f = 4000 + 400 * v
        return pulses(4, 0.2, 0.1, tone(0.1, "sine", f, f * 0.72, attack=0.01))
    if kind == "chitter":
        return [(0.3 * b + i * 0.032, 0.022, tone(0.022, "sawtooth", 1000 + 150 * v, 1250,
                                                   "bandpass", 1600, 900, attack=0.003))
                for b in range(3) for i in range(8)]
    if kind == "tail slap":
        return [(0, 0.09, noise(0.09, "whitenoise", "lowpass", 2200)),
                (0.03, 0.7, noise(0.7, "pinknoise", "highpass", 1200, "lowpass", 6000,
                                  attack=0.05))]
    if kind == "snort":
        return pulses(2, 0.55, 0.35, noise(0.35, "brownnoise", "bandpass", 500, 400,
                                           "tremolo", 28, 60, attack=0.03))
    if kind == "huff":
        return [(0.1 * i + (0.45 if i > 3 else 0), 0.06,
                 noise(0.06, "pinknoise", "bandpass", 2800, 1500)) for i in range(7)]
    if kind in ("bleat", "soft bleat"):
        f = (520 if kind == "bleat" else 680) + 80 * v
        return pulses(2 if kind == "bleat" else 3, 0.45, 0.35,
                      tone(0.35, "sawtooth", f, f * 0.92, "lowpass", 1800, "tremolo", 11, 55))
    if kind == "ooh-aah":
        return [(0, 0.25, tone(0.25, "sawtooth", 380, 560, "lowpass", 700)),
                (0.32, 0.25, tone(0.25, "sawtooth", 420, 620, "lowpass", 800)),
                (0.66, 0.45, tone(0.45, "sawtooth", 760, 520, "lowpass", 2200))]
    if kind == "hops":
        return pulses(3, 0.38, 0.2, tone(0.2, "sine", 110, 40, attack=0.002))
    if kind == "hum":
        return [(0, 1.3, tone(1.3, "sine", 92 + 10 * v, None, "tremolo", 3.5, 35, attack=0.25)),
                (0, 1.3, tone(1.3, "sine", 184 + 20 * v, None, "vol", 0.4, attack=0.25))]
    if kind == "laugh":
        return pulses(7, 0.13, 0.09, lambda i: tone(0.09, "sawtooth", 850 + 60 * i, 1150 + 60 * i,
                                                    "lowpass", 2600, attack=0.008))
    if kind == "chirp":
        return pulses(3, 0.28, 0.13, tone(0.13, "sawtooth", 1500 + 200 * v, 2300, "lowpass", 3200))
    if kind == "growl and snap":
        return [(0, 0.7, tone(0.7, "sawtooth", 55, 48, "tremolo", 22, 70, "lowpass", 450,
                              "overdrive", 6, attack=0.15)),
                (0.8, 0.05, noise(0.05, "whitenoise", "lowpass", 3500, attack=0.001))]
    if kind == "howl":
        f = 380 + 60 * v
        # The rise and the long fall overlap by 0.06 s, crossfading.
        return [(0, 0.56, tone(0.56, "sine", f, f * 1.7, attack=0.2, release=0.06)),
                (0.5, 1.0, tone(1.0, "sine", f * 1.7, f * 1.25, "tremolo", 5, 15, attack=0.06,
                                release=0.5))]
    if kind == "hiss":
        return [(0, 1.1, noise(1.1, "whitenoise", "highpass", 3500, attack=0.25, release=0.45))]
    if kind in ("roll coo", "soft coo"):
        if kind == "roll coo":
            return pulses(3, 0.38, 0.3, tone(0.3, "sine", 330, 290, "tremolo", 22, 45,
                                             attack=0.06))
        return [(s, d, tone(d, "sine", f, f * 0.95, attack=0.08))
                for s, d, f in ((0, 0.3, 400), (0.36, 0.55, 470), (0.98, 0.3, 400),
                                (1.34, 0.3, 390))]
    if kind == "squawk":
        return pulses(2, 0.35, 0.25, ["sawtooth", f"{1150 + 100 * v:.0f}-800", "whitenoise",
                                      "mix", "bandpass", 1600, 1000, "overdrive", 10,
                                      "fade", "q", 0.01, 0.25, 0.08])
    if kind == "may-awe":
        return [(0, 0.28, tone(0.28, "sawtooth", 720, 940, "bandpass", 1300, 900, "overdrive", 8)),
                (0.3, 0.5, tone(0.5, "sawtooth", 940, 620, "bandpass", 1200, 900, "overdrive", 8))]
    if kind == "boom":
        return pulses(2, 0.7, 0.55, tone(0.55, "sine", 75, 55, attack=0.08))
    if kind in ("bill clatter", "bill clap"):
        n, every, band = (16, 0.05, 2200) if kind == "bill clatter" else (3, 0.22, 900)
        return pulses(n, every, 0.02, noise(0.02, "pinknoise", "bandpass", band, band / 3))
    if kind == "twitter":
        parts, t = [], 0.0
        for _ in range(9):
            d = rng.uniform(0.04, 0.08)
            f = rng.uniform(3300, 4300)
            parts.append((t, d, tone(d, "sine", f, f * rng.choice([0.8, 1.25]), attack=0.005)))
            t += d + rng.uniform(0.02, 0.07)
        return parts
    if kind == "drum":
        return pulses(14, 0.055, 0.02, lambda i: noise(0.02, "pinknoise", "bandpass", 1300, 500,
                                                       "vol", 1 - i * 0.04))
    if kind == "oop-oop":
        return pulses(3, 0.3, 0.13, tone(0.13, "sine", 440 + 30 * v, 400, attack=0.03))
    if kind == "screech":
        return [(0, 0.8, ["sawtooth", "2600-1800", "whitenoise", "mix", "bandpass", 2400, 1400,
                          "tremolo", 28, 40, "fade", "q", 0.03, 0.8, 0.3])]
    if kind == "trill":
        parts = [(i * 0.045, 0.04, tone(0.04, "sine", 2600 if i % 2 else 3300, None,
                                        attack=0.004)) for i in range(12)]
        return parts + [(0.6, 0.3, tone(0.3, "sine", 2400, 4200, attack=0.01))]
    if kind == "buzz":
        f = 190 + 40 * v
        return [(0, 1.0, tone(1.0, "square", f, f * 1.15, "tremolo", 31, 45, "lowpass", 2500,
                              attack=0.1, release=0.25))]
    # The soft effects of the animals that make no sound.
    if kind == "bubbles":
        parts, t = [], 0.0
        for _ in range(5 + int(v * 3)):
            f = rng.uniform(350, 900)
            parts.append((t, 0.06, tone(0.06, "sine", f, f * 2.2, attack=0.005)))
            t += 0.06 + rng.uniform(0.03, 0.14)
        return parts
    if kind in ("clicks", "claw clicks", "snips"):
        if kind == "snips":
            pairs = [(s + d, 0.012) for s in (0, 0.4) for d in (0, 0.06)]
        elif kind == "claw clicks":
            pairs = [(s + d, 0.015) for s in (0, 0.45) for d in (0, 0.11)]
        else:
            pairs = [(i * 0.25, 0.01) for i in range(4)]
        band = 5000 if kind == "snips" else 3500
        return [(s, d, noise(d, "whitenoise", "bandpass", band, band / 3)) for s, d in pairs]
    if kind in ("swish", "double swish", "slow swish"):
        d = {"swish": 0.6, "double swish": 0.35, "slow swish": 1.0}[kind]
        n = 2 if kind == "double swish" else 1
        return pulses(n, d + 0.1, d, noise(d, "pinknoise", "lowpass", 900, "highpass", 150,
                                           attack=d * 0.4, release=d * 0.5))
    if kind == "bloop":
        return [(0, 0.22, tone(0.22, "sine", 280, 620, attack=0.02)),
                (0.35, 0.22, tone(0.22, "sine", 220, 480, attack=0.02))]
    if kind in ("twinkle", "tiny twinkle"):
        notes_hz = (hz("E7"), hz("C7"), hz("A6"), hz("G6")) if kind == "twinkle" else (
            hz("C7"), hz("G7"))
        return [(i * 0.14, 0.5, tone(0.5, "sine", f, None, attack=0.004, release=0.45))
                for i, f in enumerate(notes_hz)]
    if kind == "clack":
        return [(0, 0.04, noise(0.04, "pinknoise", "bandpass", 650, 300)),
                (0.25, 0.06, tone(0.06, "sine", 500, 1100, attack=0.005))]
    if kind in ("munch", "nibble"):
        n, every, band = (4, 0.2, 1800) if kind == "munch" else (6, 0.11, 3000)
        return pulses(n, every, 0.06, noise(0.06, "brownnoise", "bandpass", band, band / 2))
    if kind == "slide":
        return [(0, 0.8, tone(0.8, "sine", 200, 340, "tremolo", 9, 30, attack=0.2)),
                (0, 0.8, noise(0.8, "pinknoise", "lowpass", 700, "vol", 0.3, attack=0.3))]
    if kind == "tiptoe":
        return pulses(6, 0.09 if v < 0.5 else 0.07, 0.03,
                      tone(0.03, "sine", 1700 + 600 * v, 1500 + 600 * v, attack=0.002))
    if kind == "whirr":
        return [(0, 1.0, noise(1.0, "pinknoise", "lowpass", 1600, "tremolo", 38, 80,
                               attack=0.2, release=0.3))]
    if kind == "flutter":
        return pulses(6, 0.13, 0.07, lambda i: noise(0.07, "pinknoise", "lowpass", 1000, "vol",
                                                     1 - i * 0.1, attack=0.02))
    if kind == "dig":
        return [(t, 0.08, noise(0.08, "brownnoise", "lowpass", 1400))
                for t in (0, 0.13, 0.24, 0.41, 0.52, 0.66)]
    raise ValueError(f"unknown sound kind {kind}")


def mix(parts, out, tmp):
    """Synthesises each (start, seconds, generator) part and mixes them."""
    files = []
    for i, (start, seconds, generator) in enumerate(parts):
        part = tmp / f"part{i}.wav"
        synth(part, f"{seconds:.4f}", *generator, "pad", f"{start:.4f}")
        files.append(part)
    if len(files) == 1:
        shutil.copy(files[0], out)
    else:
        sox("-m", *files, out)


def make_synthesised_sound(key, out, tmp):
    kind = SYNTHESISED[key]
    mix(synthesised_parts(kind, fraction(key), random.Random(key)), tmp / "call.wav", tmp)
    encode(tmp / "call.wav", out, tmp, level=True)


def make_recorded_sound(clip, out, tmp):
    """The stamp's recording, mono, without its silent ends, at most CALL_SECONDS
    (a longer one fades out), as loud as the spoken names."""
    sox(clip, "-r", RATE, "-c", 1, tmp / "call.wav", "highpass", 40, "norm", -1, "silence", 1,
        0.02, "1%", "reverse", "silence", 1, 0.02, "1%", "reverse")
    if length_of(tmp / "call.wav") > CALL_SECONDS:
        sox(tmp / "call.wav", tmp / "cut.wav", "trim", 0, CALL_SECONDS, "fade", "q", 0.005, "-0",
            0.35)
        shutil.move(tmp / "cut.wav", tmp / "call.wav")
    encode(tmp / "call.wav", out, tmp, level=True)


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
    encode(raw, out, tmp)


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
    """(key, display name) for every animal of the list."""
    return [(entry["name"], lines["display"].get(entry["name"], entry["name"]))
            for entry in json.loads(path.read_text())["animals"]]


def load_recorded_calls(animals):
    """{animal: stamp recording} from the stamp table; every animal of the list
    has either a recording or a synthesised sound, never both."""
    table = json.loads(STAMPS.read_text())
    folder = Path(table["folder"])
    keys = {key for key, _ in animals}
    calls = {}
    for key, entry in table["stamps"].items():
        if key not in keys:
            raise RuntimeError(f"{STAMPS.name} maps {key}, which is not in the animal list")
        if "call" in entry:
            if not (folder / entry["call"]).is_file():
                raise RuntimeError(f"{folder / entry['call']} is missing "
                                   "(tools/install-packages.sh installs tuxpaint-stamps-default)")
            calls[key] = folder / entry["call"]
    if keys and (both := sorted(calls.keys() & SYNTHESISED.keys())):
        raise RuntimeError(f"recorded and in the synthesised list: {', '.join(both)}")
    if keys and (neither := sorted(keys - calls.keys() - SYNTHESISED.keys())):
        raise RuntimeError(f"neither recorded nor in the synthesised list: {', '.join(neither)}")
    return calls


def write_manifest(sounds, calls):
    """Sounds/Animals/Recorded.json: which animal sounds are recordings, and whose."""
    folder = Path(json.loads(STAMPS.read_text())["folder"])
    manifest = {
        "about": "The animal sounds that are real recordings, by animal, from Debian's "
                 "tuxpaint-stamps-default (GPL-2 or later; see README.md). All other animal "
                 "sounds are synthesised.",
        "calls": {key: str(clip.relative_to(folder)) for key, clip in sorted(calls.items())},
    }
    (sounds / "Animals").mkdir(parents=True, exist_ok=True)
    (sounds / "Animals" / "Recorded.json").write_text(json.dumps(manifest, indent=1) + "\n")


def game_words(lines):
    """The feed game's foods and the benefit game's (product, spoken result) pairs."""
    pictures = json.loads(PICTURES.read_text())
    products = [entry["product"] for entry in pictures["benefit"]]
    results = lines["benefit"]["results"]
    if len(results) != len(products):
        raise RuntimeError(f"lines.json has {len(results)} benefit results for "
                           f"{len(products)} products in pictures.json")
    return sorted(pictures["foods"]), list(zip(products, results))


def jobs(lines, animals, calls):
    """Every clip: (content path without extension, maker(out, tmp))."""
    out = []
    foods, benefits = game_words(lines)

    def spoken(path, text, voice="narrator"):
        def make(o, tmp):
            speak(text, voice, tmp / "speech.wav")
            encode(tmp / "speech.wav", o, tmp, trim=True, level=True)
        out.append((path, make))

    for key, display in animals:
        spoken(f"Sounds/Human/AnimalNames/{key}", display)
        if key in calls:
            make = lambda o, tmp, c=calls[key]: make_recorded_sound(c, o, tmp)  # noqa: E731
        else:
            make = lambda o, tmp, k=key: make_synthesised_sound(k, o, tmp)  # noqa: E731
        out.append((f"Sounds/Animals/{key}/Sound-{key}", make))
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
            encode(tmp / "music.wav", o, tmp)
        out.append((path, music))
    return out


def tool_version(tool, flag="--version"):
    try:
        return subprocess.run([tool, flag], capture_output=True, text=True).stdout
    except FileNotFoundError:
        sys.exit(f"make-sounds: {tool} is missing (tools/install-packages.sh installs it)")


def recipe_hash(animals_file, calls):
    """Covers every input: this folder, the recipes it reads, the recordings
    it plays and the versions of the tools and the voice."""
    parts = [p.read_bytes() for p in sorted(HERE.iterdir()) if p.is_file()]
    parts += [PICTURES.read_bytes(), STAMPS.read_bytes()]
    parts.append(animals_file.read_bytes() if animals_file.is_file() else b"no animals")
    parts += [clip.read_bytes() for _, clip in sorted(calls.items())]
    parts += [tool_version("espeak-ng"), tool_version("sox"), tool_version("ffmpeg", "-version"),
              voices.version(voices.NARRATOR)]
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

    lines = json.loads((HERE / "lines.json").read_text())
    animals = []
    if args.animals.is_file():
        animals = load_animals(args.animals, lines)
    else:
        print(f"sounds: no {args.animals}; animal names and sounds are left out", file=sys.stderr)
    calls = load_recorded_calls(animals)
    sounds = args.root / "Sounds"
    digest = recipe_hash(args.animals, calls)
    if not args.force and recipe.is_current(sounds, digest):
        print("sounds: up to date")
        return
    todo = jobs(lines, animals, calls)

    args.root.mkdir(parents=True, exist_ok=True)
    staging = Path(tempfile.mkdtemp(prefix=".Sounds-", dir=args.root))
    try:
        def one(job):
            path, make = job
            with tempfile.TemporaryDirectory(dir=staging) as tmp:
                try:
                    make(staging / (path + ".ogg"), Path(tmp))
                except subprocess.CalledProcessError as e:
                    error = e.stderr if isinstance(e.stderr, str) else (e.stderr or b"").decode(
                        errors="replace")
                    raise RuntimeError(f"{path}: {' '.join(map(str, e.cmd))}\n{error}") from None
        with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            list(pool.map(one, todo))
        write_manifest(staging / "Sounds", calls)
        recipe.replace_folder(sounds, staging / "Sounds", digest)
    finally:
        shutil.rmtree(staging, ignore_errors=True)
    size = sum(f.stat().st_size for f in sounds.rglob("*.ogg"))
    print(f"sounds: {len(todo)} clips ({len(calls)} recorded animal calls), "
          f"{size / 1e6:.1f} MB in {sounds}")


if __name__ == "__main__":
    try:
        main()
    except RuntimeError as e:
        sys.exit(f"make-sounds: {e}")
