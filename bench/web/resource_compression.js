// Whether the program's resources, stored compressed inside the WebAssembly, would make the site's
// download smaller: the resources as they are against each one deflated, both under the
// compression a host sends the file with (brotli, gzip).
//   node bench/web/resource_compression.js BUILD_WEB/native/generated/blobs
"use strict";
const fs = require("fs"), zlib = require("zlib"), path = require("path");
const dir = process.argv[2];
const files = fs.readdirSync(dir).map((f) => path.join(dir, f));
const raw = Buffer.concat(files.map((f) => fs.readFileSync(f)));
const br = (b) => zlib.brotliCompressSync(b, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_LGWIN]: 24 } }).length;
const gz = (b) => zlib.gzipSync(b, { level: 9 }).length;
// Each resource deflated on its own, as a program would store them to inflate one at a time.
const each = Buffer.concat(files.map((f) => zlib.deflateRawSync(fs.readFileSync(f), { level: 9 })));
console.log(`resources ${raw.length} bytes in ${files.length} files`);
console.log(`as they are: brotli ${br(raw)}, gzip ${gz(raw)}`);
console.log(`each deflated inside: ${each.length}; then brotli ${br(each)}, gzip ${gz(each)}`);
