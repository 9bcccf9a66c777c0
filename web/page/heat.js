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

  // Rows of the newest `capacity` ticks and their pixels, `sites` wide, in
  // a ring of picture rows: a new row paints its own pixels only, and the
  // picture scrolls by moving the ring's start.
  class Record {
    constructor(capacity) {
      this.capacity = capacity;
      this.reset(1);
    }

    reset(sites) {
      this.sites = sites;
      this.rows = [];  // oldest first
      this.next = 0;   // the ring row the next row goes to
      this.hasRange = false;
      this.low = 0;
      this.high = 1;
      this.toIndex = 255;
      this.image = new ImageData(sites, this.capacity);
      this.pixels = new Uint32Array(this.image.data.buffer);
      this.pixels.fill(empty);
      this.dirtyFrom = 0;  // ring rows repainted since the picture last took them
      this.dirtyCount = this.capacity;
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

    paintRow(slot, row) {
      const line = slot * this.sites;
      for (let s = 0; s < this.sites; ++s) this.pixels[line + s] = this.colour(row[s]);
    }

    // Adds rows, oldest first.
    add(newRows) {
      let widened = false;
      for (const row of newRows) {
        if (row.length !== this.sites) this.reset(row.length);
        widened = this.widenFor(row) || widened;
        this.rows.push(row);
      }
      if (this.rows.length > this.capacity) this.rows.splice(0, this.rows.length - this.capacity);
      const fresh = Math.min(newRows.length, this.capacity);
      const first = (this.next + newRows.length - fresh) % this.capacity;
      this.next = (this.next + newRows.length) % this.capacity;
      if (widened) {
        const oldest = (this.next - this.rows.length + this.capacity) % this.capacity;
        this.rows.forEach((row, k) => this.paintRow((oldest + k) % this.capacity, row));
        this.dirtyFrom = 0;
        this.dirtyCount = this.capacity;
        return;
      }
      for (let k = 0; k < fresh; ++k) this.paintRow((first + k) % this.capacity, this.rows[this.rows.length - fresh + k]);
      if (this.dirtyCount === 0) this.dirtyFrom = first;
      this.dirtyCount = Math.min(this.capacity, this.dirtyCount + fresh);
    }

    // Brings a canvas of sites x capacity up to date with the ring.
    sync(canvas) {
      if (canvas.width !== this.sites || canvas.height !== this.capacity) {
        canvas.width = this.sites;
        canvas.height = this.capacity;
        this.dirtyFrom = 0;
        this.dirtyCount = this.capacity;
      }
      if (this.dirtyCount === 0) return;
      const g = canvas.getContext("2d");
      const end = this.dirtyFrom + this.dirtyCount;
      g.putImageData(this.image, 0, 0, 0, this.dirtyFrom, this.sites, Math.min(end, this.capacity) - this.dirtyFrom);
      if (end > this.capacity) g.putImageData(this.image, 0, 0, 0, 0, this.sites, end - this.capacity);
      this.dirtyCount = 0;
    }

    // Draws the ring into (x, y, w, h), the oldest row at the top.
    draw(g, canvas, x, y, w, h) {
      this.sync(canvas);
      const top = this.capacity - this.next;  // ring rows next ... capacity-1 come first
      const scale = h / this.capacity;
      if (top > 0) g.drawImage(canvas, 0, this.next, this.sites, top, x, y, w, top * scale);
      if (this.next > 0) g.drawImage(canvas, 0, 0, this.sites, this.next, x, y + top * scale, w, this.next * scale);
    }
  }

  return { Record, rgb, niceCeiling };
})();
