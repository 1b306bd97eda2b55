"""The English voices the narrator can speak with, all from Debian packages.

Each voice is set to a pace a small child follows: a name lasts most of a
second, not under half of one. score-voices.py measures how well an offline
recogniser understands every spoken animal name in each of them; the sound
recipe speaks with NARRATOR, the best of those scores.
"""

import re
import subprocess

SHORTEST = 0.6  # seconds: the least a spoken name lasts

# The winner of score-voices.py (see README.md for the scores).
NARRATOR = "flite-rms"

# name: (engine, voice, pace). espeak-ng's pace is words per minute (its
# default is 175); festival's and flite's are time stretches (1 = their own).
CANDIDATES = {
    "espeak-us": ("espeak-ng", "en-us", 95),
    "espeak-us-f3": ("espeak-ng", "en-us+f3", 95),
    "espeak-gb": ("espeak-ng", "en-gb", 95),
    "espeak-gb-rp": ("espeak-ng", "en-gb-x-rp", 95),
    "festival-slt": ("festival", "cmu_us_slt_arctic_hts", 1.7),
    "festival-kal": ("festival", "kal_diphone", 1.7),
    "festival-ked": ("festival", "ked_diphone", 1.7),
    "flite-slt": ("flite", "slt", 1.7),
    "flite-kal16": ("flite", "kal16", 1.7),
    "flite-awb": ("flite", "awb", 1.7),
    "flite-rms": ("flite", "rms", 1.7),
}

# The packages each engine needs; a voice whose package is missing is
# reported and left out by the scoring tool.
PACKAGES = {
    "espeak-us": "espeak-ng", "espeak-us-f3": "espeak-ng", "espeak-gb": "espeak-ng",
    "espeak-gb-rp": "espeak-ng", "festival-slt": "festival festvox-us-slt-hts",
    "festival-kal": "festival festvox-kallpc16k", "festival-ked": "festival festvox-kdlpc16k",
    "flite-slt": "flite", "flite-kal16": "flite", "flite-awb": "flite", "flite-rms": "flite",
}


def _festival_setup(voice, stretch):
    setup = [f"(voice_{voice})"]
    if voice.endswith("_hts"):
        # The HTS engine ignores Duration_Stretch; it takes a speed rate.
        setup.append(f'(set! hts_engine_params (append hts_engine_params '
                     f'(list (list "-r" {1 / stretch:.4f}))))')
    else:
        setup.append(f"(Parameter.set 'Duration_Stretch {stretch})")
    return setup


def speak(name, text, out):
    """Writes `text` spoken by the candidate `name` to the WAV file `out`; a
    short word (a name of one syllable) is said more slowly, to last SHORTEST."""
    engine, voice, pace = CANDIDATES[name]
    _say(engine, voice, pace, text, out)
    length = spoken_length(out)
    if 0 < length < SHORTEST:
        slower = min(SHORTEST / length, 1.5)
        _say(engine, voice, pace / slower if engine == "espeak-ng" else pace * slower, text, out)


def spoken_length(wav):
    """Seconds from the first to the last sound of a clip."""
    report = subprocess.run(["sox", wav, "-n", "silence", "1", "0.01", "0.3%", "reverse",
                             "silence", "1", "0.01", "0.3%", "stat"], capture_output=True,
                            text=True, check=True).stderr
    match = re.search(r"Length \(seconds\):\s+([\d.]+)", report)
    return float(match.group(1)) if match else 0.0


def _say(engine, voice, pace, text, out):
    stdin = None
    if engine == "espeak-ng":
        args = ["espeak-ng", "-v", voice, "-s", str(pace), "-w", str(out), text]
    elif engine == "festival":
        # text2wave reads the text from its standard input.
        args, stdin = ["text2wave", "-o", str(out)], text + "\n"
        for expression in _festival_setup(voice, pace):
            args += ["-eval", expression]
    elif engine == "flite":
        args = ["flite", "-voice", voice, "--setf", f"duration_stretch={pace}", "-t", text,
                "-o", str(out)]
    else:
        raise ValueError(f"unknown speech engine {engine}")
    subprocess.run(args, input=stdin, text=True, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.PIPE)


def version(name):
    """What identifies the candidate's engine and voice data, for the recipe's hash."""
    engine = CANDIDATES[name][0]
    packages = PACKAGES[name].split()
    query = ["dpkg-query", "-W", "-f", "${Package} ${Version}\n", *packages]
    result = subprocess.run(query, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"the voice {name} needs {' '.join(packages)} "
                           "(tools/install-packages.sh installs them)")
    return engine + "\n" + result.stdout
