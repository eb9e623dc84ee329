// Writes FILE.br and FILE.gz beside each file of the site that they make smaller, for a static host
// (and `make serve-web`) to send with Content-Encoding instead of the file itself.
//   node precompress.js FILE...
"use strict";
const fs = require("fs");
const zlib = require("zlib");

// Below this a compressed copy saves less than the request's own headers.
const SMALLEST = 1024;

for (const file of process.argv.slice(2)) {
  const body = fs.readFileSync(file);
  if (body.length < SMALLEST) continue;
  const copies = {
    ".br": zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                                                     [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length } }),
    ".gz": zlib.gzipSync(body, { level: 9 }),
  };
  for (const [suffix, packed] of Object.entries(copies)) {
    // A file already compressed (an icon) gains nothing: the host sends it as it is.
    if (packed.length < body.length * 0.95) fs.writeFileSync(file + suffix, packed);
  }
}
