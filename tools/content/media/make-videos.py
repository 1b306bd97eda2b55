#!/usr/bin/env python3
"""Makes the drawing screen's short videos under CONTENT_ROOT/Videos/Drawing.

    make-videos.py CONTENT_ROOT [--force]

Each video shows one of our cartoon view pictures being drawn on paper: its
outline appears stroke by stroke in a sweep round the picture to a pencil's
scratching, then the colours fill in from top to bottom and a chime rings.
Everything is one ffmpeg filter graph over the picture, which the picture
step has already made in the content root. The videos are WebM (VP8 video,
Vorbis audio), 480 x 480 at 24 frames a second, a few seconds long.

ffmpeg runs single-threaded with bit-exact flags, and its noise source is
seeded, so the bytes depend only on this script, the pictures and ffmpeg's
version; a stamp with the hash of those skips the work when nothing changed.
The folder is built beside the old one and swapped in whole.
"""

import argparse
import hashlib
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import recipe  # noqa: E402  (tools/content/recipe.py)

FOLDER = "Videos/Drawing"
SIZE = 480
FPS = 24
# Seconds: the outline sweep, the colour fill, and the finished picture.
SKETCH, FILL, HOLD = 2.8, 1.4, 0.8

# Video name (also the name of its button on the drawing screen) and the
# view picture it draws.
VIDEOS = {
    "Cat": "Images/Animals/Cartoons/View/Cat/Cat.png",
    "Fish": "Images/Animals/Cartoons/View/Fish/Fish.png",
    "Elephant": "Images/Animals/Cartoons/View/Elephant/Elephant.png",
    "Butterfly": "Images/Animals/Cartoons/View/Butterfly/Butterfly.png",
    "Turtle": "Images/Animals/Cartoons/View/Turtle/Turtle.png",
}


def filter_graph():
    """Inputs: 0 the picture, 1 the paper, 2 the pencil noise, 3 the chime."""
    length = SKETCH + FILL + HOLD
    return ";".join([
        # The view picture, fitted into the square and centred on clear pixels.
        f"[0]scale={SIZE}:{SIZE}:force_original_aspect_ratio=decrease:flags=lanczos,"
        f"format=rgba,pad={SIZE}:{SIZE}:(ow-iw)/2:(oh-ih)/2:color=0x00000000[picture]",
        "[1]format=gbrp,split=3[paper1][paper2][paper3]",
        "[paper1][picture]overlay=format=gbrp,format=gbrp,split[colour1][colour2]",
        # Outlines: the picture's edges, thickened a little, dark on the paper.
        "[colour1]edgedetect=low=0.08:high=0.25:mode=wires,dilation,format=gbrp,negate,"
        "format=gbrp,split[edges1][edges2]",
        "[paper2][edges1]blend=all_mode=multiply[lines]",
        "[colour2][edges2]blend=all_mode=multiply[inked]",
        # The pencil goes round clockwise from the top: a pixel is drawn once
        # the sweep has passed its angle about the centre.
        "[paper3][lines]blend=all_expr="
        f"'if(lt(mod(atan2(Y-H/2\\,X-W/2)+2.5*PI\\,2*PI)\\,T*2*PI/{SKETCH})\\,B\\,A)'[sketch]",
        f"[sketch][inked]blend=all_expr='if(lt(Y\\,(T-{SKETCH})*H/{FILL})\\,B\\,A)',"
        "format=yuv420p[v]",
        # Scratching: brown noise, band-passed, trembling like a moving pencil.
        "[2]bandpass=f=2500:width_type=q:w=0.8,tremolo=f=9:d=0.7,volume=0.8,"
        f"afade=t=in:d=0.1,afade=t=out:st={SKETCH + FILL - 0.3:.2f}:d=0.3[scratch]",
        f"[3]volume=0.35,afade=t=out:st=0.05:d=0.75,adelay={int((SKETCH + FILL) * 1000)}[chime]",
        "[scratch][chime]amix=inputs=2:duration=longest:normalize=0,"
        f"aformat=channel_layouts=mono,atrim=0:{length}[a]",
    ])


def make_video(picture, seed, out):
    length = SKETCH + FILL + HOLD
    subprocess.run([
        "ffmpeg", "-v", "error", "-y", "-fflags", "+bitexact",
        "-loop", "1", "-framerate", str(FPS), "-t", str(length), "-i", str(picture),
        "-f", "lavfi", "-i", f"color=c=0xFFFDF5:s={SIZE}x{SIZE}:r={FPS}:d={length}",
        "-f", "lavfi", "-i",
        f"anoisesrc=color=brown:seed={seed}:sample_rate=22050:amplitude=0.6:d={SKETCH + FILL}",
        "-f", "lavfi", "-i", "sine=f=1046:sample_rate=22050:d=0.8",
        "-filter_complex", filter_graph(), "-map", "[v]", "-map", "[a]", "-t", str(length),
        "-c:v", "libvpx", "-b:v", "350k", "-crf", "12", "-threads", "1", "-auto-alt-ref", "0",
        "-deadline", "good", "-cpu-used", "1", "-g", str(2 * FPS),
        "-c:a", "libvorbis", "-q:a", "2", "-ac", "1",
        "-flags", "+bitexact", "-fflags", "+bitexact", str(out),
    ], check=True, capture_output=True)


def recipe_hash(root):
    h = hashlib.sha256(Path(__file__).read_bytes())
    try:
        h.update(subprocess.run(["ffmpeg", "-version"], capture_output=True).stdout)
    except FileNotFoundError:
        sys.exit("make-videos: ffmpeg is missing (tools/install-packages.sh installs it)")
    for path in VIDEOS.values():
        h.update((root / path).read_bytes())
    return h.hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", type=Path)
    parser.add_argument("--force", action="store_true")
    args = parser.parse_args()
    for path in VIDEOS.values():
        if not (args.root / path).is_file():
            sys.exit(f"make-videos: {args.root / path} is missing (make the pictures first)")
    target = args.root / FOLDER
    digest = recipe_hash(args.root)
    if not args.force and recipe.is_current(target, digest):
        print("videos: up to date")
        return
    target.parent.mkdir(parents=True, exist_ok=True)
    staging = Path(tempfile.mkdtemp(prefix=".Drawing-", dir=target.parent))
    staging.chmod(0o755)
    try:
        def one(job):
            seed, (name, path) = job
            try:
                make_video(args.root / path, seed, staging / f"{name}.webm")
            except subprocess.CalledProcessError as e:
                raise RuntimeError(f"{name}: {e.stderr.decode(errors='replace')}") from None
        # Each ffmpeg is single-threaded for repeatable bytes: run them side by side.
        with ThreadPoolExecutor(max_workers=len(VIDEOS)) as pool:
            list(pool.map(one, enumerate(sorted(VIDEOS.items()), 1)))
        recipe.replace_folder(target, staging, digest)
    finally:
        shutil.rmtree(staging, ignore_errors=True)
    size = sum(f.stat().st_size for f in target.glob("*.webm"))
    print(f"videos: {len(VIDEOS)} drawing videos, {size / 1e6:.1f} MB in {target}")


if __name__ == "__main__":
    try:
        main()
    except RuntimeError as e:
        sys.exit(f"make-videos: {e}")
