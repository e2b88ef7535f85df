#!/usr/bin/env python3
"""Writes the game's sound effects and its music loop into assets/audio/ (mono, 22,050 Hz, 16-bit WAV).

Every sound is synthesised here from envelopes, filtered noise and simple FM, with a fixed random seed, so
running the script again writes the same bytes. Standard library only.
"""

import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "audio")


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(n, attack, release):
    """A linear attack, then an exponential fall that reaches zero at the last of the n samples."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            t = (i - a) / r
            out.append(math.exp(-4.0 * t) * max(0.0, 1.0 - (i - a) / max(1, n - a)) ** 0.5)
    return out


def tone(freq, seconds, attack=0.005, release=0.2, mod_ratio=0.0, mod_index=0.0, glide=None):
    """A sine (FM when mod_index > 0) under an attack/release envelope; `glide` bends the pitch to that Hz."""
    n = int(seconds * RATE)
    env = envelope(n, attack, release)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq if glide is None else freq + (glide - freq) * i / n
        phase += 2 * math.pi * f / RATE
        mod = mod_index * math.sin(phase * mod_ratio) if mod_index else 0.0
        out.append(math.sin(phase + mod) * env[i])
    return out


def noise(seconds, rng, smooth=0.5, attack=0.003, release=0.1):
    """Low-passed white noise under an envelope; a larger `smooth` gives a darker sound."""
    n = int(seconds * RATE)
    env = envelope(n, attack, release)
    out = []
    y = 0.0
    for i in range(n):
        y = smooth * y + (1 - smooth) * rng.uniform(-1, 1)
        out.append(y * env[i])
    return out


def mix(*parts, offsets=None):
    offsets = offsets or [0.0] * len(parts)
    length = max(int(o * RATE) + len(p) for p, o in zip(parts, offsets))
    out = [0.0] * length
    for part, offset in zip(parts, offsets):
        start = int(offset * RATE)
        for i, v in enumerate(part):
            out[start + i] += v
    return out


def sequence(notes, step, **tone_args):
    """Notes (Hz, or None for a rest) one `step` apart, each ringing for twice the step."""
    parts = [tone(f, step * 2, **tone_args) for f in notes if f]
    offsets = [i * step for i, f in enumerate(notes) if f]
    return mix(*parts, offsets=offsets)


def write(name, samples, peak=0.7):
    top = max(1e-9, max(abs(v) for v in samples))
    scale = peak / top
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v * scale)) * 32767))) for v in samples)
    with wave.open(os.path.join(OUT, name), "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(frames)


def note(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


def music(rng):
    """A calm loop of four bars: a soft FM pad on a I-vi-IV-V progression and a slow plucked arpeggio.
    Every voice ends before the loop point, so the loop joins without a click."""
    bar = 1.5
    chords = [[-9, -5, -2], [-12, -9, -5], [-16, -12, -9], [-14, -10, -7]]  # C, Am, F, G around middle C
    length = int(4 * bar * RATE)
    out = [0.0] * length
    for b, chord in enumerate(chords):
        for k, semi in enumerate(chord):
            pad = tone(note(semi), bar, attack=0.4, release=bar, mod_ratio=2.0, mod_index=0.6)
            start = int(b * bar * RATE)
            for i, v in enumerate(pad):
                out[start + i] += 0.25 * v
            for step in range(2):
                t = b * bar + (k * 2 + step) * bar / 6
                pluck = tone(note(chord[(k + step) % 3] + 12), 0.5, attack=0.003, release=0.25)
                s = int(t * RATE)
                for i, v in enumerate(pluck):
                    if s + i < length:
                        out[s + i] += 0.18 * v
    # Fade the last few milliseconds to meet the silent first sample.
    fade = int(0.01 * RATE)
    for i in range(fade):
        out[length - 1 - i] *= i / fade
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = random.Random(7)
    c5, e5, g5, c6 = note(3), note(7), note(10), note(15)
    write("push.wav", mix(noise(0.12, rng, smooth=0.3, release=0.04), tone(110, 0.12, release=0.05, glide=70)))
    # A loop: steady scraping noise with no envelope edges, so it repeats seamlessly.
    scrape = [v * 0.8 for v in noise(0.5, rng, smooth=0.2, attack=0.0, release=10.0)]
    write("brake_loop.wav", scrape, peak=0.4)
    write("fall.wav", mix(tone(600, 0.9, release=0.8, glide=90), noise(0.9, rng, smooth=0.9, release=0.7)))
    write("round_won.wav", sequence([c5, e5, g5], 0.1, mod_ratio=1.0, mod_index=0.3))
    write("round_lost.wav", sequence([g5 / 2, note(-6), note(-10)], 0.15, mod_ratio=1.0, mod_index=0.2))
    write("round_drawn.wav", sequence([e5, e5], 0.15, mod_ratio=1.0, mod_index=0.3))
    write("match_won.wav", sequence([c5, e5, g5, c6, None, g5, c6], 0.09, mod_ratio=2.0, mod_index=0.5))
    write("match_lost.wav", sequence([g5 / 2, note(-4), note(-7), note(-11) / 1.0], 0.2, mod_ratio=1.0,
                                     mod_index=0.2))
    write("coins.wav", sequence([note(27), note(31), note(34), note(29), note(34)], 0.05, mod_ratio=3.5,
                                mod_index=1.5, release=0.06))
    write("button.wav", tone(880, 0.06, attack=0.002, release=0.02, mod_ratio=2.0, mod_index=0.8))
    write("upgrade.wav", sequence([c5, g5, c6], 0.07, mod_ratio=2.0, mod_index=0.8, release=0.1))
    write("wheel_tick.wav", mix(tone(1800, 0.03, attack=0.001, release=0.008), noise(0.02, rng, release=0.005)))
    write("wheel_prize.wav", sequence([g5, c6, e5 * 2, g5 * 2], 0.08, mod_ratio=3.0, mod_index=1.0))
    write("gift.wav", sequence([e5, g5, c6, e5 * 2], 0.06, mod_ratio=1.5, mod_index=0.6, release=0.15))
    write("music_loop.wav", music(rng), peak=0.5)


if __name__ == "__main__":
    main()
