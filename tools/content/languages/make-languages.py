#!/usr/bin/env python3
"""Makes the app's languages under CONTENT_ROOT/Languages, one folder each.

    make-languages.py CONTENT_ROOT [--jobs N] [--force]

Every <code>.json beside this file is one language. Its folder holds the
descriptor Language.json (the language's own name, its alphabet, the
written name of every animal and the written foods, products and colours)
and the spoken clips under the same paths as
the English pack: animal names, letters, numbers, the games' praise, the
feed game's lines and foods, the benefit game's products and sentences and
the drawing board's colours. The app reads a clip from the folder of the
chosen language and the English one where the folder has none.

Written names come from the stamp collection (stamp-names.json: the
description of the stamp of that animal, translated into some 80 languages,
without its article and full stop) where it has the animal's plain name,
and from the language's own table ("names") everywhere else; the table also
overrides a translation that is not the right word. espeak-ng speaks every
clip with the language's voice (the games' characters with its variants),
slowly enough for a small child, and sox and ffmpeg trim, level and encode
them as the English pack's speech. The output depends only on these files,
the animal and line lists, the stamp descriptions read and the tools'
versions; a stamp with their hash skips the work when nothing changed.
"""

import argparse
import importlib.util
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

HERE = Path(__file__).resolve().parent
CONTENT = HERE.parent
sys.path.insert(0, str(CONTENT))
sys.path.insert(0, str(CONTENT / "sounds"))
import recipe  # noqa: E402  (tools/content/recipe.py)
import voices  # noqa: E402  (tools/content/sounds/voices.py)


def load_sound_recipe():
    """The English sound recipe, whose encoding and character voices the languages share."""
    spec = importlib.util.spec_from_file_location("make_sounds", CONTENT / "sounds/make-sounds.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


sounds = load_sound_recipe()

STAMP_NAMES = HERE / "stamp-names.json"
ANIMALS = CONTENT / "animals.json"
LINES = CONTENT / "sounds/lines.json"
PACE = 95  # espeak-ng words per minute for the narrator, as the English candidates
SHORTEST = 0.6  # seconds: the least a spoken name lasts (slowed down to it)


class RecipeError(RuntimeError):
    pass


def language_files():
    return sorted(p for p in HERE.glob("*.json") if p != STAMP_NAMES)


def stamp_line(path, locale):
    """The description in `locale` of a stamp's description file; None without one."""
    for line in path.read_text(encoding="utf-8").splitlines()[1:]:
        key, _, value = line.partition("=")
        if key == f"{locale}.utf8":
            return value.strip()
    return None


def plain_name(description, articles):
    """"Un león." gives "León", "Un'ape." "Ape": the article and full stop go."""
    text = description.strip().rstrip(".").strip()
    lower = text.lower()
    for article in sorted(articles, key=len, reverse=True):
        elided = article.endswith("'")
        if lower.startswith(article if elided else article + " "):
            text = text[len(article):].lstrip()
            break
    return text[:1].upper() + text[1:]


def written_names(language, code, keys, table):
    """{animal: written name} and {animal: where it came from}."""
    folder = Path(table["folder"])
    names, sources = {}, {}
    for key in keys:
        if key in language["names"]:
            names[key], sources[key] = language["names"][key], "written"
            continue
        stamp = table["names"].get(key)
        description = stamp_line(folder / stamp, language["stamps"]) if stamp else None
        if not description:
            raise RecipeError(f"{code}: no name for {key}: the stamp collection has none "
                              f"({stamp or 'no stamp'}); add it to {code}.json's \"names\"")
        names[key], sources[key] = plain_name(description, language["articles"]), "stamp " + stamp
    return names, sources


def say(text, voice, pitch, pace, prosody, out):
    args = ["espeak-ng", "-v", voice, "-p", pitch, "-s", pace, "-w", out]
    args += ["-m", f"<speak><prosody {prosody}>{text}</prosody></speak>"] if prosody else [text]
    sounds.run(*args)


def speak(language, text, who, out):
    """The narrator or a game character. The narrator's words are stretched
    (their pitch kept) to last SHORTEST at least: espeak-ng speaks no slower
    than 80 words a minute, and a one-syllable name is gone too soon."""
    voice = language["voice"]
    if who == "narrator":
        spoken = out.with_name("spoken.wav")
        say(text, voice, 50, PACE, "", spoken)
        length = voices.spoken_length(spoken)
        if 0 < length < SHORTEST:
            sounds.sox(spoken, out, "tempo", "-s", f"{max(length / SHORTEST, 0.5):.3f}")
        else:
            shutil.move(spoken, out)
        return
    variant, pitch, pace, prosody = sounds.VOICES[who]
    say(text, voice + "+" + variant.partition("+")[2], pitch, pace, prosody, out)


def clips(language, code, names, lines):
    """Every clip of one language: (content path without extension, text, voice)."""
    words = language["words"]

    def word(english):
        if english not in words:
            raise RecipeError(f"{code}: no words for \"{english}\" in {code}.json's \"words\"")
        return words[english]

    out = [(f"Sounds/Human/AnimalNames/{key}", name, "narrator") for key, name in names.items()]
    for i in range(26):
        letter = chr(ord("A") + i)
        out.append((f"Sounds/Search/{letter}", language["letters"].get(letter, letter),
                    "narrator"))
    width = len(str(lines["numbers"]))
    out += [(f"Sounds/Numbers/{n:0{width}d}", str(n), "narrator")
            for n in range(1, lines["numbers"] + 1)]
    out += [(path, word(text), who) for path, text, who in lines["praise"] + lines["feed"]]
    foods, benefits = sounds.game_words(lines)
    out += [(f"Sounds/Games/FeedGame/Food/{food}", word(food), "narrator") for food in foods]
    for n, (product, result) in enumerate(benefits, 1):
        out.append((f"Sounds/Games/Benefit/{product}", word(product), "narrator"))
        out.append((f"Sounds/Games/Benefit/Result/{n}", word(result), "narrator"))
    out += [(f"Sounds/Drawing/{colour}", word(colour), "narrator") for colour in lines["colours"]]
    return out


def recipe_hash(languages, table, keys):
    parts = [p.read_bytes() for p in sorted(HERE.iterdir()) if p.is_file()]
    parts += [ANIMALS.read_bytes(), LINES.read_bytes(), sounds.PICTURES.read_bytes(),
              (CONTENT / "sounds/make-sounds.py").read_bytes()]
    folder = Path(table["folder"])
    for stamp in sorted({table["names"][k] for k in keys if k in table["names"]}):
        parts.append((folder / stamp).read_bytes() if (folder / stamp).is_file() else b"missing")
    parts += [sounds.tool_version("espeak-ng"), sounds.tool_version("sox"),
              sounds.tool_version("ffmpeg", "-version")]
    return sounds.sha(*parts)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", type=Path)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--force", action="store_true")
    args = parser.parse_args()

    table = json.loads(STAMP_NAMES.read_text())
    keys = [entry["name"] for entry in json.loads(ANIMALS.read_text())["animals"]]
    lines = json.loads(LINES.read_text())
    languages = {p.stem: json.loads(p.read_text(encoding="utf-8")) for p in language_files()}
    target = args.root / "Languages"
    digest = recipe_hash(languages, table, keys)
    if not args.force and recipe.is_current(target, digest):
        print("languages: up to date")
        return

    args.root.mkdir(parents=True, exist_ok=True)
    staging = Path(tempfile.mkdtemp(prefix=".Languages-", dir=args.root))
    try:
        todo, summary = [], []
        for code, language in languages.items():
            names, sources = written_names(language, code, keys, table)
            folder = staging / "Languages" / code
            folder.mkdir(parents=True)
            # The words a screen may write as well as say: foods, products, colours.
            foods, benefits = sounds.game_words(lines)
            written = sorted(set(foods) | {product for product, _ in benefits} |
                             set(lines["colours"]))
            descriptor = {"name": language["name"], "alphabet": language["alphabet"],
                          "names": names, "words": {w: language["words"][w] for w in written},
                          "sources": sources}
            (folder / "Language.json").write_text(
                json.dumps(descriptor, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
            made = clips(language, code, names, lines)
            todo += [(folder, language, job) for job in made]
            from_stamps = sum(1 for s in sources.values() if s != "written")
            summary.append(f"{code} ({len(made)} clips, {from_stamps} names from the stamp "
                           f"collection, {len(names) - from_stamps} written)")

        def one(item):
            folder, language, (path, text, who) = item
            with tempfile.TemporaryDirectory(dir=staging) as tmp:
                try:
                    speak(language, text, who, Path(tmp) / "speech.wav")
                    sounds.encode(Path(tmp) / "speech.wav", folder / (path + ".ogg"), Path(tmp),
                                  trim=True, level=True)
                except subprocess.CalledProcessError as e:
                    raise RecipeError(f"{folder.name}/{path}: {' '.join(map(str, e.cmd))}\n"
                                      f"{e.stderr}") from None

        with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            list(pool.map(one, todo))
        recipe.replace_folder(target, staging / "Languages", digest)
    finally:
        shutil.rmtree(staging, ignore_errors=True)
    print("languages: " + ", ".join(summary))


if __name__ == "__main__":
    try:
        main()
    except (RecipeError, RuntimeError) as e:
        sys.exit(f"make-languages: {e}")
