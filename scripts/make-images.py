#!/usr/bin/python3
"""Renders the editor's embedded artwork into resources/images/.

    backdrop.jpg          1536 x 1024 progressive JPEG: the dark, warm texture behind the editor
    knob-body.png          256 x  256 8-bit RGBA: knob body for small pixel sizes
    knob-body-small.png    512 x  512 8-bit RGBA: knob body for large pixel sizes (fine detail
                                                   that only survives when it is scaled down)

Run once with Debian's python3-numpy and python3-pil (scripts/install-dependencies.sh installs
them); the outputs are committed. The random seed is fixed, so a rerun gives the same pictures.
The colours are the theme's: near-black blue-grey surfaces, copper light, cream highlights.
"""

import pathlib
import numpy as np
from PIL import Image

OUT = pathlib.Path(__file__).resolve().parent.parent / "resources" / "images"


def rgb(hex_value):
    return np.array([(hex_value >> 16) & 255, (hex_value >> 8) & 255, hex_value & 255], dtype=np.float64) / 255.0


BACKGROUND = rgb(0x0c0d10)
PANEL_TOP = rgb(0x1d1c1f)
READOUT_WARM = rgb(0x2a1d14)
ACCENT = rgb(0xc9783f)
ACCENT_LIGHT = rgb(0xe6a56e)
STEEL = rgb(0x79a8b8)
KNOB_HIGHLIGHT = rgb(0x4a4a4f)
RAISED_SHADE = rgb(0x2b2c31)
KNOB_SHADE = rgb(0x1c1d21)
RECESS = rgb(0x131417)
WELL_SHADOW = rgb(0x111215)
WARM_SHADOW = rgb(0x2a1c12)


def smooth_noise(rng, width, height, cells):
    """Value noise: a coarse random grid scaled up with bicubic interpolation."""
    grid_w = max(2, int(round(cells * width / max(width, height)))) + 3
    grid_h = max(2, int(round(cells * height / max(width, height)))) + 3
    grid = rng.random((grid_h, grid_w)).astype(np.float32)
    big = Image.fromarray(grid, mode="F").resize((width + width // 4, height + height // 4), Image.BICUBIC)
    ox, oy = width // 8, height // 8
    return np.asarray(big, dtype=np.float64)[oy:oy + height, ox:ox + width]


def fbm(rng, width, height, base_cells, octaves):
    total = np.zeros((height, width))
    amplitude, norm = 1.0, 0.0
    for octave in range(octaves):
        total += amplitude * smooth_noise(rng, width, height, base_cells * 2 ** octave)
        norm += amplitude
        amplitude *= 0.5
    return total / norm


def lerp(a, b, t):
    return a + (b - a) * t[..., None]


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def to_bytes(image, rng):
    # Half a step of triangular dither keeps the long dark gradients free of bands.
    dither = (rng.random(image.shape) - rng.random(image.shape)) * 0.5
    return np.clip(np.round(image * 255.0 + dither), 0, 255).astype(np.uint8)


def make_backdrop():
    width, height = 1536, 1024
    rng = np.random.default_rng(20240611)
    ys, xs = np.mgrid[0:height, 0:width].astype(np.float64)
    u, v = xs / width, ys / height

    # Ground: warm charcoal at the top fading into the blue-grey black of the editor.
    image = lerp(np.broadcast_to(PANEL_TOP * 0.62 + READOUT_WARM * 0.18, (height, width, 3)),
                 np.broadcast_to(BACKGROUND, (height, width, 3)), smoothstep(0.0, 1.0, v) ** 0.8)

    # Copper light falling in from the upper left, a cool breath in the lower right.
    aspect = width / height
    warm = np.exp(-(((u - 0.26) * aspect) ** 2 + (v - 0.12) ** 2) / (2 * 0.34 ** 2))
    cool = np.exp(-(((u - 0.86) * aspect) ** 2 + (v - 0.92) ** 2) / (2 * 0.30 ** 2))
    image += ACCENT * (0.085 * warm)[..., None]
    image += STEEL * (0.022 * cool)[..., None]

    # Strata: contour lines of a slow height field, like a survey of a canyon floor. The
    # distance to the nearest level divided by the field's slope gives lines of even width.
    field = fbm(rng, width, height, 3.2, 5)
    field = field + 0.35 * v
    levels = field * 22.0
    gy, gx = np.gradient(levels)
    slope = np.sqrt(gx * gx + gy * gy) + 1e-6
    distance = np.abs(levels - np.round(levels)) / slope
    line = np.exp(-(distance / 0.75) ** 2)
    major = (np.round(levels).astype(int) % 5 == 0)
    strength = np.where(major, 0.075, 0.036) * (0.35 + 0.9 * warm + 0.25 * cool)
    image = image * (1 - (line * strength)[..., None]) + ACCENT_LIGHT * (line * strength)[..., None]

    # Soft mottling so the flat areas read as a material, not a gradient.
    mottle = fbm(rng, width, height, 24.0, 3) - 0.5
    image *= (1.0 + 0.10 * mottle)[..., None]

    # Vignette towards the corners, strongest at the bottom where the help bar sits.
    r = np.sqrt(((u - 0.45) * 1.1) ** 2 + ((v - 0.40) * 1.25) ** 2)
    image *= (1.0 - 0.55 * smoothstep(0.35, 0.95, r))[..., None]

    Image.fromarray(to_bytes(image, rng), "RGB").save(
        OUT / "backdrop.jpg", "JPEG", quality=86, progressive=True, optimize=True, subsampling="4:2:0")


def make_knob_body(size, path, detail):
    """A spun-metal knob: a knurled skirt of radius 0.375 of the square, a brushed face of
    radius 0.345, a soft warm shadow below. Rendered at four times the size and reduced."""
    ss = 4
    n = size * ss
    rng = np.random.default_rng(size)
    ys, xs = np.mgrid[0:n, 0:n].astype(np.float64)
    c = n / 2.0
    dx, dy = (xs + 0.5 - c) / n, (ys + 0.5 - c) / n
    r = np.sqrt(dx * dx + dy * dy)
    theta = np.arctan2(dy, dx)
    px = 1.0 / n                       # one supersampled pixel in units of the side

    body_r, face_r = 0.375, 0.345
    light = np.array([-0.55, -0.83])   # light from the upper left, in image coordinates

    # Shadow: a wide warm penumbra and a tight dark contact shadow, both offset downwards.
    sd = np.sqrt(dx * dx + (dy - 0.028) ** 2)
    penumbra = np.exp(-np.maximum(sd - body_r * 0.96, 0) ** 2 / (2 * 0.035 ** 2)) * (sd > body_r * 0.5)
    contact = np.exp(-np.maximum(np.sqrt(dx * dx + (dy - 0.010) ** 2) - body_r, 0) ** 2 / (2 * 0.010 ** 2))
    shadow_alpha = np.clip(0.50 * penumbra + 0.55 * contact, 0, 1)

    # Skirt: vertical gradient, knurled ridges, a bevel that catches the light at the top.
    t = (dy / body_r + 1) / 2
    skirt = lerp(np.broadcast_to(KNOB_HIGHLIGHT, (n, n, 3)), np.broadcast_to(RECESS, (n, n, 3)), np.clip(t, 0, 1))
    ridges = 0.5 + 0.5 * np.cos(theta * detail)
    facing = (dx * light[0] + dy * light[1]) / np.maximum(r, 1e-6)
    skirt *= (0.80 + 0.34 * ridges * (0.55 + 0.45 * facing))[..., None]
    rim = smoothstep(body_r - 0.010, body_r - 0.002, r) * (1 - smoothstep(body_r - 0.002, body_r, r))
    skirt += (np.clip(facing, 0, 1) * rim * 0.30)[..., None] * (ACCENT_LIGHT * 0.5 + 0.5)

    # Face: a dark radial glaze, concentric lathe marks and the cone-shaped sheen that spun
    # metal shows when lit from one side.
    fd = np.sqrt((dx + 0.35 * face_r * 0.35) ** 2 + (dy + 0.45 * face_r * 0.35) ** 2) / face_r
    face = lerp(np.broadcast_to(RAISED_SHADE, (n, n, 3)), np.broadcast_to(KNOB_SHADE, (n, n, 3)),
                np.clip(fd / 0.55, 0, 1))
    face = lerp(face, np.broadcast_to(WELL_SHADOW, (n, n, 3)), np.clip((fd - 0.55) / 0.45, 0, 1))
    lathe = np.sin(r * n * 2 * np.pi / (ss * 1.6)) * 0.5 + np.sin(r * 900.0 + rng.random() * 6) * 0.5
    grain = smooth_noise(rng, n, n, 180.0) - 0.5
    angle_to_light = theta - np.arctan2(light[1], light[0])
    cone = np.cos(2 * angle_to_light) * 0.5 + 0.5
    sheen = cone ** 3 * (0.18 + 0.05 * lathe) * smoothstep(0.05, 0.7, r / face_r)
    face = face * (1 + 0.05 * lathe + 0.06 * grain)[..., None] + (sheen[..., None] * (ACCENT_LIGHT * 0.35 + 0.65) * 0.55)
    centre_dimple = np.exp(-(r / (0.05)) ** 2)
    face *= (1 - 0.25 * centre_dimple)[..., None]

    # The face sits slightly below the skirt: a dark step with a thin lit lip at the bottom.
    step = np.exp(-((r - face_r) / (1.6 * px * ss * 0.9)) ** 2)
    lip = step * np.clip(-facing, 0, 1) * 0.18

    in_face = r < face_r
    colour = np.where(in_face[..., None], face, skirt)
    colour = colour * (1 - 0.55 * step)[..., None] + (lip[..., None] * ACCENT_LIGHT)

    body_alpha = 1 - smoothstep(body_r - px, body_r + px, r)
    alpha = body_alpha + shadow_alpha * (1 - body_alpha)
    shadow_colour = np.broadcast_to(WARM_SHADOW * 0.35, (n, n, 3))
    premultiplied = colour * body_alpha[..., None] + shadow_colour * (shadow_alpha * (1 - body_alpha))[..., None]

    # Reduce in premultiplied form so the soft edge does not pick up dark fringes.
    rgba = np.concatenate([premultiplied, alpha[..., None]], axis=2)
    reduced = rgba.reshape(size, ss, size, ss, 4).mean(axis=(1, 3))
    a = reduced[..., 3:4]
    straight = np.where(a > 1e-6, reduced[..., :3] / np.maximum(a, 1e-6), 0)
    out = np.concatenate([straight, a], axis=2)
    Image.fromarray(to_bytes(out, rng), "RGBA").save(path, "PNG", optimize=True)


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    make_backdrop()
    make_knob_body(256, OUT / "knob-body.png", detail=72)
    make_knob_body(512, OUT / "knob-body-small.png", detail=96)
    for path in sorted(OUT.iterdir()):
        print(f"{path.name}: {path.stat().st_size} bytes")
