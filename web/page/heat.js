// The space-time diagram's colours, as the desktop draws them: viridis
// from a polynomial fit sampled at 256 steps, a range that starts at the first
// row (0 up to the next nice number above the largest value, or below 0 for
// negative values) and only ever widens, white for a value that is not a
// number. The rows are kept as numbers so a widening recolours them all.
"use strict";

const Heat = (() => {
  const fit = [
    [0.2777273272234177, 0.005407344544966578, 0.3340998053353061],
    [0.1050930431085774, 1.404613529898575, 1.384590162594685],
    [-0.3308618287255563, 0.214847559468213, 0.09509516302823659],
    [-4.634230498983486, -5.799100973351585, -19.33244095627987],
    [6.228269936347081, 14.17993336680509, 56.69055260068105],
    [4.776384997670288, -13.74514537774601, -65.35303263337234],
    [-5.435455855934631, 4.645852612178535, 26.3124352495832],
  ];
  // One 0xAABBGGRR word per entry: the byte order of ImageData on every
  // little-endian machine a browser runs on.
  const table = new Uint32Array(256);
  const rgb = new Array(256);
  for (let i = 0; i < 256; ++i) {
    const t = i / 255;
    const c = [0, 1, 2].map((k) => {
      let v = 0;
      for (let p = 6; p >= 0; --p) v = v * t + fit[p][k];
      // C++ lround: halves away from zero.
      const r = Math.sign(v * 255) * Math.round(Math.abs(v * 255));
      return Math.min(255, Math.max(0, r));
    });
    rgb[i] = c;
    table[i] = (0xff000000 | (c[2] << 16) | (c[1] << 8) | c[0]) >>> 0;
  }
  const notANumber = 0xffffffff;
  const empty = (0xff000000 | (224 << 16) | (224 << 8) | 224) >>> 0;

  function niceCeiling(value) {
    const base = Math.pow(10, Math.floor(Math.log10(value)));
    for (const m of [1, 2, 2.5, 5, 10]) {
      const nice = m * base;
      if (!Number.isFinite(nice)) return value;
      if (nice >= value) return nice;
    }
    return value;
  }

  // Rows of the newest `capacity` ticks and their pixels, `sites` wide.
  class Record {
    constructor(capacity) {
      this.capacity = capacity;
      this.reset(1);
    }

    reset(sites) {
      this.sites = sites;
      this.rows = [];  // oldest first
      this.hasRange = false;
      this.low = 0;
      this.high = 1;
      this.toIndex = 255;
      this.image = new ImageData(sites, this.capacity);
      this.pixels = new Uint32Array(this.image.data.buffer);
      this.pixels.fill(empty);
    }

    colour(value) {
      if (Number.isNaN(value)) return notANumber;
      const t = (value - this.low) * this.toIndex;
      if (!(t > 0)) return table[0];
      if (t >= 255) return table[255];
      return table[Math.floor(t + 0.5)];
    }

    widenFor(row) {
      let lo = Infinity;
      let hi = -Infinity;
      for (const v of row) {
        if (!Number.isFinite(v)) continue;
        if (v < lo) lo = v;
        if (v > hi) hi = v;
      }
      if (lo > hi) return false;
      const low = lo >= 0 ? 0 : -niceCeiling(-lo);
      const high = hi > 0 ? niceCeiling(hi) : low < 0 ? 0 : 1;
      let changed = false;
      if (!this.hasRange) {
        this.low = low;
        this.high = high;
        this.hasRange = changed = true;
      } else {
        if (low < this.low) { this.low = low; changed = true; }
        if (high > this.high) { this.high = high; changed = true; }
      }
      if (changed) this.toIndex = 255 / (this.high - this.low);
      return changed;
    }

    // Adds rows (oldest first); the picture's newest row is at the bottom.
    add(newRows) {
      let widened = false;
      for (const row of newRows) {
        if (row.length !== this.sites) this.reset(row.length);
        widened = this.widenFor(row) || widened;
        this.rows.push(row);
      }
      if (this.rows.length > this.capacity) this.rows.splice(0, this.rows.length - this.capacity);
      this.paint(widened ? this.rows.length : Math.min(newRows.length, this.rows.length));
    }

    // Shifts the picture up and paints its newest `fresh` rows.
    paint(fresh) {
      const w = this.sites;
      const h = this.capacity;
      const keep = h - fresh;
      if (keep > 0) this.pixels.copyWithin(0, fresh * w, h * w);
      const first = this.rows.length - fresh;
      for (let k = 0; k < fresh; ++k) {
        const row = this.rows[first + k];
        const line = (keep + k) * w;
        for (let s = 0; s < w; ++s) this.pixels[line + s] = this.colour(row[s]);
      }
      if (fresh === this.rows.length && keep > 0) this.pixels.fill(empty, 0, keep * w);
    }
  }

  return { Record, rgb, niceCeiling };
})();
